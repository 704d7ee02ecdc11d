// The player on a desktop, as a separate process: its version, the debug-only Delete key, the
// back key and the keyboard's focus ring on the shipped screens, the wheel, and a quiet log.
#include "tests/e2e/PlayerProcess.h"

namespace {

using namespace player_e2e;

class DesktopE2e : public PlayerE2e {
  protected:
    // The shipped game, offline, after this script.
    Outcome shipped(const std::string& script, std::vector<std::string> extra = {}) {
        extra.insert(extra.begin(), {"--offline", "--script", writeScript(script).string()});
        return play(extra, kRealContent);
    }
    std::string dumpAt(double t, const std::string& name) {
        return std::to_string(t) + " dump " + file(name).string() + "\n";
    }
    std::string log() {
        std::ifstream in(file("data/twinsight.log"));
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
};

TEST_F(DesktopE2e, VersionPrintsTheProjectVersion) {
    Outcome run = runPlayer({"--version"}, file("output.txt"));
    EXPECT_EQ(run.code, 0);
    EXPECT_EQ(run.output, std::string("twinsight ") + TS_VERSION + "\n");
}

// Holding Delete on the home screen clears every stored key, but only with --debug-keys; a
// player without them loses nothing, and the log says so once.
TEST_F(DesktopE2e, DeleteClearsProgressOnlyWithDebugKeys) {
    const std::string script =
        "6 key Delete 0.5\n7 key Delete 0.5\n" + dumpAt(8, "after.json") + "8.1 quit\n";
    for (bool debugKeys : {false, true}) {
        SCOPED_TRACE(debugKeys ? "with --debug-keys" : "without");
        fs::remove_all(file("data"));
        std::vector<std::string> extra;
        if (debugKeys) extra.push_back("--debug-keys");
        Outcome run = shipped(script, extra);
        ASSERT_EQ(run.code, 0) << run.output;
        Json after = readJson(file("after.json"));
        EXPECT_EQ(after["scene"]["index"], 1);
        if (debugKeys) {
            EXPECT_EQ(after["store"], Json::object());
            EXPECT_EQ(log().find("Delete ignored"), std::string::npos);
        } else {
            EXPECT_EQ(after["store"]["TipsCount"], 5) << after["store"];
            size_t first = log().find("Delete ignored");
            EXPECT_NE(first, std::string::npos);
            EXPECT_EQ(log().find("Delete ignored", first + 1), std::string::npos);
        }
    }
}

// The back key of a phone, as a script presses it: home asks before leaving, a second back
// closes the question; level selection goes home.
TEST_F(DesktopE2e, BackKeyWalksBackThroughTheScreens) {
    Outcome run = shipped("6 key AC_BACK 0.05\n" + dumpAt(6.5, "asked.json") +
                          "6.6 key Escape 0.05\n" + dumpAt(7, "closed.json") +
                          "7.1 click HomeManagerScript.PlayBtnClick\n" + dumpAt(8, "levels.json") +
                          "8.1 key Backspace 0.05\n" + dumpAt(9, "home.json") + "9.1 quit\n");
    ASSERT_EQ(run.code, 0) << run.output;
    EXPECT_TRUE(hasActive(readJson(file("asked.json")), "Canvas/ExitCan"));
    Json closed = readJson(file("closed.json"));
    EXPECT_FALSE(hasActive(closed, "Canvas/ExitCan"));
    EXPECT_EQ(closed["scene"]["index"], 1);
    EXPECT_EQ(readJson(file("levels.json"))["scene"]["index"], 2);
    EXPECT_EQ(readJson(file("home.json"))["scene"]["index"], 1);
}

// Tab shows a ring around the first button (Play); Return presses it. A wheel notch over Play
// before that pressed nothing.
TEST_F(DesktopE2e, TabShowsTheRingAndReturnPresses) {
    Outcome run = shipped("6 wheel 0 240 1\n6.2 wheel 0 240 -1\n" + dumpAt(7, "still.json") +
                          "7 screenshot " + file("plain.png").string() +
                          "\n7.1 key Tab 0.05\n7.4 screenshot " + file("ring.png").string() +
                          "\n7.5 key Return 0.05\n" + dumpAt(8.5, "pressed.json") + "8.6 quit\n");
    ASSERT_EQ(run.code, 0) << run.output;
    EXPECT_EQ(readJson(file("still.json"))["scene"]["index"], 1);
    EXPECT_EQ(readJson(file("pressed.json"))["scene"]["index"], 2);
    Shot plain(file("plain.png"));
    Shot ring(file("ring.png"));
    ASSERT_TRUE(plain.ok());
    ASSERT_TRUE(ring.ok());
    // What the ring adds to the screen is mostly its light band.
    int changed = 0;
    int gold = 0;
    for (int y = 0; y < ring.height(); y += 2)
        for (int x = 0; x < ring.width(); x += 2) {
            Rgb a = plain.at(x, y);
            Rgb b = ring.at(x, y);
            if (a == b) continue;
            ++changed;
            if (near(b, {255, 214, 51}, 8)) ++gold;
        }
    EXPECT_GT(gold, 100);
    EXPECT_GT(gold * 2, changed);
}

// A pinch writes its per-frame lines only with --verbose; the rest of the log stays.
TEST_F(DesktopE2e, PerFrameGestureLinesOnlyWithVerbose) {
    const std::string script =
        "6 click HomeManagerScript.PlayBtnClick\n7 tap @Lvl0\n13 pinch 0 372 2 0.5\n"
        "14 drag 0 372 100 300 0.5\n15 quit\n";
    for (bool verbose : {false, true}) {
        SCOPED_TRACE(verbose ? "--verbose" : "quiet");
        fs::remove_all(file("data"));
        std::vector<std::string> extra;
        if (verbose) extra.push_back("--verbose");
        Outcome run = shipped(script, extra);
        ASSERT_EQ(run.code, 0) << run.output;
        std::string text = log();
        for (const char* line : {"] zoom inout", "] drag touch", "] drg time", "] not zoom inout"})
            EXPECT_EQ(text.find(line) != std::string::npos, verbose) << line;
        EXPECT_NE(text.find("player: quit after"), std::string::npos);
    }
}

// A scripted run in a window goes on when a second window on the same display takes the focus.
TEST_F(DesktopE2e, AScriptedRunDoesNotPauseWhenAnotherWindowTakesTheFocus) {
    VirtualDisplay x;
    ASSERT_FALSE(x.display().empty())
        << "Xvfb is missing or did not start (scripts/deps.sh installs it)";
    std::vector<std::string> env;
    for (char** e = environ; *e != nullptr; ++e) {
        std::string v = *e;
        if (v.starts_with("DISPLAY=") || v.starts_with("WAYLAND_DISPLAY=") ||
            v.starts_with("SDL_VIDEODRIVER=") || v.starts_with("ASAN_OPTIONS="))
            continue;
        env.push_back(v);
    }
    env.push_back("DISPLAY=" + x.display());
    withoutStartingASessionBus(env);
    env.push_back("SDL_AUDIODRIVER=dummy");
    // As for the other windowed run: the system's GL driver keeps allocations past exit.
    const char* asan = std::getenv("ASAN_OPTIONS");
    env.push_back(std::string("ASAN_OPTIONS=") + (asan != nullptr ? asan : "") + ":detect_leaks=0");
    auto script = writeScript("5.9 dump " + file("end.json").string() + "\n");
    pid_t first =
        startPlayer({"--offline", "--content", kContent.string(), "--data-dir", file("a").string(),
                     "--script", script.string(), "--quit-after", "6"},
                    file("first.txt"), &env);
    ASSERT_NE(first, 0);
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    auto started = [&] {
        std::ifstream in(file("first.txt"));
        std::stringstream s;
        s << in.rdbuf();
        return s.str().find("first frame drawn") != std::string::npos;
    };
    while (!started() && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    Outcome second = runPlayer({"--offline", "--content", kContent.string(), "--data-dir",
                                file("b").string(), "--quit-after", "1.5"},
                               file("second.txt"), &env);
    EXPECT_EQ(second.code, 0) << second.output;
    Outcome run = finishPlayer(first, file("first.txt"));
    ASSERT_EQ(run.code, 0) << run.output;
    // The focus did go (so the test saw what it is about), and the run went on to its end.
    EXPECT_NE(run.output.find("in the background, the automated run goes on"), std::string::npos)
        << run.output;
    EXPECT_EQ(run.output.find("player: paused"), std::string::npos) << run.output;
    EXPECT_TRUE(fs::exists(file("end.json")));
}

}  // namespace
