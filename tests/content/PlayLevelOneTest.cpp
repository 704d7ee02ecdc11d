// The desktop player, headless, driven by a script from the splash screen through home and
// level selection to a win of level 1 by tapping its five differences where LevelInfo says.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <thread>

#include "ContentFixture.h"
#include "tests/Emulator.h"

namespace content_test {
namespace {

const std::filesystem::path kPlayer = std::filesystem::path(TS_BUILD_DIR) / "app/twinsight";

// Runs the player with these arguments (no shell); its exit status, or -1 when it had to be
// stopped after `limit`.
int runPlayer(const std::vector<std::string>& args, std::chrono::seconds limit) {
    std::vector<std::string> copy{kPlayer.string()};
    copy.insert(copy.end(), args.begin(), args.end());
    copy = ts::testing::withEmulator(std::move(copy));
    std::vector<char*> argv;
    for (auto& a : copy) argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = fork();
    if (pid == 0) {
        execv(argv[0], argv.data());
        _exit(127);
    }
    auto end = std::chrono::steady_clock::now() + limit * ts::testing::emulatorSlowdown();
    int status = 0;
    while (std::chrono::steady_clock::now() < end) {
        if (waitpid(pid, &status, WNOHANG) == pid)
            return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    kill(pid, SIGKILL);
    waitpid(pid, &status, 0);
    return -1;
}

TEST(PlayLevelOneTest, TappingTheFiveDifferencesWinsWithFiveStars) {
    ASSERT_TRUE(std::filesystem::exists(kPlayer)) << "no player built at " << kPlayer;
    ts::TempDir dir;
    std::filesystem::path dump = dir.path() / "dump.json";
    std::filesystem::path script = dir.path() / "win.txt";

    std::string line = readText(kContent / "LevelInfo");
    line = line.substr(0, line.find('\n'));
    Json level = Json::parse(line);
    ASSERT_EQ(level["pos"].size(), 5u);

    // The splash moves on at 4.5 s and the level's intro opens play 4.5 s after it loads.
    std::ostringstream s;
    s << "5.5 click HomeManagerScript.PlayBtnClick\n"
      << "7.0 tap @Lvl0 0 0\n";
    double t = 13.0;
    for (const auto& d : level["pos"]) {
        s << t << " tap @MainOriginalImg " << d.value("x", 0) << " " << d.value("y", 0) << "\n";
        t += 0.5;
    }
    s << t + 2.5 << " dump " << dump.string() << "\n";
    {
        std::ofstream out(script);
        out << s.str();
    }
    int rc = runPlayer({"--headless", "--fast", "--fixed-dt", "0.02", "--offline", "--content",
                        kContent.string(), "--data-dir", (dir.path() / "data").string(), "--script",
                        script.string(), "--quit-after", std::to_string(t + 3.0)},
                       std::chrono::seconds(120));
    EXPECT_EQ(rc, 0);
    ASSERT_TRUE(std::filesystem::exists(dump)) << s.str();
    Json d = readJson(dump);
    EXPECT_EQ(d["scene"]["index"], 3);
    EXPECT_EQ(d["scene"]["name"], "GamePlayScene");
    EXPECT_EQ(d["store"]["LCoin0"], 5);
    EXPECT_EQ(d["store"]["StarCount"], 5);
    bool winShown = false;
    for (const auto& p : d["active"]) winShown |= p == "Canvas/WinCan";
    EXPECT_TRUE(winShown);
}

}  // namespace
}  // namespace content_test
