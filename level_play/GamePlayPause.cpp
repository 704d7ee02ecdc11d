// GamePlayScript: the pause panel that the back key opens in play. Its retry and menu leave
// the attempt as the on-screen back button does: the finds so far count for the stars, and no
// advert is shown.
#include "level_play/GamePlayParts.h"
#include "level_play/GamePlayScript.h"
#include "platform/log/Log.h"
#include "state/SceneTable.h"
#include "state/SoundManager.h"

using gameplay::shown;

void GamePlayScript::describePause(ts::Describe<GamePlayScript>& d) {
    using G = GamePlayScript;
    d.optionalField("PauseCan", &G::PauseCan)
        .optionalField("PauseLvlText", &G::PauseLvlText)
        .method("PauseBtnClick", &G::PauseBtnClick)
        .method("ResumeBtnClick", &G::ResumeBtnClick)
        .method("PauseRetryBtnClick", &G::PauseRetryBtnClick)
        .method("PauseMenuBtnClick", &G::PauseMenuBtnClick);
}

bool GamePlayScript::anyPanelShown() const {
    return shown(WinCan) || shown(LoseCan) || shown(ShopCan) || shown(ShopNotInternet) ||
           shown(RateUsCan) || shown(VideoHintCanForChina) || shown(DailyWinCan);
}

void GamePlayScript::PauseBtnClick() {
    SoundManager::playClick();
    // While the missed differences show, back returns to the lose panel they came from.
    if (isShowingMissed) {
        hideMissed();
        return;
    }
    // An ending under way, or a panel of its own up: nothing to pause.
    if (paused_ || !PauseCan || !boardReady_ || levelEndRunning() || anyPanelShown()) return;
    paused_ = true;
    notAnyClickBeforePause_ = isnotanyclick;
    isnotanyclick = true;
    ishitsingle = false;
    holdClock(true);
    if (PauseLvlText) PauseLvlText->text = levelText();
    PauseCan->setActive(true);
    ts::log::info("GamePlayScript: paused");
}

void GamePlayScript::endPause() {
    paused_ = false;
    isnotanyclick = notAnyClickBeforePause_;
    ishitsingle = false;
    holdClock(false);
    if (PauseCan) PauseCan->setActive(false);
}

void GamePlayScript::ResumeBtnClick() {
    SoundManager::playClick();
    if (!paused_) {
        if (PauseCan) PauseCan->setActive(false);
        return;
    }
    endPause();
    ts::log::info("GamePlayScript: resumed");
}

void GamePlayScript::PauseRetryBtnClick() {
    SoundManager::playClick();
    if (!paused_) return;
    // The clock stays held: the scene load that follows ends the controller.
    applyStarRule();
    ts::Scenes::reload();
}

void GamePlayScript::PauseMenuBtnClick() {
    if (!paused_) return;
    BackBtnClick();
}
