// GamePlayScript: every way out of a level (menu, next, retry, skip, back), the interstitial
// cadence that rides on them, the rate-us prompt that can interrupt them, and the plus button.
#include "level_play/GamePlayParts.h"
#include "level_play/GamePlayScript.h"
#include "platform/base/Random.h"
#include "platform/device/Device.h"
#include "platform/log/Log.h"
#include "platform/resources/Resources.h"
#include "platform/resources/SpriteData.h"
#include "services/ADManager.h"
#include "services/ConnectivityProbe.h"
#include "state/DisplayLanguage.h"
#include "state/GameSettings.h"
#include "state/Glob.h"
#include "state/Levels.h"
#include "state/SceneTable.h"
#include "state/SoundManager.h"
#include "state/StoredKeys.h"
#include "state/ToastScript.h"

using gameplay::shown;

namespace {

// Each offer of the prompt moves the next one this many levels on.
constexpr int32_t kRateUsStep = 40;

// Adverts never hold up the scene load that follows them, not even without a manager.
ADManager* adverts() {
    if (ADManager::instance) return ADManager::instance.get();
    ts::log::warning("GamePlayScript: no advert manager; the advert is skipped");
    return nullptr;
}

void showInterstitial() {
    if (ADManager* ads = adverts()) ads->ShowInterstitialAd();
}

void showBanner() {
    if (ADManager* ads = adverts()) ads->ShowBannerAd();
}

// A counter below 0 never passes: once a win was left unchecked at 0, the cadence is over
// for this run of the app.
void cadenceCheck() {
    if (GamePlayScript::showAdCount != 0) return;
    showInterstitial();
    GamePlayScript::showAdCount = ts::random().range(4, 6);
}

}  // namespace

void GamePlayScript::describeNavigation(ts::Describe<GamePlayScript>& d) {
    using G = GamePlayScript;
    d.method("ManuBtnClick", &G::ManuBtnClick)
        .method("NextLvlLoadBtnClick", &G::NextLvlLoadBtnClick)
        .method("RetryBtnClick", &G::RetryBtnClick)
        .method("LoseNextBtnClick", &G::LoseNextBtnClick)
        .method("BackBtnClick", &G::BackBtnClick)
        .method("PlusBtnClick", &G::PlusBtnClick)
        .method("NoInternetOkBtnClick", &G::NoInternetOkBtnClick)
        .method("RatUsLaterBtnClick", &G::RatUsLaterBtnClick)
        .method("RateUsNothanksBtnclick", &G::RateUsNothanksBtnclick)
        .method("RateusRateNowBtnClick", &G::RateusRateNowBtnClick)
        .method("ShowMissedBtnClick", &G::ShowMissedBtnClick);
}

bool GamePlayScript::onLastLevel() const {
    return levelNumber() == Glob::TotalLevel;
}

// English only, at the exit from the level whose number the stored key holds. Hiding the win
// panel is what makes a resumed menu or retry exit skip the cadence check.
bool GamePlayScript::rateUsInterrupts(const char* exit) {
    if (DisplayLanguage::chinese()) return false;
    int32_t rateUs = ts::Prefs::getInt(StoredKeys::kRateUs);
    if (rateUs != levelNumber()) return false;
    ts::Prefs::setInt(StoredKeys::kRateUs, rateUs + kRateUsStep);
    RateUsCan->setActive(true);
    WinCan->setActive(false);
    if (DailyWinCan) DailyWinCan->setActive(false);
    isclickbtn = exit;
    return true;
}

void GamePlayScript::ManuBtnClick() {
    SoundManager::playClick();
    if (rateUsInterrupts("Manu")) return;
    startTask(WaitManuBtn(), "WaitManuBtn");
}

ts::Task GamePlayScript::WaitManuBtn() {
    co_await ts::seconds(0);
    applyStarRule();
    if (won())
        cadenceCheck();
    else
        showInterstitial();
    ts::Scenes::load(exitScene());
}

// After the last level the way leads back to level selection; after the daily level, home.
void GamePlayScript::goToNextLevel() {
    if (playingDaily()) {
        ts::Scenes::load(SceneTable::kHome);
    } else if (onLastLevel()) {
        Levels::finishedLast = true;
        ts::Scenes::load(SceneTable::kLevelSelection);
    } else {
        ++Levels::selected;
        ts::Scenes::reload();
    }
}

void GamePlayScript::NextLvlLoadBtnClick() {
    SoundManager::playClick();
    if (rateUsInterrupts("Next")) return;
    startTask(WaitWinNext(), "WaitWinNext");
}

ts::Task GamePlayScript::WaitWinNext() {
    co_await ts::seconds(0);
    cadenceCheck();
    showBanner();
    goToNextLevel();
}

// It plays no click of its own: WaitRetry does, once the advert has been asked for.
void GamePlayScript::RetryBtnClick() {
    if (shown(LoseCan)) startTask(WaitRetry(), "WaitRetry");
    if (!won()) return;
    if (rateUsInterrupts("Retry")) return;
    startTask(WaitRetry(), "WaitRetry");
}

ts::Task GamePlayScript::WaitRetry() {
    co_await ts::seconds(0);
    if (shown(LoseCan)) showInterstitial();
    if (won()) cadenceCheck();
    showBanner();
    SoundManager::playClick();
    ts::Scenes::reload();
}

// The lose task has already applied the star rule for this attempt.
void GamePlayScript::LoseNextBtnClick() {
    SoundManager::playClick();
    showInterstitial();
    showBanner();
    goToNextLevel();
}

void GamePlayScript::BackBtnClick() {
    SoundManager::playClick();
    applyStarRule();
    ts::Prefs::setInt(StoredKeys::kLvlCount, Glob::TotalLevel);
    ts::Scenes::load(exitScene());
}

void GamePlayScript::PlusBtnClick() {
    SoundManager::playClick();
    if (ConnectivityProbe::trigger(Plusbtn, ShopNotInternet))
        startTask(GetRequestPlus(GameSettings::probeUrl), "GetRequestPlus");
}

ts::Task GamePlayScript::GetRequestPlus(std::string uri) {
    return ConnectivityProbe::request(std::move(uri), Plusbtn, ShopNotInternet,
                                      ConnectivityProbe::Logging::Off,
                                      [this] { ShopCan->setActive(true); });
}

// Leaves blocked taps blocked; the scenes close this panel through NotInternet, which frees them.
void GamePlayScript::NoInternetOkBtnClick() {
    SoundManager::playClick();
    ShopNotInternet->setActive(false);
}

void GamePlayScript::RatUsLaterBtnClick() {
    SoundManager::playClick();
    resumeInterruptedExit();
}

void GamePlayScript::RateUsNothanksBtnclick() {
    SoundManager::playClick();
    ts::Prefs::setInt(StoredKeys::kRateUs, Glob::TotalLevel);
    resumeInterruptedExit();
}

void GamePlayScript::RateusRateNowBtnClick() {
    SoundManager::playClick();
    if (!ts::device().openUrl(GameSettings::storePageUrl))
        ToastScript::show("NoBrowser", GameSettings::storePageUrl);
    ts::Prefs::setInt(StoredKeys::kRateUs, Glob::TotalLevel);
    resumeInterruptedExit();
}

// The prompt stays up: the scene load at the end of the resumed exit removes it.
void GamePlayScript::resumeInterruptedExit() {
    if (isclickbtn == "Manu")
        startTask(WaitManuBtn(), "WaitManuBtn");
    else if (isclickbtn == "Next")
        startTask(WaitWinNext(), "WaitWinNext");
    else if (isclickbtn == "Retry")
        startTask(WaitRetry(), "WaitRetry");
}

void GamePlayScript::prefetchNextLevel() const {
    const int32_t next = levelNumber() + 1;
    if (next > Glob::TotalLevel) return;
    for (const std::string& path : {Levels::originalPicture(next), Levels::differentPicture(next)})
        if (ts::Sprite picture = ts::resources().sprite(path)) {
            picture->prefetch();
            // Its texture too, while the win panel shows: "next" then finds it ready.
            ts::uploadWhenDecoded(picture);
        }
}
