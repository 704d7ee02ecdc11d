// The home screen: the level count and defaults on every load, the English and Chinese layouts
// with their toggles, the Delete key, the exit confirmation, the rate-us panel and the shop
// through the connectivity probe.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/audio/SoundChannel.h"
#include "platform/net/Reachability.h"
#include "platform/resources/SpriteData.h"
#include "platform/scene/Button.h"
#include "platform/scene/Image.h"
#include "platform/scene/Label.h"
#include "platform/testing/Harness.h"
#include "screens/GameControllers.h"
#include "screens/HomeManagerScript.h"
#include "state/GameSettings.h"
#include "state/Glob.h"
#include "state/SceneTable.h"
#include "state/SoundManager.h"
#include "tests/screens/AnsweringServer.h"

namespace {

// Runs the home screen in a harness and checks what a player would see and what is stored. A test
// puts keys into the store, loads the home scene, clicks objects by path, then reads back panels,
// sprites, sounds, flags and keys. Keys that the load should act on must be written before
// loadScene. The Glob flags, the probe address and the reachability override are static, so the
// tests set or restore them themselves. A scene's place in this list is its index, which is why
// level selection is expected at 2.
const std::vector<std::string> kHomeScenes = {"scenes/0_Splash.json", "scenes/1_HomeScreen.json",
                                              "scenes/2_LevelSelection.json",
                                              "scenes/3_GamePlayScene.json"};

// A fixture home scene: totalLevel 3, Language 1, toggles that show "ui/panel" until set.
class HomeTest : public ::testing::Test {
  protected:
    // The harness member is already built when this body runs; the controllers are registered
    // before a test loads its first scene.
    HomeTest() { registerGameControllers(); }
    // Both settings are static and would otherwise carry over into the next test.
    ~HomeTest() override {
        ts::Reachability::setForceUnreachable(false);
        GameSettings::probeUrl = savedProbeUrl_;
    }

    // Works only after the home scene is loaded, since the object found is dereferenced at once.
    HomeManagerScript& home() { return *h.find("Canvas/HomeManager")->get<HomeManagerScript>(); }
    bool shown(const std::string& path) { return h.find(path)->activeInHierarchy(); }
    std::string sprite(const std::string& path) {
        const ts::Sprite& s = h.find(path)->get<ts::Image>()->sprite;
        // An image without a sprite gives an empty path, so it fails as a mismatch instead of a
        // null access.
        return s ? s->path() : "";
    }
    ts::SoundChannel& as1() { return *SoundManager::instance->As1; }
    // A failed ASSERT returns from this helper only; the calling test goes on with its next line.
    void click(const std::string& path) { ASSERT_TRUE(h.clickPath(path)) << path; }

    ts::Harness h{ts::HarnessOptions{TS_FIXTURES_DIR "/screens", {}, kHomeScenes}};

  private:
    // Copied while the fixture is built, before a test body can change it, so the destructor has
    // the earlier address to put back.
    std::string savedProbeUrl_ = GameSettings::probeUrl;
};

// One stored state and the layout expected from it. In `settings` 1 means off; a key that is left
// out does not exist after the wipe and counts as on, so a Chinese row with only IsMusic at 1
// expects sound and vibration on.
struct LayoutCase {
    const char* what;
    int selectlang;  // -1: fresh install
    std::vector<std::pair<const char*, int>> settings;
    bool chinese;
    // Toggle pictures after the load; "ui/panel" is how the scene has them.
    const char* sound;
    const char* music;
    const char* vibrate;
};

// Each row wipes the store, writes its keys, loads the scene and compares. Only the Chinese layout
// brings flags and pictures in line with the keys; the English row expects both untouched although
// two of its keys say off.
TEST_F(HomeTest, LoadLaysOutTheStoredLanguage) {
    const LayoutCase cases[] = {
        {"fresh install, Language 1", -1, {}, true, "ui/sound_on", "ui/music_on", "ui/vibrate_on"},
        {"English", 0, {{"IsSound", 1}, {"IsMusic", 1}}, false, "ui/panel", "ui/panel", "ui/panel"},
        {"Chinese, two settings off",
         1,
         {{"IsSound", 1}, {"IsVibrate", 1}},
         true,
         "ui/sound_off",
         "ui/music_on",
         "ui/vibrate_off"},
        {"any value but 0",
         7,
         {{"IsMusic", 1}},
         true,
         "ui/sound_on",
         "ui/music_off",
         "ui/vibrate_on"},
    };
    for (const LayoutCase& c : cases) {
        SCOPED_TRACE(c.what);
        // Without the wipe, the TipsCount and Selectlang stored by one row's load would still be
        // there for the next.
        ts::Prefs::deleteAll();
        // With -1 the key stays absent, and the load is expected to store the scene's Language, 1.
        if (c.selectlang >= 0) ts::Prefs::setInt("Selectlang", c.selectlang);
        for (auto [key, value] : c.settings) ts::Prefs::setInt(key, value);
        // Out of line with every key, so the test sees whether the load synchronised them.
        Glob::isSound = Glob::isMusic = Glob::isVibrate = false;
        // Zeroed so that the 3 expected below can only come from this load.
        Glob::TotalLevel = 0;
        h.loadScene(SceneTable::kHome);

        EXPECT_EQ(Glob::TotalLevel, 3);
        EXPECT_EQ(ts::Prefs::getInt("TipsCount"), 5);
        EXPECT_EQ(ts::Prefs::getInt("Selectlang"), c.selectlang >= 0 ? c.selectlang : 1);
        EXPECT_EQ(shown("Canvas/TitleChina"), c.chinese);
        EXPECT_EQ(shown("Canvas/ChinaButton"), c.chinese);
        EXPECT_EQ(shown("Canvas/TitleDefault"), !c.chinese);
        EXPECT_EQ(shown("Canvas/EnglishButton"), !c.chinese);
        EXPECT_EQ(sprite("Canvas/ChinaButton/SoundBtn"), c.sound);
        EXPECT_EQ(sprite("Canvas/ChinaButton/MusicBtn"), c.music);
        EXPECT_EQ(sprite("Canvas/ChinaButton/VibrateBtn"), c.vibrate);
        // The expected picture doubles as the expected flag: "ui/sound_on" goes with true,
        // "ui/sound_off" with false.
        if (c.chinese) {
            EXPECT_EQ(Glob::isSound, std::string(c.sound) == "ui/sound_on");
            EXPECT_EQ(Glob::isMusic, std::string(c.music) == "ui/music_on");
            EXPECT_EQ(Glob::isVibrate, std::string(c.vibrate) == "ui/vibrate_on");
        } else {
            EXPECT_FALSE(Glob::isSound || Glob::isMusic || Glob::isVibrate);
        }
    }
}

// One toggle under ChinaButton with its key, its flag and its two pictures. Flag and key run
// opposite ways: on is true in the flag and 0 in the key.
struct ToggleCase {
    const char* button;
    const char* key;
    bool* flag;
    const char* on;
    const char* off;
};

TEST_F(HomeTest, ToggleTwiceReturnsKeyAndPictureWhereTheyWere) {
    h.loadScene(SceneTable::kHome);  // fresh install: Chinese layout, everything on
    for (ToggleCase c :
         {ToggleCase{"SoundBtn", "IsSound", &Glob::isSound, "ui/sound_on", "ui/sound_off"},
          ToggleCase{"MusicBtn", "IsMusic", &Glob::isMusic, "ui/music_on", "ui/music_off"},
          ToggleCase{"VibrateBtn", "IsVibrate", &Glob::isVibrate, "ui/vibrate_on",
                     "ui/vibrate_off"}}) {
        SCOPED_TRACE(c.button);
        const std::string path = std::string("Canvas/ChinaButton/") + c.button;
        // The first click goes from on to off, leaving the flag false, the key 1 and the off
        // picture; the second brings back true, 0 and the on picture.
        for (bool onAfter : {false, true}) {
            const int plays = as1().playCount();
            click(path);
            // One more play is expected after both clicks, so the click is heard even when the
            // sound toggle has just gone off.
            EXPECT_EQ(as1().playCount(), plays + 1);
            EXPECT_EQ(as1().lastPlayed(), "sounds/click");
            EXPECT_EQ(*c.flag, onAfter);
            EXPECT_EQ(ts::Prefs::getInt(c.key), onAfter ? 0 : 1);
            EXPECT_EQ(sprite(path), onAfter ? c.on : c.off);
        }
    }
}

// The flag is inverted as it stands, whatever the key says (English: never synchronised).
TEST_F(HomeTest, ToggleInvertsTheFlagNotTheKey) {
    ts::Prefs::setInt("Selectlang", 0);
    ts::Prefs::setInt("IsSound", 1);
    h.loadScene(SceneTable::kHome);
    // The key says off but the flag is still true, which is the disagreement this test needs
    // before it presses the toggle.
    ASSERT_TRUE(Glob::isSound);
    // Called directly, because the toggle sits under ChinaButton, which the English layout hides.
    home().SoundBtnClick();
    EXPECT_FALSE(Glob::isSound);
    // True became false, and off is stored as 1, the value already there. Inverting the key would
    // have given 0.
    EXPECT_EQ(ts::Prefs::getInt("IsSound"), 1);
    EXPECT_EQ(sprite("Canvas/ChinaButton/SoundBtn"), "ui/sound_off");
}

TEST_F(HomeTest, DeleteHeldClearsTheStoreInEveryFrameUntilTheNextHomeLoad) {
    h.loadScene(SceneTable::kHome);
    h.input().setKey(ts::Input::kDeleteKey, true);
    for (int frame = 0; frame < 3; ++frame) {
        // Written again before each step, so its absence afterwards shows a clearing in that very
        // frame and not one left from the first.
        ts::Prefs::setInt("TipsCount", 9);
        h.step();
        EXPECT_FALSE(ts::Prefs::hasKey("TipsCount")) << frame;
        EXPECT_FALSE(ts::Prefs::hasKey("Selectlang")) << frame;
    }
    h.input().setKey(ts::Input::kDeleteKey, false);
    h.step();
    // With the key released for a whole frame, a new value must survive the next step.
    ts::Prefs::setInt("StarCount", 4);
    h.step();
    EXPECT_EQ(ts::Prefs::getInt("StarCount"), 4);
    // The default of 5 comes back with a home load, not with the release of the key.
    EXPECT_FALSE(ts::Prefs::hasKey("TipsCount"));

    click("Canvas/PlayBtn");
    h.step();
    ASSERT_EQ(ts::Scenes::currentIndex(), 2);
    // With TipsCount gone from the store, the header shows it as 0.
    EXPECT_EQ(h.find("Canvas/Header/TopTipsText")->get<ts::Label>()->text, "0");
    h.loadScene(SceneTable::kHome);
    EXPECT_EQ(ts::Prefs::getInt("TipsCount"), 5);
}

TEST_F(HomeTest, ButtonsOpenTheirPanelsAndLevelSelection) {
    ts::Prefs::setInt("Selectlang", 0);
    h.loadScene(SceneTable::kHome);
    click("Canvas/EnglishButton/SettingBtn");
    EXPECT_TRUE(shown("Canvas/SettingCan"));
    EXPECT_EQ(as1().lastPlayed(), "sounds/click");
    h.find("Canvas/SettingCan")->setActive(false);

    click("Canvas/ExitBtn");
    EXPECT_TRUE(shown("Canvas/ExitCan"));
    click("Canvas/ExitCan/NoBtn");
    EXPECT_FALSE(shown("Canvas/ExitCan"));
    // Answering no must only close the panel; the same flag turns true after yes below.
    EXPECT_FALSE(h.engine().quitRequested());
    click("Canvas/ExitBtn");
    const int plays = as1().playCount();
    click("Canvas/ExitCan/YesBtn");
    EXPECT_EQ(as1().playCount(), plays + 1);
    EXPECT_TRUE(h.engine().quitRequested());

    h.find("Canvas/ExitCan")->setActive(false);  // the quit in a test leaves it up
    click("Canvas/PlayBtn");
    h.step();
    EXPECT_EQ(ts::Scenes::currentIndex(), 2);
}

// The stored 33 is an arbitrary marker: it must still be there after each of the three answers.
TEST_F(HomeTest, RateUsPanelClosesByEveryAnswerAndNeverWritesTheKey) {
    ts::Prefs::setInt("Selectlang", 0);
    ts::Prefs::setInt("RateUs", 33);
    h.loadScene(SceneTable::kHome);
    for (const char* answer : {"LaterBtn", "NoThanksBtn", "RateNowBtn"}) {
        SCOPED_TRACE(answer);
        // Emptied for each answer, so the comparison below covers exactly what this one caused: a
        // single openUrl for RateNowBtn, nothing for the other two.
        h.engine().services().device().calls.clear();
        click("Canvas/EnglishButton/RateBtn");
        ASSERT_TRUE(shown("Canvas/RateUsCan"));
        click(std::string("Canvas/RateUsCan/") + answer);
        EXPECT_FALSE(shown("Canvas/RateUsCan"));
        EXPECT_EQ(as1().lastPlayed(), "sounds/click");
        EXPECT_EQ(ts::Prefs::getInt("RateUs"), 33);
        const bool rateNow = std::string(answer) == "RateNowBtn";
        EXPECT_EQ(h.engine().services().device().calls,
                  rateNow ? std::vector<std::string>{"openUrl " + HomeManagerScript::GameUrl}
                          : std::vector<std::string>{});
    }
}

// The flag at "not reachable" answers at once; otherwise the probe decides, with the button
// off while it waits.
TEST_F(HomeTest, ShopOpensThroughTheProbe) {
    struct Case {
        const char* what;
        bool flagReachable;
        int status;  // 0: nothing listens
        const char* panel;
    };
    // With the flag down the server would answer 200, so the no-internet panel can only come from
    // the flag. The 404 row shows that any answer counts as a connection, whatever its status;
    // only the refused request does not.
    for (const Case& c : {Case{"flag down", false, 200, "Canvas/NoInternetCan"},
                          Case{"404 answer", true, 404, "Canvas/ShopCan"},
                          Case{"refused", true, 0, "Canvas/NoInternetCan"}}) {
        SCOPED_TRACE(c.what);
        // Declared in the loop body, so the server lives until this row has had its answer and is
        // stopped before the next.
        std::unique_ptr<screens_test::AnsweringServer> server;
        if (c.status != 0) {
            server = std::make_unique<screens_test::AnsweringServer>(c.status, "x");
            GameSettings::probeUrl = server->url("/p");
        } else {
            GameSettings::probeUrl =
                "http://127.0.0.1:" + std::to_string(screens_test::AnsweringServer::closedPort()) +
                "/p";
        }
        ts::Reachability::setForceUnreachable(!c.flagReachable);
        ts::Prefs::setInt("Selectlang", 0);
        h.loadScene(SceneTable::kHome);
        // Taken after the load, since the button belongs to the scene just loaded.
        ts::Button& shop = *home().Shopbtn;
        ts::log::LogCapture cap;
        click("Canvas/EnglishButton/ShopBtn");
        EXPECT_EQ(as1().lastPlayed(), "sounds/click");
        if (c.flagReachable) {
            EXPECT_FALSE(shop.interactable);
            // The button coming back on is the sign that the probe is over; the panels are looked
            // at only after that.
            ASSERT_TRUE(screens_test::stepUntil(h, [&] { return shop.interactable; }));
        }
        EXPECT_TRUE(shop.interactable);
        // Both panels are checked, so a row fails if the wrong one opens as well as the right one.
        for (const char* p : {"Canvas/ShopCan", "Canvas/NoInternetCan"})
            EXPECT_EQ(shown(p), std::string(p) == c.panel) << p;
        // This probe writes no log lines.
        EXPECT_EQ(screens_test::linesContaining(cap, "Received: ") +
                      screens_test::linesContaining(cap, ": Error: "),
                  0u);
        if (std::string(c.panel) == "Canvas/NoInternetCan") {
            click("Canvas/NoInternetCan/OkBtn");
            EXPECT_FALSE(shown("Canvas/NoInternetCan"));
        }
    }
}

}  // namespace
