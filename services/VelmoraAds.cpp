#include "services/VelmoraAds.h"

#include "platform/java/JavaError.h"
#include "platform/java/JavaVm.h"
#include "platform/java/JniCalls.h"
#include "platform/java/LocalFrame.h"
#include "platform/log/Log.h"
#include "services/ADManager.h"
#include "services/LocalAds.h"

namespace {

constexpr const char* kHostClass = "com.twinsight.engine.GameActivity";
constexpr const char* kActivityOnly = "(Landroid/app/Activity;)V";

// One SDK call, every handle fetched afresh. The frame frees whatever the call made even when
// it throws: the game thread never returns to Java, so a forgotten local reference would stay
// in its table for the whole run. The handles go in reverse order of their making (the SDK,
// its class, the activity, the host class), then the frame.
// `logLine`, when given, is written right before the Java call.
void callSdk(const char* logLine, const char* method, const char* signature,
             const std::string* objectName = nullptr) {
    namespace java = ts::java;
    java::LocalFrame frame(8);
    auto host = java::findClass(kHostClass);
    auto activity =
        java::getStaticObjectField(host.get(), "currentActivity", "Landroid/app/Activity;");
    auto sdkClass = java::findClass(VelmoraAds::sdkClassName);
    auto sdk =
        java::callStaticObjectMethod(sdkClass, "getInstance", "()Lcom/velmora/ad/ADManager;");
    if (logLine != nullptr) ts::log::info(logLine);
    if (objectName != nullptr) {
        java::callVoidMethod(sdk, method, signature, activity, java::newString(*objectName));
    } else {
        java::callVoidMethod(sdk, method, signature, activity);
    }
}

}  // namespace

void VelmoraAds::describe(ts::Describe<VelmoraAds>& d) {
    d.method("VideoAdsLoadSuccess", &VelmoraAds::VideoAdsLoadSuccess)
        .method("VideoAdsCallBack", &VelmoraAds::VideoAdsCallBack)
        .method("DisableADButton", &VelmoraAds::DisableADButton);
}

void VelmoraAds::VideoAdsLoadSuccess() {
    ts::log::info("VideoAdsLoadSuccess");
}

void VelmoraAds::VideoAdsCallBack() {
    ADManager::instance->GetRewardCoin();
    ts::log::info("VideoAdsCallBack");
}

void VelmoraAds::DisableADButton() {
    ADManager::isVideoBtn = true;
    ts::log::info("DisableADButton");
}

VelmoraAds& VelmoraAds::getInstance() {
    if (!instance) {
        // Made from code, so the class may not have been met in a scene yet.
        ts::registerController<VelmoraAds>("VelmoraAds");
        ts::Object& object = ts::createObject(kObjectName);
        ts::keepAcrossScenes(object);
        instance = ts::Ref<VelmoraAds>(&object.add<VelmoraAds>());
        ts::log::info("Halvorix-Version 6.0");
    }
    return *instance;
}

bool VelmoraAds::sdkMissing() {
    // Without a VM nothing can be looked up: the call goes on and fails as a bridge failure.
    if (ts::java::vm() == nullptr) return false;
    if (sdkLookedUp_) return sdkMissing_;
    sdkLookedUp_ = true;
    sdkMissing_ = false;
    try {
        ts::java::LocalFrame frame(2);
        ts::java::findClass(sdkClassName);
    } catch (const ts::java::JavaError& error) {
        sdkMissing_ = true;
        ts::log::warning("adverts: this app has no advert SDK (" + sdkClassName +
                         "); the local advert service stands in: " + error.what());
    }
    return sdkMissing_;
}

void VelmoraAds::onApplicationPause(bool paused) {
    if (paused) {
        onPause();
    } else {
        onResume();
    }
}

void VelmoraAds::onPause() {
    ts::log::info("onpause");
    // Without a Java VM (the desktop player) or the SDK's class there is no SDK to tell.
    if (ts::java::vm() == nullptr || sdkMissing()) return;
    callSdk(nullptr, "onPause", kActivityOnly);
}

void VelmoraAds::onResume() {
    ts::log::info("onresume");
    if (ts::java::vm() == nullptr || sdkMissing()) return;
    callSdk(nullptr, "onResume", kActivityOnly);
}

// Without the SDK (the desktop, or an app built without its class), the calls go to the local
// advert service when the app installed it, and are dropped otherwise.
void VelmoraAds::init() {
    if (!ts::java::isAndroid() || sdkMissing()) {
        if (LocalAds::enabled) LocalAds::getInstance().init();
        return;
    }
    callSdk("Init", "init", kActivityOnly);
}

void VelmoraAds::setlistener() {
    SetListener(kObjectName);
}

void VelmoraAds::SetListener(const std::string& m_gameObject) {
    if (!ts::java::isAndroid() || sdkMissing()) {
        if (LocalAds::enabled) LocalAds::getInstance().setListener(m_gameObject);
        return;
    }
    callSdk("setListener", "setListener", "(Landroid/app/Activity;Ljava/lang/String;)V",
            &m_gameObject);
}

void VelmoraAds::videoAds() {
    if (!ts::java::isAndroid() || sdkMissing()) {
        if (LocalAds::enabled) LocalAds::getInstance().video();
        return;
    }
    callSdk("load Video", "video", kActivityOnly);
}

void VelmoraAds::interstitialAds() {
    if (!ts::java::isAndroid() || sdkMissing()) {
        if (LocalAds::enabled) LocalAds::getInstance().Insvideo();
        return;
    }
    callSdk("load Ins", "Insvideo", kActivityOnly);
}

void VelmoraAds::BannerAds() {
    if (!ts::java::isAndroid() || sdkMissing()) {
        if (LocalAds::enabled) LocalAds::getInstance().BannerAds();
        return;
    }
    callSdk("show Banner", "BannerAds", kActivityOnly);
}
