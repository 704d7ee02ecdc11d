// The settings panel opened from the home screen: the sound, music and vibration toggles, sharing
// the store page, the support mail link and closing the panel.
#pragma once

#include <string>

#include "platform/engine/Api.h"
#include "platform/scene/Image.h"
#include "platform/scene/Label.h"
#include "state/SettingToggle.h"

class SettingScript : public ts::Controller {
    TS_CONTROLLER(SettingScript)
  public:
    static void describe(ts::Describe<SettingScript>& d);
    void start() override;
    void frame() override;

    ts::Ref<ts::Object> Settingplaygooglebtn;
    ts::Ref<ts::Image> SoundImg;
    ts::Ref<ts::Image> MusicImg;
    ts::Ref<ts::Image> VibrateImg;
    ts::Sprite Son;
    ts::Sprite Soff;
    ts::Sprite Mon;
    ts::Sprite Moff;
    ts::Sprite Von;
    ts::Sprite Voff;
    // The statistics panel over this one, and its figures.
    ts::Ref<ts::Object> StatisticsCan;
    ts::Ref<ts::Label> StatWinsText;
    ts::Ref<ts::Label> StatStarsText;
    ts::Ref<ts::Label> StatMissesText;
    ts::Ref<ts::Label> StatHintsText;
    ts::Ref<ts::Label> StatBestStreakText;
    ts::Ref<ts::Label> StatTimeText;

    void SoundBtnClick();
    void MusicBtnClick();
    void VibrateBtnClick();
    void ShareBtnClick();
    void SupportBtnClick();
    void CloseBtnClick();
    void StatisticsBtnClick();
    void StatisticsCloseBtnClick();

    // Whole seconds as hours, minutes and seconds: "0:00:00", "27:03:09".
    static std::string playTime(int32_t seconds);

    // Opens the share sheet with `msg` once the frame that asked for it has been drawn.
    static ts::Task ShareSimpleText(std::string msg);

    // "mailto:" + address + "?subject=" + product + "&body=", joined without escaping.
    static std::string supportMailLink();

  private:
    SettingToggle sound();
    SettingToggle music();
    SettingToggle vibrate();
};
