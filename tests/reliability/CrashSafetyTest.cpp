// Progress survives the game being killed at any moment: after each of many SIGKILLs during a
// long autoplay, the store opens cleanly, the total of stars equals the sum of the levels'
// stars, and no key holds a value the game never writes.
#include <gtest/gtest.h>

#include <random>
#include <set>

#include "PlayerProcess.h"
#include "platform/testing/Harness.h"

namespace reliability {
namespace {

// The values each stored key can take in this game.
bool plausible(const std::string& key, long long v) {
    static const std::map<std::string, std::pair<long long, long long>> ranges = {
        {"Selectlang", {0, 1}},
        {"IsSound", {0, 1}},
        {"IsMusic", {0, 1}},
        {"IsVibrate", {0, 1}},
        {"TipsCount", {0, 100000}},
        {"StarCount", {0, 5 * 100000}},
        {"LvlCount", {0, 100000}},
        {"RateUs", {0, 100000}},
        {"PlayGameLog", {0, 0}},
        {"Help", {0, 0}},
        {"BackUpData", {0, 0}},
        // A player's record: dates of the daily level and counters that never go below 0.
        {"DailyLast", {0, 99991231}},
        {"DailyStreak", {0, 2147483647}},
        {"StatWins", {0, 2147483647}},
        {"StatMisses", {0, 2147483647}},
        {"StatHints", {0, 2147483647}},
        {"StatBestStreak", {0, 2147483647}},
        {"StatPlaySeconds", {0, 2147483647}},
        // Real-time waits in seconds since 2020, and the level the list opens on.
        {"FreeHintFrom", {0, 2147483647}},
        {"LocalVideoAt", {0, 2147483647}},
        {"LastPlayed", {0, 100000}},
    };
    if (auto it = ranges.find(key); it != ranges.end())
        return v >= it->second.first && v <= it->second.second;
    if (key.rfind("LCoin", 0) == 0 && key.size() > 5 &&
        key.find_first_not_of("0123456789", 5) == std::string::npos)
        return v >= 0 && v <= 5;
    return false;
}

TEST(CrashSafetyTest, TheStoreStaysWholeAcrossManyKills) {
    const int kills =
        std::getenv("TS_CRASH_KILLS") ? std::atoi(std::getenv("TS_CRASH_KILLS")) : 200;
    ts::TempDir dir;
    const std::vector<std::string> args = {"--headless",   "--fast",     "--fixed-dt",
                                           "0.1",          "--offline",  "--content",
                                           TS_CONTENT_DIR, "--data-dir", dir.path().string()};
    // How long this build of the player takes to win its first level from a cold start: the
    // kills fall anywhere from start-up to well past it, so some runs store progress.
    auto started = std::chrono::steady_clock::now();
    {
        ts::TempDir calibration;
        std::vector<std::string> once = args;
        once[8] = calibration.path().string();
        once.insert(once.end(), {"--autoplay", "1"});
        Exit e = waitPlayer(startPlayer(once), std::chrono::minutes(2));
        ASSERT_TRUE(e.exited && e.code == 0) << "a one-level autoplay must finish";
    }
    auto oneLevel = std::chrono::duration_cast<std::chrono::milliseconds>(
        std::chrono::steady_clock::now() - started);
    std::mt19937 rng(20261222);
    std::uniform_int_distribution<int> delayMs(30, static_cast<int>(oneLevel.count() * 3 / 2) + 30);
    int sawProgress = 0;
    for (int i = 0; i < kills; ++i) {
        // The runs the kills fall on are the calibrated one's, at the same step: a win takes
        // them as long as it took it.
        std::vector<std::string> run = args;
        run.insert(run.end(), {"--autoplay", "1000"});
        pid_t pid = startPlayer(run);
        std::this_thread::sleep_for(std::chrono::milliseconds(delayMs(rng)));
        kill(pid, SIGKILL);
        int status = 0;
        waitpid(pid, &status, 0);

        auto file = dir.path() / "prefs.sqlite3";
        if (!std::filesystem::exists(file)) continue;  // killed before the first commit
        std::string error;
        auto store = readStore(file, error);
        ASSERT_TRUE(error.empty()) << "after kill " << i << ": " << error;
        long long sum = 0;
        for (const auto& [k, v] : store) {
            EXPECT_TRUE(plausible(k, v)) << "after kill " << i << ": " << k << " = " << v;
            if (k.rfind("LCoin", 0) == 0) sum += v;
        }
        ASSERT_EQ(store.count("StarCount") ? store["StarCount"] : 0, sum) << "after kill " << i;
        sawProgress = std::max<long long>(sawProgress, sum);
    }
    // The runs went far enough to write stars, or the test would prove little.
    EXPECT_GT(sawProgress, 0);
}

}  // namespace
}  // namespace reliability
