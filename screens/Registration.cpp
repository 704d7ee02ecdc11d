// Registers the screens' controller classes and the resets of their statics.
#include "platform/base/StaticReset.h"
#include "screens/HomeManagerScript.h"
#include "screens/LanguageChoiceScript.h"
#include "screens/LevelLockUnlockScript.h"
#include "screens/LevelSelectionManager.h"
#include "screens/NotInternet.h"
#include "screens/SettingScript.h"
#include "screens/ShopScript.h"
#include "screens/SplashScript.h"
#include "services/ADManager.h"

void registerScreenControllers() {
    ts::registerController<HomeManagerScript>("HomeManagerScript");
    ts::registerController<LevelSelectionManager>("LevelSelectionManager");
    ts::registerController<LevelLockUnlockScript>("LevelLockUnlockScript");
    ts::registerController<SettingScript>("SettingScript");
    ts::registerController<LanguageChoiceScript>("LanguageChoiceScript");
    ts::registerController<ShopScript>("ShopScript");
    ts::registerController<SplashScript>("SplashScript");
    ts::registerController<NotInternet>("NotInternet");
    // A video watched from level selection pays its own two hints, with their animation.
    ADManager::setRewardReceiver("LSVideo",
                                 [] { LevelSelectionManager::levelmanger->GetRewardHintAnim(); });
    ts::StaticReset::add([] { LevelSelectionManager::levelmanger.reset(); });
}
