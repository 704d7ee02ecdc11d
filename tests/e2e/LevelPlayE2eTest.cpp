// Level play through the real player on the shipped content: what a lost level shows after
// "Show me".
#include <gtest/gtest.h>

#include <regex>

#include "platform/testing/Harness.h"
#include "tests/e2e/PlayerRun.h"

namespace {

namespace fs = std::filesystem;
using e2e::kOriginalY;
using e2e::kRealContent;
using e2e::kToLevelOne;
using e2e::readJson;

// Where the two pictures of the level play scene stand on the canvas (layout units).
constexpr int kDifferentY = -412;
constexpr const char* kOriginalPicture =
    "Canvas/Board/OriginalView/MainOriginalImg1/MainOriginalImg";
constexpr const char* kDifferentPicture =
    "Canvas/Board/DifferentView/MainDifferentImg1/MainDifferentImg";

class LevelPlayE2e : public ::testing::Test {
  protected:
    fs::path file(const std::string& name) const { return dir_.path() / name; }
    e2e::PlayerRun play(const std::string& script, const fs::path& content = kRealContent,
                        std::vector<std::string> more = {}) {
        fs::path p = file("script.txt");
        std::ofstream(p) << script;
        std::vector<std::string> args{"--headless",     "--fast",     "--fixed-dt",
                                      "0.0166667",      "--offline",  "--content",
                                      content.string(), "--data-dir", file("data").string(),
                                      "--script",       p.string()};
        args.insert(args.end(), more.begin(), more.end());
        return e2e::runProgram(TWINSIGHT_EXE, args, file("output.txt"));
    }
    std::string dump(double t, const std::string& name) {
        return std::to_string(t) + " dump " + file(name).string() + "\n";
    }
    ts::TempDir dir_;
};

TEST_F(LevelPlayE2e, ShowMeAfterALossRingsTheThreeMissedDifferencesAndCountsNothing) {
    auto areas = e2e::levelAreas(kRealContent, 1);
    ASSERT_EQ(areas.size(), 5u);
    std::vector<std::pair<int, int>> misses = e2e::missPoints(areas, 3);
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

// A zoomed board at a phone's size, panned and then left alone, draws no more frames, and is the
// same pixel for pixel however it is drawn again: after standing still, and after every texture
// was lost and made anew.
TEST_F(LevelPlayE2e, AZoomedBoardLeftStillAfterAPanDrawsNothingAndLooksTheSameRedrawn) {
    auto shot = [&](double t, const char* name) {
        return std::to_string(t) + " screenshot " + file(name).string() + "\n";
    };
    std::string script = kToLevelOne;
    script += "17 pinch 0 420 2 0.4\n";
    script += "18.5 drag -200 420 150 440 0.45\n";
    script += "19.2 drag 150 440 -60 400 0.3\n";
    script += shot(20.5, "panned.png");
    auto drawn = [&](const std::string& ending) -> long {
        fs::remove_all(file("data"));
        auto run = play(script + ending, kRealContent, {"--size", "1080x2340"});
        EXPECT_EQ(run.code, 0) << run.output;
        std::smatch m;
        // The board's own frames: the list before it draws while its thumbnails are made in
        // the background, as many frames as they take, which differs from run to run.
        if (!std::regex_search(run.output, m,
                               std::regex(R"(\(GamePlayScene\): (\d+) frames drawn)")))
            return -1;
        return std::stol(m[1]);
    };
    const long atPan = drawn("20.6 quit\n");
    fs::rename(file("panned.png"), file("first.png"));
    const long later = drawn(shot(23.5, "still.png") + "23.6 event RENDER_TARGETS_RESET\n" +
                             shot(24, "remade.png") + "24.1 quit\n");
    ASSERT_GT(atPan, 0);
    // Three seconds still: only the two screenshots and the redraw after the lost textures.
    EXPECT_LE(later - atPan, 3) << "a still board kept drawing";
    EXPECT_TRUE(e2e::samePicture(file("first.png"), file("panned.png")));
    EXPECT_TRUE(e2e::samePicture(file("panned.png"), file("still.png")));
    EXPECT_TRUE(e2e::samePicture(file("panned.png"), file("remade.png")));
}

// The window of a desktop player resized in the middle of a level, from wide to tall and back:
// the level goes on as it was, and it can be won in the new layout.
TEST_F(LevelPlayE2e, AResizeMidLevelKeepsTheLevelAndPlayGoesOn) {
    auto areas = e2e::levelAreas(kRealContent, 1);
    ASSERT_EQ(areas.size(), 5u);
    auto on = [&](const char* picture, const e2e::Area& a) {
        return std::string(" tap @") + picture + " " + std::to_string(a.x) + " " +
               std::to_string(a.y) + "\n";
    };
    std::string script = kToLevelOne;
    script += "17" + on("MainDifferentImg", areas[0]);
    script += "17.5" + on("MainDifferentImg", areas[1]);
    script += "18 tap @MainOriginalImg -500 -360\n";  // a corner: a miss
    // About the left picture's middle (the board at 1920 x 1080 is 1.584 times its size).
    script += "18.5 pinch -854 -75 1.8 0.5\n";
    script += dump(20, "wide.json");
    script += "20.2 resize 540 960\n" + dump(20.6, "tall.json");
    script += "20.7 screenshot " + file("tall.png").string() + "\n";
    script += "21 resize 1920 1080\n" + dump(21.4, "wide_again.json");
    script += "21.5 pinch -854 -75 0.3 0.5\n";  // back to 1x, so every difference shows
    for (int k = 2; k < 5; ++k)
        script += std::to_string(22.5 + 0.3 * k) + on("MainDifferentImg", areas[k]);
    script += dump(27, "won.json") + "27.1 quit\n";
    fs::path p = file("script.txt");
    std::ofstream(p) << script;
    auto run = e2e::runProgram(TWINSIGHT_EXE,
                               {"--headless", "--fast", "--fixed-dt", "0.0166667", "--offline",
                                "--size", "1920x1080", "--content", kRealContent.string(),
                                "--data-dir", file("data").string(), "--script", p.string()},
                               file("output.txt"));
    ASSERT_EQ(run.code, 0) << run.output;
    EXPECT_NE(run.output.find("layout: portrait"), std::string::npos);

    // What a resize may change: the guards beside the pictures, the time played; the miss's
    // cross goes on its own after two seconds.
    auto kept = [&](const char* name) {
        auto d = readJson(file(name));
        d["store"].erase("StatPlaySeconds");
        nlohmann::json active = nlohmann::json::array();
        for (const auto& p : d["active"]) {
            std::string path = p.get<std::string>();
            if (path.find("TapGuards") == std::string::npos &&
                path.find("WrongImg") == std::string::npos)
                active.push_back(p);
        }
        d["active"] = active;
        return d;
    };
    auto wide = kept("wide.json");
    EXPECT_TRUE(e2e::isActive(wide, "Canvas/Header/Hearts/Heart2"));
    for (const char* name : {"tall.json", "wide_again.json"}) {
        SCOPED_TRACE(name);
        auto after = kept(name);
        EXPECT_EQ(after["scene"], wide["scene"]);
        EXPECT_EQ(after["active"], wide["active"]) << "the same objects, panels, rings";
        EXPECT_EQ(after["labels"], wide["labels"]);
        EXPECT_EQ(after["store"], wide["store"]);
    }
    // The screenshot has the new size: width and height from the PNG header.
    std::ifstream png(file("tall.png"), std::ios::binary);
    unsigned char header[24] = {};
    png.read(reinterpret_cast<char*>(header), sizeof header);
    auto be32 = [&](int at) {
        return (header[at] << 24) | (header[at + 1] << 16) | (header[at + 2] << 8) | header[at + 3];
    };
    EXPECT_EQ(be32(16), 540);
    EXPECT_EQ(be32(20), 960);
    auto won = readJson(file("won.json"));
    EXPECT_TRUE(e2e::isActive(won, "Canvas/WinCan")) << "three more finds after the resizes win";
    EXPECT_EQ(won["store"]["LCoin0"], 5);
}

}  // namespace
