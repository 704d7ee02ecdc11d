// Registers the screens' controller classes and the resets of their statics.
#include "platform/core/StaticReset.h"
#include "screens/LevelSelectionManager.h"

void registerScreenControllers() {
    ts::registerController<LevelSelectionManager>("LevelSelectionManager");
    ts::StaticReset::add([] {
        LevelSelectionManager::lvlselect = 0;
        LevelSelectionManager::levelmanger.reset();
    });
}
