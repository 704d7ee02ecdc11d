// Long runs of the whole game by autoplay: on the headless engine a few levels with the store
// checked, and the real player over a hundred levels (run by the ASan build of the test
// command as the leak and memory-error soak).
#include <gtest/gtest.h>

#include "PlayerProcess.h"
#include "app/Autoplay.h"
#include "platform/net/Reachability.h"
#include "platform/testing/Harness.h"
#include "screens/GameControllers.h"
#include "state/SceneTable.h"

namespace reliability {
namespace {

TEST(SoakTest, AutoplayWinsLevelsOnTheRealContent) {
    registerGameControllers();
    ts::TempDir data;
    ts::Harness h({TS_CONTENT_DIR, data.path(), SceneTable::files(), 0.05});
    ts::Reachability::setForceUnreachable(true);
    Autoplay play(3, [&](const ts::PointerEvent& e) {
        if (e.type == ts::PointerEvent::Type::Down)
            h.input().down(e.finger, e.position, e.tapCount);
        else
            h.input().up(e.finger, e.position);
    });
    h.loadScene(SceneTable::kSplash);
    ASSERT_TRUE(h.runUntil(
        [&] {
            play.beforeFrame(h.engine());
            return play.finished();
        },
        300.0));
    h.runFor(1.0);
    EXPECT_EQ(ts::Prefs::getInt("StarCount"), 15);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(ts::Prefs::getInt("LCoin" + std::to_string(i)), 5) << i;
}

TEST(SoakTest, ThePlayerPlaysAHundredLevelsAndExitsCleanly) {
    const int levels =
        std::getenv("TS_SOAK_LEVELS") ? std::atoi(std::getenv("TS_SOAK_LEVELS")) : 100;
    ts::TempDir dir;
    pid_t pid = startPlayer({"--headless", "--fast", "--fixed-dt", "0.05", "--offline", "--content",
                             TS_CONTENT_DIR, "--data-dir", dir.path().string(), "--autoplay",
                             std::to_string(levels)});
    Exit e = waitPlayer(pid, std::chrono::minutes(25));
    ASSERT_TRUE(e.exited) << "the player did not finish in time";
    EXPECT_EQ(e.code, 0) << "a sanitizer report or an error ends the player with a failure code";
    std::string error;
    auto store = readStore(dir.path() / "prefs.sqlite3", error);
    ASSERT_TRUE(error.empty()) << error;
    EXPECT_GE(store["StarCount"], 5LL * std::min(levels, 40));
}

}  // namespace
}  // namespace reliability
