// A player's record through the real player: a level won with one wrong tap and one hint, as
// the stored counters and the statistics panel of the settings show it.
#include <gtest/gtest.h>

#include "platform/testing/Harness.h"
#include "tests/e2e/PlayerRun.h"

namespace {

namespace fs = std::filesystem;
using e2e::kOriginalY;
using e2e::kRealContent;
using e2e::readJson;

constexpr const char* kStatisticsPanel = "Canvas/StatisticsCan";

std::string value(const nlohmann::json& dump, const std::string& row) {
    return dump["labels"].value(std::string(kStatisticsPanel) + "/Card/" + row + "/Value", "?");
}

TEST(StatisticsE2e, ALevelWithOneMissAndOneHintIsCountedAndShown) {
    ts::TempDir dir;
    auto file = [&](const std::string& name) { return (dir.path() / name).string(); };
    auto areas = e2e::levelAreas(kRealContent, 1);
    ASSERT_EQ(areas.size(), 5u);
    std::vector<std::pair<int, int>> misses = e2e::missPoints(areas, 1);
    ASSERT_EQ(misses.size(), 1u);
    const auto [missX, missY] = misses.front();

    // Level 1 opens for play at about 16 s; the hint reveals its first difference.
    std::string script =
        "6 click HomeManagerScript.PlayBtnClick\n8 click LevelSelectionManager.StartBtnClick\n";
    script += "17 tap " + std::to_string(missX) + " " + std::to_string(kOriginalY + missY) + "\n";
    script += "17.5 click GamePlayScript.ShowHintBtnClick\n";
    double t = 21;
    for (size_t i = 1; i < areas.size(); ++i, t += 0.5)
        script += std::to_string(t) + " tap " + std::to_string(areas[i].x) + " " +
                  std::to_string(kOriginalY + areas[i].y) + "\n";
    script += std::to_string(t + 3) + " dump " + file("won.json") + "\n";
    script += std::to_string(t + 3.1) + " quit\n";
    std::ofstream(file("play.txt")) << script;
    const std::vector<std::string> common{"--headless",          "--fast",     "--fixed-dt",
                                          "0.0166667",           "--offline",  "--content",
                                          kRealContent.string(), "--data-dir", file("data")};
    auto args = common;
    args.insert(args.end(), {"--script", file("play.txt")});
    auto run = e2e::runProgram(TWINSIGHT_EXE, args, file("out.txt"));
    ASSERT_EQ(run.code, 0) << run.output;
    auto won = readJson(file("won.json"));
    ASSERT_TRUE(e2e::isActive(won, "Canvas/WinCan")) << run.output;
    const auto& store = won["store"];
    EXPECT_EQ(store["StatWins"], 1);
    EXPECT_EQ(store["StatMisses"], 1);
    EXPECT_EQ(store["StatHints"], 1);
    EXPECT_EQ(store["TipsCount"], 4);
    EXPECT_FALSE(store.contains("StatBestStreak"));  // not the daily level
    // From the start of the level to its win panel, at most its length in game time.
    const int seconds = store.value("StatPlaySeconds", -1);
    EXPECT_GE(seconds, 8);
    EXPECT_LE(seconds, static_cast<int>(t + 3 - 8));

    // Next run: the settings panel's statistics, then Escape closes them before the settings.
    std::ofstream(file("look.txt"))
        << "5 click HomeManagerScript.SettingBtnClick\n"
        << "5.5 click SettingScript.StatisticsBtnClick\n6 dump " << file("shown.json") << "\n"
        << "6.1 key Escape 0.05\n6.5 dump " << file("closed.json") << "\n6.6 quit\n";
    args = common;
    args.insert(args.end(), {"--script", file("look.txt")});
    run = e2e::runProgram(TWINSIGHT_EXE, args, file("out.txt"));
    ASSERT_EQ(run.code, 0) << run.output;
    auto shown = readJson(file("shown.json"));
    ASSERT_TRUE(e2e::isActive(shown, kStatisticsPanel)) << run.output;
    const std::pair<const char*, std::string> rows[] = {
        {"WinsRow", "1"},
        {"StarsRow", "5"},
        {"MissesRow", "1"},
        {"HintsRow", "1"},
        {"StreakRow", "0"},
        {"TimeRow", "0:00:" + std::string(seconds < 10 ? "0" : "") + std::to_string(seconds)},
    };
    for (const auto& [row, text] : rows) EXPECT_EQ(value(shown, row), text) << row;
    auto closed = readJson(file("closed.json"));
    EXPECT_FALSE(e2e::isActive(closed, kStatisticsPanel));
    EXPECT_TRUE(e2e::isActive(closed, "Canvas/SettingCan"));
}

}  // namespace
