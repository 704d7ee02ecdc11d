// The advert service of a desktop without the advert SDK: it takes the SDK's calls and answers
// through the same message path, so a rewarded video still ends in the reward. A video is a
// short thank-you card; interstitials and banners show nothing.
#pragma once

#include <string>

#include "platform/engine/Api.h"

class LocalAds : public ts::Controller {
    TS_CONTROLLER(LocalAds)
  public:
    static void describe(ts::Describe<LocalAds>& d);

    static constexpr const char* kObjectName = "LocalAds";
    // How long the card of a rewarded video stays up before the reward is sent.
    static constexpr double kVideoSeconds = 3.0;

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

  private:
    std::string listener_;
    ts::Ref<ts::Object> card_;
    ts::Task WaitVideoEnd();
    void showCard();
};
