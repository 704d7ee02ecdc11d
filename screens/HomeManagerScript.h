// The home screen's controller: publishes the level count, creates the stored defaults (fixing
// the display language on a fresh install), lays itself out for the stored language and leads
// to level selection, settings, shop, rate-us and the exit confirmation.
#pragma once

#include <cstdint>
#include <string>

#include "platform/engine/Api.h"
#include "platform/scene/Button.h"
#include "platform/scene/Image.h"
#include "platform/scene/Label.h"
#include "state/GameSettings.h"

class HomeManagerScript : public ts::Controller {
    TS_CONTROLLER(HomeManagerScript)
  public:
    static void describe(ts::Describe<HomeManagerScript>& d);

    ts::Ref<ts::Object> ExitCan;
    ts::Ref<ts::Object> SettingCan;
    ts::Ref<ts::Object> ShopCan;
    ts::Ref<ts::Object> NoInternetCan;
    ts::Ref<ts::Object> RateUsCan;
    ts::Ref<ts::Object> EnglishButton;  // controls of the English layout
    ts::Ref<ts::Object> ChinaButton;    // controls of the Chinese layout
    ts::Ref<ts::Object> TitleDefault;
    ts::Ref<ts::Object> TitleChina;
    int32_t totalLevel = 0;
    // The game's page in the app store; the app's settings own the value.
    static inline std::string& GameUrl = GameSettings::storePageUrl;
    ts::Ref<ts::Button> Shopbtn;
    ts::Ref<ts::Image> SoundImg;
    ts::Ref<ts::Image> MusicImg;
    ts::Ref<ts::Image> VibrateImg;
    ts::Sprite Son;
    ts::Sprite Soff;
    ts::Sprite Mon;
    ts::Sprite Moff;
    ts::Sprite Von;
    ts::Sprite Voff;
    int32_t Language = 0;  // language of a fresh install: 0 English, 1 Chinese (Simplified)
    // The daily level's button, the days-in-a-row label and the mark shown once today's is won.
    ts::Ref<ts::Object> DailyBtn;
    ts::Ref<ts::Label> DailyStreakText;
    ts::Ref<ts::Object> DailyDoneMark;
    // Today's result, shown instead of playing the daily level again on the same day.
    ts::Ref<ts::Object> DailyResultCan;
    ts::Ref<ts::Label> DailyResultDateText;
    ts::Ref<ts::Label> DailyResultStreakText;
    ts::Ref<ts::Object> HelpCan;  // the how-to-play cards
    // The Chinese layout's own small settings panel: language, statistics and help.
    ts::Ref<ts::Object> ChinaSettingCan;

    void load() override;
    void start() override;
    void frame() override;

    // Creates every absent stored key with its default, then has the localization service
    // follow the display language.
    void SetDefultPrefs();
    // Brings the Glob flags and the toggle pictures in line with the stored settings.
    void DefaultSetMusicSoundVibrate();

    void PlayBtnClick();
    // Plays the level of the day in the level play scene, like any level; once it is won,
    // shows the day's result instead.
    void DailyBtnClick();
    void DailyResultOkBtnClick();
    // The streak label and the done mark, from the stored keys and today's date.
    void ShowDaily();
    // Titles and button groups for the display language; in Chinese, the toggles too.
    void layOut();
    void ChinaSettingBtnClick();
    void ChinaSettingCloseBtnClick();
    void HelpBtnClick();
    void HelpCloseBtnClick();
    void ExitBtnClick();
    void ExitYesBtnClick();
    void ExitNoBtnClick();
    void RateusBtnClick();
    void RatUsLaterBtnClick();
    void RateUsNothanksBtnclick();
    void RateusRateNowBtnClick();
    void SettingBtnClick();
    void ShopBtnClick();
    void NoInternetOkBtnClick();
    void SoundBtnClick();
    void MusicBtnClick();
    void VibrateBtnClick();

  private:
    ts::Task GetRequestPlus(std::string uri);
    ts::Task PrefetchLevelSelection();

    bool laidOutChinese_ = false;
};
