// Registers the screens' controller classes and the resets of their statics.
#include "platform/core/StaticReset.h"
#include "screens/HomeManagerScript.h"
#include "screens/LevelSelectionManager.h"

void registerScreenControllers() {
    ts::registerController<HomeManagerScript>("HomeManagerScript");
    ts::registerController<LevelSelectionManager>("LevelSelectionManager");
    ts::StaticReset::add([] {
        LevelSelectionManager::lvlselect = 0;
        LevelSelectionManager::levelmanger.reset();
    });
}
