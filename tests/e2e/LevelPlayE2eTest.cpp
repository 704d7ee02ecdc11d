// Level play through the real player on the shipped content: what a lost level shows after
// "Show me".
#include <gtest/gtest.h>

#include "platform/testing/Harness.h"
#include "tests/e2e/PlayerRun.h"

namespace {

namespace fs = std::filesystem;
using e2e::readJson;

const fs::path kRealContent = TS_CONTENT_DIR;

// Where the two pictures of the level play scene stand on the canvas (layout units).
constexpr int kOriginalY = 372;
constexpr int kDifferentY = -412;
constexpr const char* kOriginalPicture =
    "Canvas/Board/OriginalView/MainOriginalImg1/MainOriginalImg";
constexpr const char* kDifferentPicture =
    "Canvas/Board/DifferentView/MainDifferentImg1/MainDifferentImg";

class LevelPlayE2e : public ::testing::Test {
  protected:
    fs::path file(const std::string& name) const { return dir_.path() / name; }
    e2e::PlayerRun play(const std::string& script, const fs::path& content = kRealContent) {
        fs::path p = file("script.txt");
        std::ofstream(p) << script;
        return e2e::runProgram(
            TWINSIGHT_EXE,
            {"--headless", "--fast", "--fixed-dt", "0.0166667", "--offline", "--content",
             content.string(), "--data-dir", file("data").string(), "--script", p.string()},
            file("output.txt"));
    }
    std::string dump(double t, const std::string& name) {
        return std::to_string(t) + " dump " + file(name).string() + "\n";
    }
    ts::TempDir dir_;
};

// From the home screen into level 1; play is open from about 16 s on.
constexpr const char* kToLevelOne =
    "6 click HomeManagerScript.PlayBtnClick\n"
    "8 click LevelSelectionManager.StartBtnClick\n";

TEST_F(LevelPlayE2e, ShowMeAfterALossRingsTheThreeMissedDifferencesAndCountsNothing) {
    auto areas = e2e::levelAreas(kRealContent, 1);
    ASSERT_EQ(areas.size(), 5u);
    std::vector<std::pair<int, int>> misses;
    for (int y = 340; y >= -340 && misses.size() < 3; y -= 40)
        for (int x = -480; x <= 480 && misses.size() < 3; x += 40)
            if (e2e::clearOf(areas, x, y)) misses.push_back({x, y});
    ASSERT_EQ(misses.size(), 3u);

    std::string script = kToLevelOne;
    // Two finds, one on each picture, then three misses.
    script += "17 tap " + std::to_string(areas[0].x) + " " +
              std::to_string(kOriginalY + areas[0].y) + "\n";
    script += "17.5 tap " + std::to_string(areas[1].x) + " " +
              std::to_string(kDifferentY + areas[1].y) + "\n";
    double t = 18;
    for (auto [x, y] : misses) {
        script += std::to_string(t) + " tap " + std::to_string(x) + " " +
                  std::to_string(kOriginalY + y) + "\n";
        t += 0.5;
    }
    script += dump(22, "lost.json");
    script += "22.1 click GamePlayScript.ShowMissedBtnClick\n";
    script += dump(22.5, "answers.json");
    script += "23 pinch 0 420 2 0.4\n";
    script += dump(24.5, "zoomed.json");
    script += "25 tap 0 -600\n";
    script += dump(25.5, "back.json");
    script += "25.6 quit\n";
    auto run = play(script);
    ASSERT_EQ(run.code, 0) << run.output;

    auto lost = readJson(file("lost.json"));
    ASSERT_TRUE(e2e::isActive(lost, "Canvas/LoseCan")) << run.output;
    EXPECT_EQ(lost["store"]["LCoin0"], 2);
    EXPECT_EQ(lost["labels"]["Canvas/LoseCan/Card/ShowMissedBtn/Caption"], "Show me");

    const std::vector<std::string> missed{"Missed2", "Missed3", "Missed4"};
    for (const char* name : {"answers.json", "zoomed.json"}) {
        SCOPED_TRACE(name);
        auto shown = readJson(file(name));
        EXPECT_FALSE(e2e::isActive(shown, "Canvas/LoseCan"));
        EXPECT_EQ(e2e::activeChildren(shown, kOriginalPicture, "Missed"), missed);
        EXPECT_EQ(e2e::activeChildren(shown, kDifferentPicture, "Missed"), missed);
        EXPECT_EQ(shown["store"], lost["store"]);
    }
    auto back = readJson(file("back.json"));
    EXPECT_TRUE(e2e::isActive(back, "Canvas/LoseCan"));
    EXPECT_TRUE(e2e::isActive(back, "Canvas/LoseCan/Card/RetryButton"));
    EXPECT_TRUE(e2e::activeChildren(back, kOriginalPicture, "Missed").empty());
    EXPECT_EQ(back["store"], lost["store"]);
}

}  // namespace
