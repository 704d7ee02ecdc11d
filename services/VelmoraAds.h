// The one door to the Android advert SDK: each call fetches the host activity and the SDK's
// singleton through the Java bridge, makes one call and releases every handle. Its object,
// "Halvorix", survives scene loads and receives the SDK's three callback messages.
#pragma once

#include <string>

#include "platform/engine/Api.h"

class VelmoraAds : public ts::Controller {
    TS_CONTROLLER(VelmoraAds)
  public:
    static void describe(ts::Describe<VelmoraAds>& d);

    // The object name the SDK sends its messages to.
    static constexpr const char* kObjectName = "Halvorix";

    static inline ts::Ref<VelmoraAds> instance;

    // Callbacks from the SDK (messages to "Halvorix"); any text with them is ignored.
    void VideoAdsLoadSuccess();
    void VideoAdsCallBack();
    void DisableADButton();

    // The singleton, made on first use (and again if its object was destroyed).
    static VelmoraAds& getInstance();

    // Forwarded to the SDK ("onpause" / "onresume") whenever a Java VM is attached, Android
    // or not; without a VM only the log line is written.
    void onApplicationPause(bool paused) override;

    // Android only; elsewhere they return at once. A bridge failure throws ts::java::JavaError
    // after every handle of the call has been released. An app built without the SDK's class
    // sends them to the local advert service instead, so a rewarded video still pays.
    void init();
    void setlistener();
    void videoAds();
    void interstitialAds();
    void BannerAds();

    // The SDK's Java class. Tests name one the VM lacks, then call lookUpSdkAgain(), to run
    // as an app built without the SDK.
    static inline std::string sdkClassName = "com.velmora.ad.ADManager";
    static void lookUpSdkAgain() { sdkLookedUp_ = false; }

  private:
    // Whether the app lacks the SDK's class: looked up once, on the first call that needs it.
    static bool sdkMissing();
    static inline bool sdkLookedUp_ = false;
    static inline bool sdkMissing_ = false;

    void onPause();
    void onResume();
    void SetListener(const std::string& m_gameObject);
};
