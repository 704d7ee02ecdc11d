// The daily level through the real player: which level a date gets, and the streak of days it
// was won in a row, as the home screen shows it.
#include <gtest/gtest.h>

#include <set>

#include "platform/testing/Harness.h"
#include "tests/e2e/PlayerRun.h"

namespace {

namespace fs = std::filesystem;
using e2e::readJson;

const fs::path kRealContent = TS_CONTENT_DIR;
constexpr int kOriginalY = 372;
constexpr const char* kStreakLabel = "Canvas/DailyBtn/DailyStreakText";
constexpr const char* kDoneMark = "Canvas/DailyBtn/DailyDoneMark";

// The level count the home scene publishes.
int shippedLevelCount() {
    auto scene = readJson(kRealContent / "scenes/1_home.json");
    for (const auto& o : scene["objects"][2]["children"])
        if (o["name"] == "HomeManager") return o["components"][0]["fields"].value("totalLevel", 0);
    return 0;
}

class DailyE2e : public ::testing::Test {
  protected:
    fs::path file(const std::string& name) const { return dir_.path() / name; }
    e2e::PlayerRun play(const std::string& date, const std::string& script,
                        const std::string& data = "data") {
        fs::path p = file("script.txt");
        std::ofstream(p) << script;
        return e2e::runProgram(TWINSIGHT_EXE,
                               {"--headless", "--fast", "--fixed-dt", "0.0166667", "--offline",
                                "--content", kRealContent.string(), "--data-dir",
                                file(data).string(), "--today", date, "--script", p.string()},
                               file("output.txt"));
    }
    std::string dump(double t, const std::string& name) {
        return std::to_string(t) + " dump " + file(name).string() + "\n";
    }
    // The number of the level the daily button starts on `date`, read from the level header;
    // also checks that it is the level play scene that opened.
    int dailyLevel(const std::string& date, const std::string& data = "data") {
        auto run =
            play(date,
                 "6 click HomeManagerScript.DailyBtnClick\n" + dump(8, "probe.json") + "8.1 quit\n",
                 data);
        EXPECT_EQ(run.code, 0) << run.output;
        auto d = readJson(file("probe.json"));
        EXPECT_EQ(d["scene"]["index"], 3) << date;
        std::string header = d["labels"].value("Canvas/Header/LevelText", "");
        EXPECT_TRUE(header.starts_with("Level : ")) << header;
        return header.size() > 8 ? std::stoi(header.substr(8)) : 0;
    }
    // Starts the daily level from the home screen and taps its five differences.
    nlohmann::json winDaily(const std::string& date, int level) {
        auto areas = e2e::levelAreas(kRealContent, level);
        EXPECT_EQ(areas.size(), 5u);
        std::string script = dump(5, "home.json") + "6 click HomeManagerScript.DailyBtnClick\n";
        double t = 16;
        for (const auto& a : areas) {
            script += std::to_string(t) + " tap " + std::to_string(a.x) + " " +
                      std::to_string(kOriginalY + a.y) + "\n";
            t += 0.5;
        }
        script += dump(t + 3, "won.json") + std::to_string(t + 3.1) + " quit\n";
        auto run = play(date, script);
        EXPECT_EQ(run.code, 0) << run.output;
        auto won = readJson(file("won.json"));
        EXPECT_TRUE(e2e::isActive(won, "Canvas/WinCan")) << date << "\n" << run.output;
        return won;
    }
    nlohmann::json home(const std::string& date) {
        auto run = play(date, dump(5, "home.json") + "5.1 quit\n");
        EXPECT_EQ(run.code, 0) << run.output;
        return readJson(file("home.json"));
    }
    ts::TempDir dir_;
};

TEST_F(DailyE2e, ADateAlwaysGetsTheSameLevelAndTheNextDayAnother) {
    const std::vector<std::string> week{"2026-05-01", "2026-05-02", "2026-05-03", "2026-05-04",
                                        "2026-05-05", "2026-05-06", "2026-05-07"};
    const int count = shippedLevelCount();
    ASSERT_GT(count, 7);
    std::vector<int> levels;
    for (const auto& date : week) levels.push_back(dailyLevel(date));
    std::set<int> distinct(levels.begin(), levels.end());
    EXPECT_GE(distinct.size(), 5u);
    for (size_t i = 0; i < levels.size(); ++i) {
        EXPECT_GE(levels[i], 1);
        EXPECT_LE(levels[i], count);
        if (i > 0) {
            EXPECT_NE(levels[i], levels[i - 1]) << week[i];
        }
    }
    // Another install, another run: the same level for the same date.
    EXPECT_EQ(dailyLevel(week[0], "other"), levels[0]);
    EXPECT_EQ(dailyLevel(week[3], "other"), levels[3]);
}

TEST_F(DailyE2e, TheStreakCountsDaysInARowAndStartsAgainAfterASkippedDay) {
    struct Day {
        const char* date;
        int32_t dateKey;
        const char* shownBefore;  // the home screen's streak before the day's win
        int streak, best;
    };
    const Day days[] = {
        {"2026-02-27", 20260227, "0", 1, 1},
        {"2026-02-28", 20260228, "1", 2, 2},
        {"2026-03-02", 20260302, "0", 1, 2},  // 1 March skipped: the streak is over
    };
    for (const Day& d : days) {
        SCOPED_TRACE(d.date);
        int level = dailyLevel(d.date);
        auto won = winDaily(d.date, level);
        auto before = readJson(file("home.json"));
        EXPECT_EQ(before["labels"][kStreakLabel], d.shownBefore);
        EXPECT_FALSE(e2e::isActive(before, kDoneMark));
        EXPECT_EQ(won["store"]["DailyLast"], d.dateKey);
        EXPECT_EQ(won["store"]["DailyStreak"], d.streak);
        EXPECT_EQ(won["store"]["StatBestStreak"], d.best);
        EXPECT_EQ(won["store"]["LCoin" + std::to_string(level - 1)], 5);

        auto after = home(d.date);
        EXPECT_EQ(after["labels"][kStreakLabel], std::to_string(d.streak));
        EXPECT_TRUE(e2e::isActive(after, kDoneMark));
    }
}

}  // namespace
