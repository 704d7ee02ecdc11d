#include "screens/SettingScript.h"

#include "screens/HomeManagerScript.h"
#include "state/GameSettings.h"
#include "state/Glob.h"
#include "state/SoundManager.h"
#include "state/StoredKeys.h"

void SettingScript::describe(ts::Describe<SettingScript>& d) {
    d.field("Settingplaygooglebtn", &SettingScript::Settingplaygooglebtn)
        .field("SoundImg", &SettingScript::SoundImg)
        .field("MusicImg", &SettingScript::MusicImg)
        .field("VibrateImg", &SettingScript::VibrateImg)
        .field("Son", &SettingScript::Son)
        .field("Soff", &SettingScript::Soff)
        .field("Mon", &SettingScript::Mon)
        .field("Moff", &SettingScript::Moff)
        .field("Von", &SettingScript::Von)
        .field("Voff", &SettingScript::Voff)
        .method("SoundBtnClick", &SettingScript::SoundBtnClick)
        .method("MusicBtnClick", &SettingScript::MusicBtnClick)
        .method("VibrateBtnClick", &SettingScript::VibrateBtnClick)
        .method("ShareBtnClick", &SettingScript::ShareBtnClick)
        .method("SupportBtnClick", &SettingScript::SupportBtnClick)
        .method("CloseBtnClick", &SettingScript::CloseBtnClick);
}

// The stored keys are the truth; the flags only mirror them once this panel has been shown.
SettingToggle SettingScript::sound() {
    return {StoredKeys::kIsSound, Glob::isSound, *SoundImg, Son, Soff};
}
SettingToggle SettingScript::music() {
    return {StoredKeys::kIsMusic, Glob::isMusic, *MusicImg, Mon, Moff};
}
SettingToggle SettingScript::vibrate() {
    return {StoredKeys::kIsVibrate, Glob::isVibrate, *VibrateImg, Von, Voff};
}

void SettingScript::start() {
    sound().sync();
    music().sync();
    vibrate().sync();
}

void SettingScript::frame() {
    if (ts::Prefs::getInt("PlayGameLog") == 2) Settingplaygooglebtn->setActive(false);
}

void SettingScript::SoundBtnClick() {
    sound().flip();
}
void SettingScript::MusicBtnClick() {
    music().flip();
}
void SettingScript::VibrateBtnClick() {
    vibrate().flip();
}

void SettingScript::ShareBtnClick() {
    SoundManager::playClick();
    startTask(ShareSimpleText(HomeManagerScript::GameUrl), "ShareSimpleText");
}

ts::Task SettingScript::ShareSimpleText(std::string msg) {
    co_await ts::endOfFrame();
    ts::device().share(GameSettings::productName, msg);
}

std::string SettingScript::supportMailLink() {
    return "mailto:" + GameSettings::supportEmail + "?subject=" + GameSettings::productName +
           "&body=" + "";
}

void SettingScript::SupportBtnClick() {
    SoundManager::playClick();
    ts::device().openUrl(supportMailLink());
}

void SettingScript::CloseBtnClick() {
    SoundManager::playClick();
    object().setActive(false);
}
