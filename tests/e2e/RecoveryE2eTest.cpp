// The player's ways out of failures: scenes that cannot be loaded, content that is not a game,
// and the terminate and interrupt signals in every screen.
#include <map>
#include <string>
#include <vector>

#include "tests/e2e/PlayerProcess.h"

namespace {

using namespace player_e2e;

// The shipped content with some scene files replaced: everything else is linked, not copied.
fs::path contentWithScenes(const fs::path& dir, const std::map<std::string, std::string>& scenes) {
    fs::create_directories(dir / "scenes");
    for (const auto& entry : fs::directory_iterator(kRealContent))
        if (entry.path().filename() != "scenes")
            fs::create_symlink(entry.path(), dir / entry.path().filename());
    for (const auto& entry : fs::directory_iterator(kRealContent / "scenes")) {
        const std::string name = entry.path().filename().string();
        if (scenes.count(name) == 0) fs::create_symlink(entry.path(), dir / "scenes" / name);
    }
    for (const auto& [name, text] : scenes) std::ofstream(dir / "scenes" / name) << text;
    return dir;
}

std::string readText(const fs::path& file) {
    std::ifstream in(file);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// A scene that cannot be loaded leads home; without a home (or a first scene) the run stops
// with a reason and a failing status; a folder that holds no game is told in one line.
TEST_F(PlayerE2e, ScenesThatFailToLoadLeadHomeOrEndTheRun) {
    if (!fs::exists(kRealContent / "scenes/1_home.json")) GTEST_SKIP() << "no scenes yet";
    const fs::path brokenLevels =
        contentWithScenes(file("levels_broken"), {{"2_levels.json", "{ not a scene"}});
    auto script = writeScript("6.1 click HomeManagerScript.PlayBtnClick\n8 dump " +
                              file("after.json").string() + "\n8.1 quit\n");
    Outcome toLevels =
        play(std::vector<std::string>{"--offline", "--script", script.string()}, brokenLevels);
    EXPECT_EQ(toLevels.code, 0) << toLevels.output;
    EXPECT_EQ(readJson(file("after.json"))["scene"]["index"], 1) << toLevels.output;
    EXPECT_NE(toLevels.output.find("2_levels.json"), std::string::npos) << toLevels.output;
    EXPECT_NE(toLevels.output.find("back to the home screen"), std::string::npos);

    for (const char* scene : {"0_splash.json", "1_home.json"}) {
        SCOPED_TRACE(scene);
        const fs::path broken =
            contentWithScenes(file(std::string("broken_") + scene), {{scene, "[1, 2"}});
        Outcome run = play({"--offline", "--quit-after", "10"}, broken);
        EXPECT_EQ(run.code, 1) << run.output;
        EXPECT_NE(run.output.find("player: cannot go on: cannot load scene"), std::string::npos)
            << run.output;
        EXPECT_EQ(run.output.find("player: quit after 10"), std::string::npos) << run.output;
    }

    fs::create_directories(file("empty"));
    Outcome empty = play({"--quit-after", "1"}, file("empty"));
    EXPECT_EQ(empty.code, 1);
    EXPECT_EQ(std::count(empty.output.begin(), empty.output.end(), '\n'), 1) << empty.output;
    EXPECT_NE(empty.output.find(file("empty").string() + " is not a content folder"),
              std::string::npos)
        << empty.output;
}

// A terminate or interrupt signal ends the run at the next frame, in every screen, with the
// progress saved; a scene's absurd level count no longer keeps the player from getting there.
TEST_F(PlayerE2e, TerminateAndInterruptEndTheRunCleanlyInEveryScreen) {
    if (!fs::exists(kRealContent / "scenes/1_home.json")) GTEST_SKIP() << "no scenes yet";
    std::string home = readText(kRealContent / "scenes/1_home.json");
    const size_t at = home.find("\"totalLevel\":");
    ASSERT_NE(at, std::string::npos);
    home.replace(at, home.find(',', at) - at, "\"totalLevel\": 2147483647");
    const fs::path content = contentWithScenes(file("huge"), {{"1_home.json", home}});
    struct Case {
        int signal;
        const char* screen;
        std::string script;
    };
    const std::string ready = file("ready.json").string();
    const std::vector<Case> cases = {
        {SIGTERM, "splash", "0.2 dump " + ready + "\n"},
        {SIGINT, "home", "6 dump " + ready + "\n"},
        {SIGTERM, "level selection",
         "6.1 click HomeManagerScript.PlayBtnClick\n8 dump " + ready + "\n"},
        {SIGINT, "level play",
         "6.1 click HomeManagerScript.PlayBtnClick\n8 tap @Lvl0\n11 dump " + ready + "\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.screen);
        fs::remove(ready);
        std::ofstream(file("script.txt"), std::ios::trunc) << c.script;
        pid_t pid =
            startPlayer({"--headless", "--offline", "--content", content.string(), "--data-dir",
                         file("data").string(), "--script", file("script.txt").string()},
                        file("output.txt"));
        ASSERT_NE(pid, 0);
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (!fs::exists(ready) && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        const bool reached = fs::exists(ready);
        kill(pid, reached ? c.signal : SIGKILL);
        Outcome run = finishPlayer(pid, file("output.txt"));
        ASSERT_TRUE(reached) << run.output.substr(0, 2000);
        EXPECT_EQ(run.code, 0) << run.output;
        EXPECT_NE(run.output.find("player: quit after"), std::string::npos) << run.output;
        if (std::string(c.screen) != "splash") {
            EXPECT_NE(run.output.find("totalLevel 2147483647 is out of range"), std::string::npos)
                << run.output.substr(0, 2000);
        }
        EXPECT_TRUE(fs::exists(file("data/prefs.sqlite3")));
    }
}

}  // namespace
