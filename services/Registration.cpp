// Registers this folder's controller classes and the resets of their statics.
#include "platform/base/StaticReset.h"
#include "services/ADManager.h"
#include "services/LocalAds.h"
#include "services/VelmoraAds.h"
#include "services/VideoCountdown.h"

void registerServiceControllers() {
    ts::registerController<ADManager>("ADManager");
    ts::registerController<VelmoraAds>("VelmoraAds");
    ts::registerController<LocalAds>("LocalAds");
    ts::registerController<VideoCountdown>("VideoCountdown");
    // Emptying the references makes the next getInstance() build a new object and lets the next
    // ADManager to load claim its place. lookUpSdkAgain() drops the remembered answer, so the
    // SDK's class is searched for afresh.
    ts::StaticReset::add([] {
        ADManager::instance.reset();
        ADManager::isVideoBtn = false;
        VelmoraAds::instance.reset();
        VelmoraAds::lookUpSdkAgain();
        LocalAds::instance.reset();
        LocalAds::enabled = false;
    });
}
