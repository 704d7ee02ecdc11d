// GamePlayScript: the win and lose sequences, and the best-of rule for a level's stars.
#include "level_play/GamePlayParts.h"
#include "level_play/GamePlayScript.h"
#include "state/Counter.h"
#include "state/DailyPuzzle.h"
#include "state/Glob.h"
#include "state/Levels.h"
#include "state/SoundManager.h"
#include "state/Statistics.h"
#include "state/StoredKeys.h"

namespace {

// The last find's (or the last heart's) effects play out before the win or lose panel opens.
constexpr double kLevelEndSeconds = 2.0;

}  // namespace

namespace gameplay {

// Nothing has to keep the effect: it is set to be destroyed after kEffectLifetime, and a template
// that can't be instantiated only costs the burst.
void firework(ts::Vec3 at) {
    ts::Object* fx = ts::instantiate("CFX_Firework_Trails_Gravity");
    if (fx == nullptr) return;
    fx->setWorldPosition(at);
    ts::destroy(*fx, kEffectLifetime);
}

}  // namespace gameplay

using gameplay::firework;

// Stars only ever rise, and the total grows by the gain alone: with 3 stored and 5 found, the
// level goes to 5 and the total by 2. A second call in the same attempt returns early because best
// then equals winCount, so the menu exit can call it again after a win without counting twice.
void GamePlayScript::applyStarRule() {
    std::string key = StoredKeys::levelStars(Levels::selected);
    int32_t best = ts::Prefs::getInt(key);
    if (best >= winCount) return;
    int32_t old = ts::Prefs::getInt(key);
    ts::Prefs::setInt(key, winCount);
    ts::Prefs::setInt(StoredKeys::kStarCount,
                      addSaturated(ts::Prefs::getInt(StoredKeys::kStarCount),
                                   static_cast<int64_t>(winCount) - old));
}

// isStop is set before the wait so that tapGateOpen() turns taps away during the two seconds
// before the panel opens.
ts::Task GamePlayScript::WaitWinCanTrue() {
    isStop = true;
    co_await ts::seconds(kLevelEndSeconds);
    // Counted before the panel opens, so that cadenceCheck() on the way out sees this win: a count
    // drawn as 4 reaches 0 on the fourth win.
    --showAdCount;
    SoundManager::playEffect(&SoundManager::Win);
    applyStarRule();
    Statistics::add(StoredKeys::kStatWins);
    DailyPuzzle::levelWon(Levels::selected);
    if (playingDaily() && DailyWinCan) {
        showDailyEnd();
    } else {
        WinLvlText->text = levelText();
        WinCan->setActive(true);
    }
    prefetchNextLevel();
    MainDotObj->setActive(false);
    ts::Prefs::setInt(StoredKeys::kLvlCount, Glob::TotalLevel);
    firework({-0.5f, 2.0f, 0.0f});
    firework({0.5f, 2.0f, 0.0f});
}

// A lost attempt still keeps its finds: 3 finds on a level stored with 2 stars raise it to 3.
// showAdCount stays as it is, since it counts wins only.
ts::Task GamePlayScript::WaitLoseCanTrue() {
    isStop = true;
    co_await ts::seconds(kLevelEndSeconds);
    SoundManager::playEffect(&SoundManager::Lose);
    applyStarRule();
    LoseLvlText->text = levelText();
    LoseCan->setActive(true);
    MainDotObj->setActive(false);
    ts::Prefs::setInt(StoredKeys::kLvlCount, Glob::TotalLevel);
}
