// GamePlayScript: the hint button, which reveals the first unfound difference for one stored
// hint, and its way to more hints (shop or video offer, after the probe) when none is left.
#include "level_play/GamePlayParts.h"
#include "level_play/GamePlayScript.h"
#include "platform/fx/Animator.h"
#include "platform/log/Log.h"
#include "platform/scene/Image.h"
#include "services/ADManager.h"
#include "services/ConnectivityProbe.h"
#include "state/Counter.h"
#include "state/DisplayLanguage.h"
#include "state/GameSettings.h"
#include "state/SoundManager.h"
#include "state/Statistics.h"
#include "state/StoredKeys.h"

using gameplay::kEffectLifetime;

namespace {

// Long enough for the zoom controllers to see the flag and snap the pictures back.
constexpr double kHintZoomSeconds = 0.1;
// At most one reveal a second.
constexpr double kHintCooldownSeconds = 1.0;
// The press that closed the video offer must not count as a tap on the pictures.
constexpr double kTapsBackSeconds = 0.2;

// A short-lived explosion inside `picture`, on its marker named `name`.
void explodeOn(ts::Object& picture, const std::string& name) {
    ts::Object* fx = ts::instantiate("Explosion09", &picture);
    if (fx == nullptr) return;
    if (ts::Object* marker = picture.findChild(name)) fx->localPosition = marker->localPosition;
    ts::destroy(*fx, kEffectLifetime);
}

void fill(ts::Object& picture, const std::string& name) {
    ts::Object* marker = picture.findChild(name);
    if (marker == nullptr) return;
    if (auto* anim = GamePlayScript::showImageOf(*marker).get<ts::Animator>())
        anim->setTrigger("IsFill");
}

}  // namespace

void GamePlayScript::describeHints(ts::Describe<GamePlayScript>& d) {
    using G = GamePlayScript;
    d.method("ShowHintBtnClick", &G::ShowHintBtnClick)
        .method("ChinaVideoHintYasBtnClick", &G::ChinaVideoHintYasBtnClick)
        .method("ChinaVideoHintNoButtonClick", &G::ChinaVideoHintNoButtonClick);
}

// The win or lose task has started (the fifth find or the last heart): a hint now would
// start a second ending beside it, with both sounds, both panels and five stars for a loss.
bool GamePlayScript::levelEndRunning() const {
    return winCount >= 5 || losecount <= 0;
}

void GamePlayScript::ShowHintBtnClick() {
    SoundManager::playClick();
    if (levelEndRunning()) return;
    if (ts::Prefs::getInt(StoredKeys::kTipsCount) < 1) {
        noHintsRoute();
        return;
    }
    if (winCount > 4) return;
    Showhinbutton->interactable = false;
    isShowHintZoom = true;
    startTask(waitFalseShowHint(), "waitFalseShowHint");

    // Markers come first among a picture's children, in the order of the level data; the
    // effects that follow them have no image and never qualify.
    ts::Object& original = *MainOriginalImg;
    for (size_t i = 0; i < original.childCount(); ++i) {
        ts::Object* child = original.child(i);
        if (child != nullptr && !isFound(*child)) {
            revealHint(*child);
            return;
        }
    }
    // Nothing left to reveal (a level of fewer than five differences, all found): the button
    // stays off for the rest of the level and no hint is spent.
}

void GamePlayScript::revealHint(ts::Object& marker) {
    ts::Prefs::setInt(StoredKeys::kTipsCount,
                      addSaturated(ts::Prefs::getInt(StoredKeys::kTipsCount), -1));
    Statistics::add(StoredKeys::kStatHints);
    hintname = marker.name();
    explodeOn(*MainOriginalImg, hintname);
    explodeOn(*MainDifferentImg, hintname);
    fill(*MainOriginalImg, hintname);
    fill(*MainDifferentImg, hintname);
    ++winCount;
    if (ts::Object* dot = MainDotObj->child(static_cast<size_t>(winCount - 1)))
        if (auto* img = dot->get<ts::Image>()) img->sprite = Dotwhite;
    SoundManager::playEffect(&SoundManager::truediff);
    if (winCount == 5)
        startTask(WaitWinCanTrue(), "WaitWinCanTrue");
    else
        startTask(WaitTrueShowHint(), "WaitTrueShowHint");
}

void GamePlayScript::noHintsRoute() {
    // The advert SDK has switched video offers off.
    if (ADManager::isVideoBtn) return;
    if (ConnectivityProbe::trigger(Showhinbutton, ShopNotInternet))
        startTask(GetRequest(GameSettings::probeUrl), "GetRequest");
    isnotanyclick = true;
    ishitsingle = false;
}

ts::Task GamePlayScript::GetRequest(std::string uri) {
    return ConnectivityProbe::request(std::move(uri), Showhinbutton, ShopNotInternet,
                                      ConnectivityProbe::Logging::Off, [this] {
                                          if (DisplayLanguage::chinese())
                                              VideoHintCanForChina->setActive(true);
                                          else
                                              ShopCan->setActive(true);
                                      });
}

void GamePlayScript::ChinaVideoHintYasBtnClick() {
    SoundManager::playClick();
    // Without an advert manager there is no video to watch, but the offer must still close and
    // let taps count again.
    if (ADManager::instance)
        ADManager::instance->RewardStr = "RewardVideo";
    else
        ts::log::warning("GamePlayScript: no advert manager for the video hint offer");
    VideoHintCanForChina->setActive(false);
    if (ADManager::instance) ADManager::instance->ShowRewardAdVideo();
    startTask(WaitFalseIsNotAnyClick(), "WaitFalseIsNotAnyClick");
}

void GamePlayScript::ChinaVideoHintNoButtonClick() {
    SoundManager::playClick();
    VideoHintCanForChina->setActive(false);
    startTask(WaitFalseIsNotAnyClick(), "WaitFalseIsNotAnyClick");
}

ts::Task GamePlayScript::waitFalseShowHint() {
    co_await ts::seconds(kHintZoomSeconds);
    isShowHintZoom = false;
}

ts::Task GamePlayScript::WaitTrueShowHint() {
    co_await ts::seconds(kHintCooldownSeconds);
    Showhinbutton->interactable = true;
}

ts::Task GamePlayScript::WaitFalseIsNotAnyClick() {
    co_await ts::seconds(kTapsBackSeconds);
    isnotanyclick = false;
}
