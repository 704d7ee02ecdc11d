// The daily level through the real player: which level a date gets, and the streak of days it
// was won in a row, as the home screen shows it.
#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <vector>

#include "platform/testing/Harness.h"
#include "tests/e2e/PlayerRun.h"

namespace {

namespace fs = std::filesystem;
using e2e::kOriginalY;
using e2e::kRealContent;
using e2e::readJson;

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
                        const std::string& data = "data",
                        const std::vector<std::string>& extra = {}) {
        fs::path p = file("script.txt");
        std::ofstream(p) << script;
        std::vector<std::string> args{"--headless",
                                      "--fast",
                                      "--fixed-dt",
                                      "0.0166667",
                                      "--offline",
                                      "--content",
                                      kRealContent.string(),
                                      "--data-dir",
                                      file(data).string(),
                                      "--today",
                                      date,
                                      "--script",
                                      p.string()};
        args.insert(args.end(), extra.begin(), extra.end());
        return e2e::runProgram(TWINSIGHT_EXE, args, file("output.txt"));
    }
    std::string dump(double t, const std::string& name) {
        return std::to_string(t) + " dump " + file(name).string() + "\n";
    }
    // The number of the level the daily button starts on `date`, as the log tells it; also
    // checks that it is the level play scene that opened, under the daily's own header.
    int dailyLevel(const std::string& date, const std::string& data = "data") {
        auto run =
            play(date,
                 "6 click HomeManagerScript.DailyBtnClick\n" + dump(8, "probe.json") + "8.1 quit\n",
                 data);
        EXPECT_EQ(run.code, 0) << run.output;
        auto d = readJson(file("probe.json"));
        EXPECT_EQ(d["scene"]["index"], 3) << date;
        std::string header = d["labels"].value("Canvas/Header/LevelText", "");
        EXPECT_TRUE(header.starts_with("Daily · ")) << header;
        const std::string said = " plays level ";
        const size_t at = run.output.find(said);
        EXPECT_NE(at, std::string::npos) << run.output;
        return at == std::string::npos ? 0 : std::stoi(run.output.substr(at + said.size()));
    }
    // Starts the daily level from the home screen and taps its five differences; `then`
    // gives the script's lines after the win (by default it quits).
    nlohmann::json winDaily(
        const std::string& date, int level,
        const std::function<std::string(double)>& then =
            [](double t) { return std::to_string(t) + " quit\n"; },
        const std::vector<std::string>& extra = {}) {
        auto areas = e2e::levelAreas(kRealContent, level);
        EXPECT_EQ(areas.size(), 5u);
        std::string script = dump(5, "home.json") + "6 click HomeManagerScript.DailyBtnClick\n";
        double t = 16;
        for (const auto& a : areas) {
            script += std::to_string(t) + " tap " + std::to_string(a.x) + " " +
                      std::to_string(kOriginalY + a.y) + "\n";
            t += 0.5;
        }
        script += dump(t + 3, "won.json") + then(t + 3.1);
        auto run = play(date, script, "data", extra);
        EXPECT_EQ(run.code, 0) << run.output;
        auto won = readJson(file("won.json"));
        EXPECT_TRUE(e2e::isActive(won, "Canvas/DailyWinCan")) << date << "\n" << run.output;
        EXPECT_FALSE(e2e::isActive(won, "Canvas/WinCan"));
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
        // The stored win lies after the day played (the clock was ahead): it counts as unknown
        // instead of holding this win and every later one back.
        {"2026-01-10", 20260110, "0", 1, 2},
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

// The daily's own end: its date and the days in a row, in both languages; Next and Menu lead
// home, where the day's result shows instead of the level once it is won.
TEST_F(DailyE2e, TheDailyEndsOnItsOwnPanelAndEveryWayLeadsHome) {
    struct Way {
        const char* language;
        const char* button;
        const char* header;
        const char* streak;
    };
    const Way ways[] = {
        {"en", "MenuButton", "Daily · 25 Dec", "1 day in a row!"},
        {"en", "NextButton", "Daily · 25 Dec", "1 day in a row!"},
        {"zh", "MenuButton", "每日挑战 · 12月25日", "连续1天！"},
    };
    const std::string date = "2026-12-25";
    const int level = dailyLevel(date);
    ASSERT_GT(level, 0);
    for (const Way& w : ways) {
        SCOPED_TRACE(std::string(w.language) + " " + w.button);
        fs::remove_all(file("data"));
        auto won = winDaily(
            date, level,
            [&](double t) {
                return std::to_string(t) + " tap @" + w.button + "\n" + dump(t + 1, "after.json") +
                       std::to_string(t + 1.1) + " click HomeManagerScript.DailyBtnClick\n" +
                       dump(t + 2, "again.json") + std::to_string(t + 2.1) + " quit\n";
            },
            {"--language", w.language});
        EXPECT_EQ(won["labels"].value("Canvas/Header/LevelText", ""), w.header);
        EXPECT_EQ(won["labels"].value("Canvas/DailyWinCan/Card/DateText", ""), w.header);
        EXPECT_EQ(won["labels"].value("Canvas/DailyWinCan/Card/StreakText", ""), w.streak);
        auto after = readJson(file("after.json"));
        EXPECT_EQ(after["scene"]["index"], 1);
        EXPECT_EQ(after["labels"][kStreakLabel], "1");
        // Done today: the button shows the result and the home screen stays.
        auto again = readJson(file("again.json"));
        EXPECT_EQ(again["scene"]["index"], 1);
        EXPECT_TRUE(e2e::isActive(again, "Canvas/DailyResultCan"));
        EXPECT_EQ(again["labels"].value("Canvas/DailyResultCan/Card/DateText", ""), w.header);
        EXPECT_EQ(again["labels"].value("Canvas/DailyResultCan/Card/StreakText", ""), w.streak);
    }
}

}  // namespace
