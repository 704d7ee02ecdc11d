#include "screens/SettingScript.h"

#include "screens/HomeManagerScript.h"
#include "state/GameSettings.h"
#include "state/Glob.h"
#include "state/SoundManager.h"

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

SettingScript::Toggle SettingScript::sound() {
    return {"IsSound", &Glob::isSound, &SoundImg, &Son, &Soff};
}
SettingScript::Toggle SettingScript::music() {
    return {"IsMusic", &Glob::isMusic, &MusicImg, &Mon, &Moff};
}
SettingScript::Toggle SettingScript::vibrate() {
    return {"IsVibrate", &Glob::isVibrate, &VibrateImg, &Von, &Voff};
}

void SettingScript::show(const Toggle& t) {
    (*t.image)->sprite = *t.flag ? *t.on : *t.off;
}

// The stored keys are the truth; the flags only mirror them once this panel has been shown.
void SettingScript::sync(const Toggle& t) {
    *t.flag = ts::Prefs::getInt(t.key) == 0;
    show(t);
}

void SettingScript::flip(const Toggle& t) {
    SoundManager::playEffect(&SoundManager::Click);
    *t.flag = !*t.flag;
    show(t);
    ts::Prefs::setInt(t.key, *t.flag ? 0 : 1);
}

void SettingScript::start() {
    sync(sound());
    sync(music());
    sync(vibrate());
}

void SettingScript::frame() {
    if (ts::Prefs::getInt("PlayGameLog") == 2) Settingplaygooglebtn->setActive(false);
}

void SettingScript::SoundBtnClick() {
    flip(sound());
}
void SettingScript::MusicBtnClick() {
    flip(music());
}
void SettingScript::VibrateBtnClick() {
    flip(vibrate());
}

void SettingScript::ShareBtnClick() {
    SoundManager::playEffect(&SoundManager::Click);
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
    SoundManager::playEffect(&SoundManager::Click);
    ts::device().openUrl(supportMailLink());
}

void SettingScript::CloseBtnClick() {
    SoundManager::playEffect(&SoundManager::Click);
    object().setActive(false);
}
