// Registers the shared state's controller classes and the resets of their statics.
#include "platform/base/StaticReset.h"
#include "state/DailyPuzzle.h"
#include "state/DisplayLanguage.h"
#include "state/FreeHintClock.h"
#include "state/Glob.h"
#include "state/Levels.h"
#include "state/SoundManager.h"
#include "state/Statistics.h"
#include "state/StoredKeys.h"
#include "state/ToastScript.h"
#include "state/WallClock.h"

void registerStateControllers() {
    ts::registerController<SoundManager>("SoundManager");
    ts::registerController<FreeHintClock>("FreeHintClock");
    ts::registerController<ToastScript>("ToastScript");
    ts::Store::setMergeRules(StoredKeys::mergeRules());
    // Captures nothing and touches only statics. Levels has no reset() of its own, so a static
    // added there needs its own line here to be restored.
    ts::StaticReset::add([] {
        Glob::reset();
        Levels::selected = 0;
        Levels::finishedLast = false;
        DailyPuzzle::reset();
        DisplayLanguage::reset();
        Statistics::reset();
        WallClock::reset();
        // Empties the slot so that the next manager to load can take it; while it is filled,
        // load() destroys other managers.
        SoundManager::instance.reset();
        ToastScript::reset();
    });
}
