// GamePlayScript: the daily level's own end, with the days in a row and a short celebration;
// every way out of the daily leads home, where it was started.
#include <cmath>

#include "level_play/GamePlayParts.h"
#include "level_play/GamePlayScript.h"
#include "state/DailyPuzzle.h"
#include "state/Levels.h"
#include "state/SceneTable.h"
#include "state/StoredKeys.h"

using gameplay::firework;

namespace {

constexpr double kPopSeconds = 0.45;

// Out from nothing, a little past full size, and back: the badge's pop.
float popScale(double t) {
    if (t >= kPopSeconds) return 1.0f;
    const double x = t / kPopSeconds;
    const double overshoot = 1.0 + 0.25 * std::sin(x * 3.14159265358979);
    return static_cast<float>(x * overshoot);
}

}  // namespace

void GamePlayScript::describeDaily(ts::Describe<GamePlayScript>& d) {
    using G = GamePlayScript;
    // Optional, so that content folders made before the daily's own panel still load.
    d.optionalField("DailyWinCan", &G::DailyWinCan)
        .optionalField("DailyWinDateText", &G::DailyWinDateText)
        .optionalField("DailyWinStreakText", &G::DailyWinStreakText)
        .optionalField("DailyWinBadge", &G::DailyWinBadge);
}

bool GamePlayScript::playingDaily() const {
    return DailyPuzzle::playing(Levels::selected);
}

bool GamePlayScript::won() const {
    const auto up = [](const ts::Ref<ts::Object>& panel) {
        return panel && panel->activeInHierarchy();
    };
    return up(WinCan) || up(DailyWinCan);
}

int GamePlayScript::exitScene() const {
    return playingDaily() ? SceneTable::kHome : SceneTable::kLevelSelection;
}

void GamePlayScript::showDailyEnd() {
    const int32_t streak = ts::Prefs::getInt(StoredKeys::kDailyStreak);
    if (DailyWinDateText) DailyWinDateText->text = levelText();
    if (DailyWinStreakText) DailyWinStreakText->text = DailyPuzzle::streakText(streak);
    DailyWinCan->setActive(true);
    startTask(DailyCelebration(), "DailyCelebration");
}

// The win's two fireworks are already off; two more follow while the badge pops.
ts::Task GamePlayScript::DailyCelebration() {
    const double began = ts::Time::time();
    for (double t = 0; t < kPopSeconds; t = ts::Time::time() - began) {
        if (DailyWinBadge) DailyWinBadge->localScale = {popScale(t), popScale(t), 1.0f};
        co_await ts::nextFrame();
    }
    if (DailyWinBadge) DailyWinBadge->localScale = {1.0f, 1.0f, 1.0f};
    firework({-1.5f, 0.5f, 0.0f});
    firework({1.5f, 0.5f, 0.0f});
}
