// The game's single entry point for adverts: keeps the screen awake, starts the advert SDK and
// its first banner, asks for banners, interstitials and rewarded videos, and turns the SDK's
// "reward earned" message into the reward that the requesting screen tagged beforehand.
#pragma once

#include <functional>
#include <map>
#include <string>

#include "platform/engine/Api.h"

class ADManager : public ts::Controller {
    TS_CONTROLLER(ADManager)
  public:
    static void describe(ts::Describe<ADManager>& d);

    // The surviving manager; a later copy destroys its own object in its load step.
    static inline ts::Ref<ADManager> instance;
    // Raised by the SDK's "DisableADButton"; nothing lowers it again during the run.
    static inline bool isVideoBtn = false;

    // Tag of the next reward: "RewardVideo" (two hints here), "LSVideo" (level selection's
    // own reward); anything else grants nothing. Set by the requester, never cleared.
    std::string RewardStr;

    // Installs what a reward tag of another screen grants ("LSVideo": level selection's own
    // reward). The screens install theirs when they register; this folder sits below them.
    static void setRewardReceiver(const std::string& tag, std::function<void()> receiver);

    void load() override;
    void start() override;

    // Requests to the SDK. A failing Java bridge is logged and swallowed here: the screens call
    // these right before a scene load, which must happen whatever the advert does.
    void ShowBannerAd();
    void ShowInterstitialAd();
    void ShowRewardAdVideo();

    // The SDK says a rewarded video was watched to the end.
    void GetRewardCoin();
    // Two hints, 0.8 s and 1.4 s from now, each with a click.
    void GetRewardHintAnim();

    // The steps of the two-hint reward, called by name after their delays.
    void HintCountPlus();
    void HintCountPlus1();

  private:
    static std::map<std::string, std::function<void()>>& rewardReceivers();
    ts::Task WaitPlayHintAnim();
};
