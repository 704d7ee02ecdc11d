#include "screens/HomeManagerScript.h"

#include <algorithm>
#include <string>
#include <string_view>

#include "platform/device/Device.h"
#include "platform/input/Input.h"
#include "platform/log/Log.h"
#include "platform/resources/Resources.h"
#include "screens/LevelSelectionManager.h"
#include "services/ConnectivityProbe.h"
#include "state/DailyPuzzle.h"
#include "state/DisplayLanguage.h"
#include "state/GameSettings.h"
#include "state/Glob.h"
#include "state/Levels.h"
#include "state/SceneTable.h"
#include "state/SettingToggle.h"
#include "state/SoundManager.h"
#include "state/StoredKeys.h"
#include "state/ToastScript.h"

void HomeManagerScript::describe(ts::Describe<HomeManagerScript>& d) {
    using H = HomeManagerScript;
    d.field("ExitCan", &H::ExitCan)
        .field("SettingCan", &H::SettingCan)
        .field("ShopCan", &H::ShopCan)
        .field("NoInternetCan", &H::NoInternetCan)
        .field("RateUsCan", &H::RateUsCan)
        .field("EnglishButton", &H::EnglishButton)
        .field("ChinaButton", &H::ChinaButton)
        .field("TitleDefault", &H::TitleDefault)
        .field("TitleChina", &H::TitleChina)
        .field("totalLevel", &H::totalLevel)
        .field("Shopbtn", &H::Shopbtn)
        .field("SoundImg", &H::SoundImg)
        .field("MusicImg", &H::MusicImg)
        .field("VibrateImg", &H::VibrateImg)
        .field("Son", &H::Son)
        .field("Soff", &H::Soff)
        .field("Mon", &H::Mon)
        .field("Moff", &H::Moff)
        .field("Von", &H::Von)
        .field("Voff", &H::Voff)
        .field("Language", &H::Language)
        // Optional, so that content folders made before the daily level still load.
        .optionalField("DailyBtn", &H::DailyBtn)
        .optionalField("DailyStreakText", &H::DailyStreakText)
        .optionalField("DailyDoneMark", &H::DailyDoneMark)
        .optionalField("HelpCan", &H::HelpCan)
        .optionalField("DailyResultCan", &H::DailyResultCan)
        .optionalField("DailyResultDateText", &H::DailyResultDateText)
        .optionalField("DailyResultStreakText", &H::DailyResultStreakText)
        .method("DailyResultOkBtnClick", &H::DailyResultOkBtnClick)
        .optionalField("ChinaSettingCan", &H::ChinaSettingCan)
        .method("ChinaSettingBtnClick", &H::ChinaSettingBtnClick)
        .method("ChinaSettingCloseBtnClick", &H::ChinaSettingCloseBtnClick)
        .method("HelpBtnClick", &H::HelpBtnClick)
        .method("HelpCloseBtnClick", &H::HelpCloseBtnClick)
        .method("DailyBtnClick", &H::DailyBtnClick)
        .method("ShowDaily", &H::ShowDaily)
        .method("SetDefultPrefs", &H::SetDefultPrefs)
        .method("DefaultSetMusicSoundVibrate", &H::DefaultSetMusicSoundVibrate)
        .method("PlayBtnClick", &H::PlayBtnClick)
        .method("ExitBtnClick", &H::ExitBtnClick)
        .method("ExitYesBtnClick", &H::ExitYesBtnClick)
        .method("ExitNoBtnClick", &H::ExitNoBtnClick)
        .method("RateusBtnClick", &H::RateusBtnClick)
        .method("RatUsLaterBtnClick", &H::RatUsLaterBtnClick)
        .method("RateUsNothanksBtnclick", &H::RateUsNothanksBtnclick)
        .method("RateusRateNowBtnClick", &H::RateusRateNowBtnClick)
        .method("SettingBtnClick", &H::SettingBtnClick)
        .method("ShopBtnClick", &H::ShopBtnClick)
        .method("NoInternetOkBtnClick", &H::NoInternetOkBtnClick)
        .method("SoundBtnClick", &H::SoundBtnClick)
        .method("MusicBtnClick", &H::MusicBtnClick)
        .method("VibrateBtnClick", &H::VibrateBtnClick);
}

namespace {

constexpr int32_t kMostLevels = 100000;

// The lines of the level list, a line feed after the last one not counting; -1 when absent.
int32_t levelLines() {
    const auto text = ts::resources().text("LevelInfo");
    if (!text) return -1;
    size_t lines = static_cast<size_t>(std::count(text->begin(), text->end(), '\n'));
    if (!text->empty() && text->back() != '\n') ++lines;
    return static_cast<int32_t>(std::min<size_t>(lines, kMostLevels));
}

// The scene's level count, within what there is to play: every level is a button and a
// picture, so a wrong count must not build millions of them. Said once per value.
int32_t boundedLevelCount(int32_t configured) {
    static int32_t reported = 0;
    const int32_t lines = levelLines();
    const int32_t most = lines < 0 ? kMostLevels : lines;
    const int32_t count = std::clamp(configured, 0, most);
    if (count != configured && configured != reported) {
        reported = configured;
        ts::log::warning("HomeManagerScript: totalLevel " + std::to_string(configured) +
                         " is out of range; " + std::to_string(count) + " levels are shown (" +
                         (lines < 0 ? std::string("at most ") + std::to_string(kMostLevels)
                                    : std::to_string(lines) + " lines in LevelInfo") +
                         ")");
    }
    return count;
}

}  // namespace

void HomeManagerScript::load() {
    Glob::TotalLevel = boundedLevelCount(totalLevel);
    SetDefultPrefs();
    layOut();
    // Back home, whatever level follows is no longer the day's own.
    DailyPuzzle::playingDate = 0;
    ShowDaily();
}

void HomeManagerScript::start() {
    startTask(PrefetchLevelSelection(), "PrefetchLevelSelection");
}

// Level selection is where the home screen leads most: its art decodes while the player looks
// at this screen (at low priority, after this screen's first frames), so that the list's first
// frame only draws.
ts::Task HomeManagerScript::PrefetchLevelSelection() {
    co_await ts::nextFrame();
    co_await ts::endOfFrame();
    LevelSelectionManager::prefetchArt();
}

void HomeManagerScript::layOut() {
    const bool chinese = DisplayLanguage::chinese();
    laidOutChinese_ = chinese;
    TitleDefault->setActive(!chinese);
    TitleChina->setActive(chinese);
    ChinaButton->setActive(chinese);
    EnglishButton->setActive(!chinese);
    // The English layout leaves toggles and flags to the settings panel's start step.
    if (chinese) DefaultSetMusicSoundVibrate();
}

// A key held on a desktop for wiping the progress while testing; phones have no such key.
// A language picked in a panel lays the screen out again in the frame it was picked.
void HomeManagerScript::frame() {
    if (ts::input().key(ts::Input::kDeleteKey)) ts::Prefs::deleteAll();
    if (DisplayLanguage::chinese() != laidOutChinese_) layOut();
}

void HomeManagerScript::SetDefultPrefs() {
    if (!ts::Prefs::hasKey(StoredKeys::kSelectlang)) {
        ts::Prefs::setDefault(StoredKeys::kSelectlang, GameSettings::firstRunLanguage >= 0
                                                           ? GameSettings::firstRunLanguage
                                                           : Language);
    }
    // The stored key is the language's only store: the localization service follows it on
    // every load, not just the first run's.
    DisplayLanguage::apply();
    for (const auto& d : StoredKeys::kDefaults) ts::Prefs::setDefault(d.key, d.value);
    StoredKeys::repairStarCount();
}

void HomeManagerScript::DefaultSetMusicSoundVibrate() {
    SettingToggle{StoredKeys::kIsSound, Glob::isSound, *SoundImg, Son, Soff}.sync();
    SettingToggle{StoredKeys::kIsMusic, Glob::isMusic, *MusicImg, Mon, Moff}.sync();
    SettingToggle{StoredKeys::kIsVibrate, Glob::isVibrate, *VibrateImg, Von, Voff}.sync();
}

void HomeManagerScript::PlayBtnClick() {
    SoundManager::playClick();
    ts::Scenes::load(SceneTable::kLevelSelection);
}

void HomeManagerScript::DailyBtnClick() {
    SoundManager::playClick();
    const int32_t date = DailyPuzzle::today();
    if (DailyPuzzle::doneOn(date) && DailyResultCan) {
        if (DailyResultDateText) DailyResultDateText->text = DailyPuzzle::headerText(date);
        if (DailyResultStreakText)
            DailyResultStreakText->text = DailyPuzzle::streakText(DailyPuzzle::streakOn(date));
        DailyResultCan->setActive(true);
        return;
    }
    Levels::selected = DailyPuzzle::levelOf(date, Glob::TotalLevel);
    DailyPuzzle::start(date, Levels::selected);
    ts::log::info("daily: " + std::to_string(date) + " plays level " +
                  std::to_string(Levels::selectedNumber()));
    ts::Scenes::load(SceneTable::kGamePlay);
}

void HomeManagerScript::ShowDaily() {
    const int32_t date = DailyPuzzle::today();
    // A streak whose last win is older than yesterday is over: it shows 0 until the next win.
    if (DailyStreakText) DailyStreakText->text = std::to_string(DailyPuzzle::streakOn(date));
    if (DailyDoneMark) DailyDoneMark->setActive(DailyPuzzle::doneOn(date));
}

void HomeManagerScript::DailyResultOkBtnClick() {
    SoundManager::playClick();
    if (DailyResultCan) DailyResultCan->setActive(false);
}

void HomeManagerScript::HelpBtnClick() {
    SoundManager::playClick();
    if (HelpCan) HelpCan->setActive(true);
}

void HomeManagerScript::HelpCloseBtnClick() {
    SoundManager::playClick();
    if (HelpCan) HelpCan->setActive(false);
}

void HomeManagerScript::ChinaSettingBtnClick() {
    SoundManager::playClick();
    if (ChinaSettingCan) ChinaSettingCan->setActive(true);
}

void HomeManagerScript::ChinaSettingCloseBtnClick() {
    SoundManager::playClick();
    if (ChinaSettingCan) ChinaSettingCan->setActive(false);
}

void HomeManagerScript::ExitBtnClick() {
    SoundManager::playClick();
    ExitCan->setActive(true);
}

void HomeManagerScript::ExitYesBtnClick() {
    SoundManager::playClick();
    ts::Scenes::quit();
}

void HomeManagerScript::ExitNoBtnClick() {
    SoundManager::playClick();
    ExitCan->setActive(false);
}

void HomeManagerScript::SettingBtnClick() {
    SoundManager::playClick();
    SettingCan->setActive(true);
}

// The home panel never writes "RateUs": that key belongs to the prompt at the end of a level.
void HomeManagerScript::RateusBtnClick() {
    SoundManager::playClick();
    RateUsCan->setActive(true);
}

void HomeManagerScript::RatUsLaterBtnClick() {
    SoundManager::playClick();
    RateUsCan->setActive(false);
}

void HomeManagerScript::RateUsNothanksBtnclick() {
    SoundManager::playClick();
    RateUsCan->setActive(false);
}

void HomeManagerScript::RateusRateNowBtnClick() {
    SoundManager::playClick();
    if (!ts::device().openUrl(GameUrl)) ToastScript::show("NoBrowser", GameUrl);
    RateUsCan->setActive(false);
}

void HomeManagerScript::ShopBtnClick() {
    SoundManager::playClick();
    if (ConnectivityProbe::trigger(Shopbtn, NoInternetCan))
        startTask(GetRequestPlus(GameSettings::probeUrl), "GetRequestPlus");
}

ts::Task HomeManagerScript::GetRequestPlus(std::string uri) {
    return ConnectivityProbe::request(std::move(uri), Shopbtn, NoInternetCan,
                                      ConnectivityProbe::Logging::Off,
                                      [this] { ShopCan->setActive(true); });
}

void HomeManagerScript::NoInternetOkBtnClick() {
    SoundManager::playClick();
    NoInternetCan->setActive(false);
}

void HomeManagerScript::SoundBtnClick() {
    SettingToggle{StoredKeys::kIsSound, Glob::isSound, *SoundImg, Son, Soff}.flip();
}

void HomeManagerScript::MusicBtnClick() {
    SettingToggle{StoredKeys::kIsMusic, Glob::isMusic, *MusicImg, Mon, Moff}.flip();
}

void HomeManagerScript::VibrateBtnClick() {
    SettingToggle{StoredKeys::kIsVibrate, Glob::isVibrate, *VibrateImg, Von, Voff}.flip();
}
