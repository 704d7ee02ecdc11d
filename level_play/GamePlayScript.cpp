/*
 * Takes a level from scene start through its frames: it checks the level data, has the board
 * built, confirms that enough differences can be tapped, and only then schedules the intro. A
 * failure on that path goes through abandonLevel(), which clears boardReady_ and loads level
 * selection. From then on boardReady_ decides whether a frame does anything, and the paused state
 * cuts a frame down to the header. The play flags are static and survive scene loads, so start()
 * has to set them again before a new level can rely on them.
 */
#include "level_play/GamePlayScript.h"

#include <algorithm>

#include "level_play/GameData.h"
#include "level_play/TapReach.h"
#include "platform/base/Random.h"
#include "platform/l10n/Localization.h"
#include "platform/log/Log.h"
#include "platform/resources/Resources.h"
#include "platform/scene/Image.h"
#include "state/DailyPuzzle.h"
#include "state/DisplayLanguage.h"
#include "state/Levels.h"
#include "state/SceneTable.h"
#include "state/Statistics.h"
#include "state/StoredKeys.h"

// The strings are the names under which the members are registered. start() schedules PlayBlurAnim
// by its string, so a rename has to change both places.
void GamePlayScript::describe(ts::Describe<GamePlayScript>& d) {
    using G = GamePlayScript;
    d.field("MainOriginalImg", &G::MainOriginalImg)
        .field("MainDifferentImg", &G::MainDifferentImg)
        .field("WinCan", &G::WinCan)
        .field("LoseCan", &G::LoseCan)
        .field("TopBlurObj", &G::TopBlurObj)
        .field("ShopCan", &G::ShopCan)
        .field("ShopNotInternet", &G::ShopNotInternet)
        .field("RateUsCan", &G::RateUsCan)
        .field("TopLvlText", &G::TopLvlText)
        .field("TopTipsText", &G::TopTipsText)
        .field("TopHeartObj", &G::TopHeartObj)
        .field("MainDotObj", &G::MainDotObj)
        .field("HeartRed", &G::HeartRed)
        .field("HeartWhite", &G::HeartWhite)
        .field("DotBlack", &G::DotBlack)
        .field("Dotwhite", &G::Dotwhite)
        .field("Showhinbutton", &G::Showhinbutton)
        .field("VideoHintCanForChina", &G::VideoHintCanForChina)
        .field("WinLvlText", &G::WinLvlText)
        .field("LoseLvlText", &G::LoseLvlText)
        .field("Plusbtn", &G::Plusbtn)
        .method("LoadAndSetMainImag", &G::LoadAndSetMainImag)
        .method("PlayBlurAnim", &G::PlayBlurAnim);
    // The other parts of the class register their own members, so a new button handler belongs in
    // the describe function of its part.
    describeHints(d);
    describeNavigation(d);
    describePause(d);
    describeDaily(d);
}

// Puts the static flags back to the initial values in their declarations. With ischeckshowad true
// again, the next start() draws a fresh advert count.
void GamePlayScript::resetStatics() {
    ishitsingle = false;
    isStop = false;
    showAdCount = 0;
    ischeckshowad = true;
    isnotanyclick = false;
    isShowHintZoom = false;
    isShowingMissed = false;
}

// The order matters: the board needs the level data, and canBeWon() needs the markers on the
// board. isStop stays true from here so that no tap is judged while the intro has yet to run.
void GamePlayScript::start() {
    Plusbtn->object().setActive(!DisplayLanguage::chinese());
    isnotanyclick = false;
    isStop = true;
    ishitsingle = false;
    isShowingMissed = false;
    if (!GameData::getInstance().init()) {
        abandonLevel("level " + std::to_string(levelNumber()) + " has no usable level data");
        return;
    }
    LoadAndSetMainImag();
    // Building the board can itself give the level up; boardReady_ is the only sign of that here,
    // as the call returns nothing.
    if (!boardReady_) return;
    if (!canBeWon()) {
        abandonLevel("level " + std::to_string(levelNumber()) + " can never be won");
        return;
    }
    // The list opens where the player is; the daily level is a detour from it.
    if (!playingDaily()) ts::Prefs::setInt(StoredKeys::kLastPlayed, levelNumber());
    // Drawn once per run, not per level: a new draw at every scene load would keep the count from
    // ever running down to 0.
    if (ischeckshowad) {
        showAdCount = ts::random().range(4, 6);
        ischeckshowad = false;
    }
    if (auto* overlay = TopBlurObj->get<ts::Image>())
        overlay->sprite = ts::resources().sprite(Levels::originalPicture(levelNumber()));
    invoke("PlayBlurAnim", 1.5);
}

// Runs in a fixed order: play time, missed differences, tap, header, zoom. The two early returns
// keep an abandoned level from touching its board and a paused one from advancing.
void GamePlayScript::frame() {
    if (!boardReady_) return;
    // Paused: no time is counted, no tap judged, the intro's zoom waits.
    if (paused_) {
        refreshHeader();
        return;
    }
    // Time played is time with a level under way, not time spent on its end panels.
    if (!levelEndRunning()) Statistics::addPlayTime(ts::Time::deltaTime());
    // Comes before the tap gate because a tap here means "close the answers": hideMissed() clears
    // ishitsingle, so the same tap is not judged as a find or a miss.
    if (isShowingMissed) missedFrame();
    if (tapGateOpen()) judgeTap();
    refreshHeader();
    if (iszoomoutstart) {
        zoomOutStep();
        ts::Time::requestFrame();  // the pictures shrink frame by frame
    }
}

int32_t GamePlayScript::levelNumber() const {
    return Levels::selectedNumber();
}

// The header is one phrase per language ("Level : 7", "第7关"): the number's place and the
// punctuation around it belong to the language, not to this code.
std::string GamePlayScript::levelText() const {
    // The daily level is headed by its date, so its level number never shows in the header or on
    // the panels that use this text.
    if (playingDaily()) return DailyPuzzle::headerText(DailyPuzzle::playingDate);
    const std::string number = std::to_string(levelNumber());
    std::string phrase = ts::localization().translate("LevelNumber");
    const size_t at = phrase.find("{0}");
    // A translation without the {0} placeholder falls back to the plain form, such as "Level : 7".
    if (at == std::string::npos) return ts::localization().translate("Level") + " : " + number;
    // The 3 is the length of "{0}"; the text on both sides of it stays as translated.
    return phrase.replace(at, 3, number);
}

// Works on the finished board, not on the level data: it asks tapreach about the markers under the
// original picture and counts those without a fault. With 7 differences of which 4 are tappable
// the answer is false, as a win needs kFindsToWin, 5.
bool GamePlayScript::canBeWon() const {
    const ts::Object& picture = *MainOriginalImg;
    const std::vector<tapreach::Reach> reaches =
        tapreach::reach(tapreach::shapesOf(picture), picture.childCount(), picture.size * 0.5f);
    const auto tappable =
        static_cast<int32_t>(std::count_if(reaches.begin(), reaches.end(), [](const auto& r) {
            return r.fault == tapreach::Fault::None;
        }));
    if (tappable >= kFindsToWin) return true;
    const std::string faults = tapreach::describeFaults(reaches);
    // The message gives both Levels::selected and the level number, because the level is looked up
    // by one and shown to the player by the other.
    ts::log::error("LevelInfo line " + std::to_string(Levels::selected) + " (level " +
                   std::to_string(levelNumber()) + ") can never be won: " +
                   std::to_string(tappable) + " of its " + std::to_string(reaches.size()) +
                   " differences can be found by a tap and a win needs " +
                   std::to_string(kFindsToWin) + (faults.empty() ? "" : " (" + faults + ")"));
    return false;
}

// Clearing boardReady_ first makes frame() return at once until the new scene takes over. It does
// not stop the caller, which has to return by itself.
void GamePlayScript::abandonLevel(const std::string& why) {
    boardReady_ = false;
    ts::log::error("GamePlayScript: " + why + "; back to level selection");
    ts::Scenes::load(SceneTable::kLevelSelection);
}
