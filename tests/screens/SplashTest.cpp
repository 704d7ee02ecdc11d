// The splash screen: its own opening sound whatever the stored settings say, and the move to
// the home screen 4.5 seconds after its start, whatever is touched meanwhile.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/audio/SoundChannel.h"
#include "platform/input/Input.h"
#include "platform/log/Log.h"
#include "platform/testing/Harness.h"
#include "screens/GameControllers.h"
#include "state/SceneTable.h"
#include "state/SoundManager.h"

namespace {

TEST(SplashTest, HomeLoadsFourAndAHalfSecondsAfterTheStartWhateverIsTouched) {
    registerGameControllers();
    struct Case {
        const char* what;
        std::function<void(ts::Harness&)> meanwhile;  // once a frame
    };
    const std::vector<Case> cases = {
        {"nothing", [](ts::Harness&) {}},
        {"taps all over",
         [](ts::Harness& h) {
             if (h.engine().frameCount() % 7 == 0) {
                 const ts::Vec2 at = h.layoutToScreen({0, -300});
                 h.input().down(0, at, 1);
                 h.input().up(0, at);
             }
         }},
        {"a finger held down",
         [](ts::Harness& h) {
             if (h.engine().frameCount() == 2) h.input().down(0, h.layoutToScreen({0, 0}), 1);
         }},
        {"the Delete key held",
         [](ts::Harness& h) { h.input().setKey(ts::Input::kDeleteKey, true); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ts::Harness h(
            {TS_FIXTURES_DIR "/services", {}, {"scenes/splash.json", "scenes/other.json"}});
        h.loadScene(SceneTable::kSplash);
        const double started = h.engine().time();
        double loadedAt = -1;
        while (h.engine().time() < started + 6.0) {
            c.meanwhile(h);
            h.step();
            if (h.engine().scene().index == SceneTable::kHome && loadedAt < 0)
                loadedAt = h.engine().time();
        }
        ASSERT_GE(loadedAt, 0) << "the home screen never loaded";
        // The wait ends in the first frame at or after 4.5 s; the load follows in the next.
        EXPECT_GE(loadedAt - started, 4.5);
        EXPECT_LE(loadedAt - started, 4.5 + 2 * h.dt() + 1e-9);
        EXPECT_EQ(h.engine().scene().name, "Other");
    }
}

TEST(SplashTest, OpeningSoundPlaysWithSoundAndMusicSwitchedOff) {
    registerGameControllers();
    ts::Harness h({TS_FIXTURES_DIR "/services", {}, {"scenes/splash.json", "scenes/other.json"}});
    h.engine().services().store().setInt("IsSound", 1);
    h.engine().services().store().setInt("IsMusic", 1);
    h.loadScene(SceneTable::kSplash);
    h.step(5);

    const auto* splash = h.find("Canvas/Splash")->get<ts::SoundChannel>();
    EXPECT_EQ(splash->playCount(), 1);
    EXPECT_EQ(splash->lastPlayed(), "sounds/splash");
    EXPECT_EQ(splash->volume(), 1.0f);
    // The settings are in force: they just do not reach the splash's own channel.
    EXPECT_EQ(SoundManager::instance->As1->volume(), 0.0f);
    EXPECT_EQ(SoundManager::instance->BGMusic->volume(), 0.0f);
}

// The shipped scenes through the table: the app starts at the splash, which loads cleanly and
// moves on to home by itself, and the table's last entry is the scene the code knows by name.
TEST(SplashTest, ShippedGameStartsAtTheSplashAndReachesHome) {
    registerGameControllers();
    ts::log::LogCapture cap;
    ts::Harness h({TS_CONTENT_DIR, {}, SceneTable::files()});
    h.loadScene(SceneTable::kSplash);
    EXPECT_EQ(h.engine().scene().index, SceneTable::kSplash);
    h.runFor(4.5 + 3 * h.dt());
    EXPECT_EQ(h.engine().scene().index, SceneTable::kHome);
    for (const std::string& line : cap.lines())
        EXPECT_EQ(line.find(SceneTable::files().at(SceneTable::kSplash)), std::string::npos)
            << line;

    std::ifstream levelPlay(std::string(TS_CONTENT_DIR "/") +
                            SceneTable::files().at(SceneTable::kGamePlay));
    ASSERT_TRUE(levelPlay.good());
    EXPECT_EQ(nlohmann::json::parse(levelPlay).value("name", ""), SceneTable::kGamePlaySceneName);
}

}  // namespace
