/*
 * Passes advert requests to VelmoraAds and pays out when a finished video is reported. A requester
 * sets RewardStr and then calls ShowRewardAdVideo; the answer arrives later in GetRewardCoin,
 * which picks the reward by that tag. The hint reward is a timed chain: a task, then two invokes
 * by name, adding one hint at a time to the stored count.
 */
#include "services/ADManager.h"

#include <functional>

#include "platform/device/Device.h"
#include "platform/java/JavaError.h"
#include "platform/log/Log.h"
#include "services/VelmoraAds.h"
#include "state/Counter.h"
#include "state/SoundManager.h"
#include "state/StoredKeys.h"

namespace {

// A failed advert call costs the player nothing but the advert.
void askSdk(const char* what, const std::function<void()>& call) {
    // Catches JavaError alone; an exception of another type still reaches the caller.
    try {
        call();
    } catch (const ts::java::JavaError& error) {
        ts::log::warning(std::string("ADManager.") + what +
                         ": advert call failed: " + error.what());
    }
}

void addOneHint() {
    SoundManager::playClick();
    // The sum stops at the 32-bit maximum, so a full counter stays full instead of turning
    // negative.
    ts::Prefs::setInt(StoredKeys::kTipsCount,
                      addSaturated(ts::Prefs::getInt(StoredKeys::kTipsCount), 1));
}

}  // namespace

void ADManager::describe(ts::Describe<ADManager>& d) {
    d.field("RewardStr", &ADManager::RewardStr)
        .method("ShowBannerAd", &ADManager::ShowBannerAd)
        .method("ShowInterstitialAd", &ADManager::ShowInterstitialAd)
        .method("ShowRewardAdVideo", &ADManager::ShowRewardAdVideo)
        .method("GetRewardCoin", &ADManager::GetRewardCoin)
        .method("GetRewardHintAnim", &ADManager::GetRewardHintAnim)
        .method("HintCountPlus", &ADManager::HintCountPlus)
        .method("HintCountPlus1", &ADManager::HintCountPlus1);
}

void ADManager::load() {
    ts::device().setKeepAwake(true);
    // The first manager to load claims the static reference and outlives its scene; a copy in a
    // scene loaded later removes its whole object.
    if (!instance) {
        instance = ts::Ref<ADManager>(this);
        ts::keepAcrossScenes(object());
    } else if (instance.get() != this) {
        ts::destroy(object());
    }
}

void ADManager::start() {
    isVideoBtn = false;
    // The listener is set before init, so a message sent as early as init has a receiver. With a
    // separate askSdk for each call, a failed one does not stop the next.
    askSdk("setlistener", [] { VelmoraAds::getInstance().setlistener(); });
    askSdk("init", [] { VelmoraAds::getInstance().init(); });
    ShowBannerAd();
}

void ADManager::ShowBannerAd() {
    askSdk("ShowBannerAd", [] { VelmoraAds::getInstance().BannerAds(); });
}

void ADManager::ShowInterstitialAd() {
    askSdk("ShowInterstitialAd", [] { VelmoraAds::getInstance().interstitialAds(); });
}

void ADManager::ShowRewardAdVideo() {
    askSdk("ShowRewardAdVideo", [] { VelmoraAds::getInstance().videoAds(); });
}

std::map<std::string, std::function<void()>>& ADManager::rewardReceivers() {
    // Built on first use, so screens can install receivers before a manager exists. A second
    // receiver for the same tag replaces the first.
    static std::map<std::string, std::function<void()>> receivers;
    return receivers;
}

void ADManager::setRewardReceiver(const std::string& tag, std::function<void()> receiver) {
    rewardReceivers()[tag] = std::move(receiver);
}

void ADManager::GetRewardCoin() {
    if (RewardStr == "RewardVideo") {
        GetRewardHintAnim();
    } else if (auto it = rewardReceivers().find(RewardStr); it != rewardReceivers().end()) {
        it->second();
    }
}

void ADManager::GetRewardHintAnim() {
    startTask(WaitPlayHintAnim(), "WaitPlayHintAnim");
}

ts::Task ADManager::WaitPlayHintAnim() {
    co_await ts::seconds(0.2);
    // The first hint lands at 0.2 + 0.6 = 0.8 s; HintCountPlus then waits another 0.6 s for the
    // second, at 1.4 s.
    invoke("HintCountPlus", 0.6);
}

void ADManager::HintCountPlus() {
    addOneHint();
    invoke("HintCountPlus1", 0.6);
}

void ADManager::HintCountPlus1() {
    addOneHint();
}
