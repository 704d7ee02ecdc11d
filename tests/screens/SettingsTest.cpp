// The settings panel on a fixture home scene: toggles brought in line with the stored keys when
// the panel first shows, each toggle keeping flag, sprite and key together, the hidden button,
// sharing at the end of the frame and the support mail link.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/resources/SpriteData.h"
#include "platform/scene/Button.h"
#include "platform/scene/Image.h"
#include "platform/testing/Harness.h"
#include "screens/GameControllers.h"
#include "screens/HomeManagerScript.h"
#include "state/GameSettings.h"
#include "state/Glob.h"
#include "state/SceneTable.h"
#include "state/SoundManager.h"
#include "tests/screens/FixtureScenes.h"

namespace {

const std::string kPanel = "Canvas/SettingCan";

struct Row {
    const char* name;
    const char* key;
    bool* flag;
    const char* button;  // below the panel; its image is the toggle's image
    const char* onSprite;
    const char* offSprite;
};
const Row kRows[] = {
    {"sound", "IsSound", &Glob::isSound, "SoundBtn", "ui/sound_on", "ui/sound_off"},
    {"music", "IsMusic", &Glob::isMusic, "MusicBtn", "ui/music_on", "ui/music_off"},
    {"vibrate", "IsVibrate", &Glob::isVibrate, "VibrateBtn", "ui/vibrate_on", "ui/vibrate_off"},
};

class SettingsTest : public ::testing::Test {
  protected:
    SettingsTest() { registerGameControllers(); }
    ~SettingsTest() override {
        GameSettings::productName = savedProduct_;
        GameSettings::supportEmail = savedEmail_;
    }

    // Loads the home stub, lets `before` set stored keys, then shows the panel for one frame.
    void openPanel(const std::function<void()>& before = {}) {
        h.reset();
        h = std::make_unique<ts::Harness>(
            ts::HarnessOptions{TS_FIXTURES_DIR "/screens", {}, kScenes});
        h->loadScene(SceneTable::kHome);
        if (before) before();
        h->find(kPanel)->setActive(true);
        h->step();
    }
    std::string sprite(const Row& r) {
        const auto& s = h->find(kPanel + "/" + r.button)->get<ts::Image>()->sprite;
        return s != nullptr ? s->path() : "(none)";
    }
    void press(const Row& r) { ASSERT_TRUE(h->clickPath(kPanel + "/" + r.button)); }
    int clicks() { return SoundManager::instance->As1->playCount(); }
    const std::vector<std::string>& deviceCalls() { return ts::device().calls; }

    std::unique_ptr<ts::Harness> h;

  private:
    std::string savedProduct_ = GameSettings::productName;
    std::string savedEmail_ = GameSettings::supportEmail;
};

TEST_F(SettingsTest, ShowingThePanelSyncsFlagsAndSpritesWithTheKeys) {
    struct Case {
        int sound, music, vibrate;
    };
    // Any value but 0 reads as off.
    for (Case c : {Case{0, 0, 0}, Case{5, 0, 1}, Case{0, -1, 0}}) {
        const int values[] = {c.sound, c.music, c.vibrate};
        SCOPED_TRACE(testing::Message() << c.sound << " " << c.music << " " << c.vibrate);
        openPanel([&] {
            for (int i = 0; i < 3; ++i) ts::Prefs::setInt(kRows[i].key, values[i]);
            // Until the panel shows, the flags keep their start value whatever the keys say.
            for (const Row& r : kRows) EXPECT_TRUE(*r.flag) << r.name;
        });
        for (int i = 0; i < 3; ++i) {
            const Row& r = kRows[i];
            const bool on = values[i] == 0;
            EXPECT_EQ(*r.flag, on) << r.name;
            EXPECT_EQ(sprite(r), on ? r.onSprite : r.offSprite) << r.name;
            EXPECT_EQ(ts::Prefs::getInt(r.key), values[i]) << r.name;  // syncing writes nothing
        }
    }
}

TEST_F(SettingsTest, EachToggleKeepsFlagSpriteAndKeyTogether) {
    for (const Row& r : kRows) {
        SCOPED_TRACE(r.name);
        openPanel([&] { ts::Prefs::setInt(r.key, 5); });
        const int before = clicks();
        press(r);  // from off (a stray 5) to on
        EXPECT_TRUE(*r.flag);
        EXPECT_EQ(sprite(r), r.onSprite);
        EXPECT_EQ(ts::Prefs::getInt(r.key), 0);
        press(r);
        EXPECT_FALSE(*r.flag);
        EXPECT_EQ(sprite(r), r.offSprite);
        EXPECT_EQ(ts::Prefs::getInt(r.key), 1);
        press(r);
        EXPECT_TRUE(*r.flag);
        EXPECT_EQ(ts::Prefs::getInt(r.key), 0);
        EXPECT_EQ(clicks(), before + 3);
        // The other rows are untouched.
        for (const Row& other : kRows)
            if (&other != &r) {
                EXPECT_TRUE(*other.flag) << other.name;
                EXPECT_EQ(ts::Prefs::getInt(other.key), 0) << other.name;
            }
    }
}

TEST_F(SettingsTest, PlayGameLogTwoHidesTheButton) {
    for (int value : {0, 1, 2, 3, -2}) {
        SCOPED_TRACE(value);
        openPanel([&] { ts::Prefs::setInt("PlayGameLog", value); });
        EXPECT_EQ(h->find(kPanel + "/PlayGoogleBtn")->activeSelf(), value != 2);
    }
    openPanel();
    ts::Prefs::setInt("PlayGameLog", 2);
    h->step();
    EXPECT_FALSE(h->find(kPanel + "/PlayGoogleBtn")->activeSelf());
}

TEST_F(SettingsTest, ShareOpensTheSheetAtTheEndOfTheFrameWithProductAndStorePage) {
    GameSettings::productName = "Twin Sight: Spot & Find";
    openPanel();
    const int before = clicks();
    // Pressed between frames, the share waits for the end of the next frame: after its render.
    h->find(kPanel + "/ShareBtn")->get<ts::Button>()->click();
    EXPECT_EQ(clicks(), before + 1);
    size_t callsAtRender = 99;
    h->engine().afterRender = [&] { callsAtRender = deviceCalls().size(); };
    const size_t callsBefore = deviceCalls().size();
    h->step();
    h->engine().afterRender = nullptr;
    EXPECT_EQ(callsAtRender, callsBefore);
    ASSERT_EQ(deviceCalls().size(), callsBefore + 1);
    EXPECT_EQ(deviceCalls().back(),
              "share Twin Sight: Spot & Find | " + HomeManagerScript::GameUrl);
}

// Each part of the link is percent-encoded, so that a space, "&" or "?" in a setting cannot
// end it early or add a field.
TEST_F(SettingsTest, SupportOpensTheMailLinkWithEachPartEncoded) {
    struct Case {
        std::string product;
        std::string email;
        std::string link;
    };
    const std::vector<Case> cases = {
        {"Twin Sight? 2&3", "help@twinsight.example",
         "mailto:help@twinsight.example?subject=Twin%20Sight%3F%202%263&body="},
        {"Plain", "a b&c=d?@x.example", "mailto:a%20b%26c%3Dd%3F@x.example?subject=Plain&body="},
        {"50% #1", "first.last+games@x.example",
         "mailto:first.last+games@x.example?subject=50%25%20%231&body="},
        {"找不同", "h@x.example", "mailto:h@x.example?subject=%E6%89%BE%E4%B8%8D%E5%90%8C&body="},
    };
    openPanel();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.product);
        GameSettings::productName = c.product;
        GameSettings::supportEmail = c.email;
        ASSERT_TRUE(h->clickPath(kPanel + "/SupportBtn"));
        ASSERT_FALSE(deviceCalls().empty());
        EXPECT_EQ(deviceCalls().back(), "openUrl " + c.link);
    }
}

TEST_F(SettingsTest, CloseHidesThePanelWithAClick) {
    openPanel();
    const int before = clicks();
    ASSERT_TRUE(h->clickPath(kPanel + "/CloseBtn"));
    EXPECT_FALSE(h->find(kPanel)->activeSelf());
    EXPECT_EQ(clicks(), before + 1);
}

}  // namespace
