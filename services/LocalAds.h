// The advert service of a desktop without the advert SDK: it takes the SDK's calls and answers
// through the same message path, so a rewarded video still ends in the reward. A video is a
// short thank-you card; interstitials and banners show nothing.
#pragma once

#include <cstdint>
#include <string>

#include "platform/engine/Api.h"

class LocalAds : public ts::Controller {
    TS_CONTROLLER(LocalAds)
  public:
    static void describe(ts::Describe<LocalAds>& d);

    static constexpr const char* kObjectName = "LocalAds";
    // How long the card of a rewarded video stays up before the reward is sent.
    static constexpr double kVideoSeconds = 3.0;
    // One video in this many seconds of real time: the card is no endless source of hints.
    static constexpr int64_t kVideoPauseSeconds = 5 * 60;
    // How long the card that turns a video down stays up.
    static constexpr double kRefusalSeconds = 2.0;

    // Set by the desktop player: the advert calls go here when there is no advert SDK.
    static inline bool enabled = false;
    static inline ts::Ref<LocalAds> instance;

    // The service, made on first use; its object survives scene loads.
    static LocalAds& getInstance();

    // The SDK's calls, by the same names and in the same order of use.
    void init();
    void setListener(const std::string& objectName);
    void video();
    void Insvideo();
    void BannerAds();

    // Seconds of real time until the next video may be watched; 0 when it may be now. Always
    // 0 where the advert SDK serves the videos.
    static int64_t secondsUntilVideo();

  private:
    std::string listener_;
    ts::Ref<ts::Object> card_;
    ts::Task WaitVideoEnd();
    ts::Task WaitRefusalEnd();
    void showCard(const std::string& text, const std::string& term);
};
