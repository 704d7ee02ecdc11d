/*
 * Runs the settings panel: three toggles, sharing the game, a support mail and a statistics panel.
 * Each toggle is described by sound(), music() or vibrate(), which tie a stored key to its Glob
 * flag and pictures; start() syncs them and the button handlers flip them through the same
 * descriptions. Sharing runs as a task, while support builds a mailto link and opens it directly.
 * The statistics are optional, so their handlers check each reference before using it.
 */
#include "screens/SettingScript.h"

#include <cctype>
#include <cstdio>
#include <string_view>

#include "platform/device/Device.h"
#include "screens/HomeManagerScript.h"
#include "state/GameSettings.h"
#include "state/Glob.h"
#include "state/SoundManager.h"
#include "state/StoredKeys.h"
#include "state/ToastScript.h"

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
        .method("CloseBtnClick", &SettingScript::CloseBtnClick)
        // Optional, so that content folders made before the statistics panel still load.
        .optionalField("StatisticsCan", &SettingScript::StatisticsCan)
        .optionalField("StatWinsText", &SettingScript::StatWinsText)
        .optionalField("StatStarsText", &SettingScript::StatStarsText)
        .optionalField("StatMissesText", &SettingScript::StatMissesText)
        .optionalField("StatHintsText", &SettingScript::StatHintsText)
        .optionalField("StatBestStreakText", &SettingScript::StatBestStreakText)
        .optionalField("StatTimeText", &SettingScript::StatTimeText)
        .method("StatisticsBtnClick", &SettingScript::StatisticsBtnClick)
        .method("StatisticsCloseBtnClick", &SettingScript::StatisticsCloseBtnClick);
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
    // Read again each frame, so the button goes away even if the value turns 2 while the panel is
    // open; nothing here brings it back.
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

// The text is taken by value because the task suspends before using it: the coroutine keeps its
// own copy, where a reference could dangle.
ts::Task SettingScript::ShareSimpleText(std::string msg) {
    co_await ts::endOfFrame();
    // A share sheet speaks for itself; a copy to the clipboard would go unnoticed.
    if (ts::device().share(GameSettings::productName, msg) == ts::Shared::Clipboard)
        ToastScript::show("LinkCopied");
}

namespace {

// Percent-encodes every byte but the unreserved ones and those in `keep`, as mailto links
// require of each part (a space is %20 there, never "+").
std::string percentEncoded(std::string_view text, std::string_view keep = {}) {
    std::string out;
    for (const char ch : text) {
        // Plain char may be signed, and std::isalnum is undefined for negative values other than
        // EOF, so bytes above 0x7F need this cast first.
        const auto c = static_cast<unsigned char>(ch);
        // The range test keeps out accented letters that some locales count as alphanumeric; they
        // must be encoded.
        if (std::isalnum(c) != 0 && c < 0x80) {
            out += ch;
        } else if (std::string_view("-._~").find(ch) != std::string_view::npos ||
                   keep.find(ch) != std::string_view::npos) {
            out += ch;
        } else {
            // Room for the percent sign, two hex digits and the closing null. A byte never needs
            // more than two digits: "é" in UTF-8 is the bytes C3 A9 and becomes "%C3%A9".
            char hex[4];
            std::snprintf(hex, sizeof hex, "%%%02X", c);
            out += hex;
        }
    }
    return out;
}

}  // namespace

// A product name such as "My Game" gives "?subject=My%20Game&body=", with the body left empty for
// the player to write. Encoding the name also stops an "&" in it from ending the subject early.
std::string SettingScript::supportMailLink() {
    // "@" and "+" belong to an address; everything else that is not plain is encoded.
    return "mailto:" + percentEncoded(GameSettings::supportEmail, "@+") +
           "?subject=" + percentEncoded(GameSettings::productName) + "&body=";
}

void SettingScript::SupportBtnClick() {
    SoundManager::playClick();
    // When no program takes the link, the toast is handed the address itself, so the player can
    // still write by other means.
    if (!ts::device().openUrl(supportMailLink()))
        ToastScript::show("NoMailProgram", GameSettings::supportEmail);
}

void SettingScript::CloseBtnClick() {
    SoundManager::playClick();
    object().setActive(false);
}

// Hours are not padded and do not wrap into days; minutes and seconds take two digits. 3725 gives
// "1:02:05": 3725 / 3600 is 1, 62 % 60 is 2 and 3725 % 60 is 5. Negative input counts as zero.
std::string SettingScript::playTime(int32_t seconds) {
    if (seconds < 0) seconds = 0;
    char text[32];
    std::snprintf(text, sizeof text, "%d:%02d:%02d", seconds / 3600, seconds / 60 % 60,
                  seconds % 60);
    return text;
}

void SettingScript::StatisticsBtnClick() {
    SoundManager::playClick();
    if (!StatisticsCan) return;
    // Skips a label the content lacks, so a panel with only some of the six still opens.
    auto show = [](ts::Ref<ts::Label>& label, std::string text) {
        if (label) label->text = std::move(text);
    };
    auto count = [](std::string_view key) { return std::to_string(ts::Prefs::getInt(key)); };
    show(StatWinsText, count(StoredKeys::kStatWins));
    show(StatStarsText, count(StoredKeys::kStarCount));
    show(StatMissesText, count(StoredKeys::kStatMisses));
    show(StatHintsText, count(StoredKeys::kStatHints));
    show(StatBestStreakText, count(StoredKeys::kStatBestStreak));
    show(StatTimeText, playTime(ts::Prefs::getInt(StoredKeys::kStatPlaySeconds)));
    // Opened last, with its labels already filled. The numbers are read only at this press and
    // stay as they are until the button is pressed again.
    StatisticsCan->setActive(true);
}

void SettingScript::StatisticsCloseBtnClick() {
    SoundManager::playClick();
    if (StatisticsCan) StatisticsCan->setActive(false);
}
