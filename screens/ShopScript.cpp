#include "screens/ShopScript.h"

#include "level_play/GamePlayScript.h"
#include "services/ADManager.h"
#include "services/ConnectivityProbe.h"
#include "state/GameSettings.h"
#include "state/SoundManager.h"
#include "state/StoredKeys.h"

void ShopScript::describe(ts::Describe<ShopScript>& d) {
    d.field("tophinttext", &ShopScript::tophinttext)
        .field("NotInternetCan", &ShopScript::NotInternetCan)
        .method("RewardVideoBtnClick", &ShopScript::RewardVideoBtnClick)
        .method("BackBtnClick", &ShopScript::BackBtnClick);
}

// Read every frame, so a reward counted anywhere shows in the next frame.
void ShopScript::frame() {
    tophinttext->text = std::to_string(ts::Prefs::getInt(StoredKeys::kTipsCount));
}

// The video button is never disabled: each press runs its own probe.
void ShopScript::RewardVideoBtnClick() {
    SoundManager::playClick();
    if (ConnectivityProbe::trigger({}, NotInternetCan))
        startTask(GetRequestVideo(GameSettings::probeUrl), "GetRequestVideo");
}

ts::Task ShopScript::GetRequestVideo(std::string uri) {
    return ConnectivityProbe::request(std::move(uri), {}, NotInternetCan,
                                      ConnectivityProbe::Logging::On, [] {
                                          ADManager::instance->RewardStr = "RewardVideo";
                                          ADManager::instance->ShowRewardAdVideo();
                                      });
}

void ShopScript::BackBtnClick() {
    SoundManager::playClick();
    // Level play blocks taps on the pictures while a prompt is up; closing the shop frees them.
    if (ts::Scenes::currentName() == "GamePlayScene") GamePlayScript::isnotanyclick = false;
    object().setActive(false);
}
