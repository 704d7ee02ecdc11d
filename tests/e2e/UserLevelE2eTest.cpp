// A level of the player's own: made by twinsight-author from a painted pair in a user content
// folder (made by its init), then won in the real player by tapping where the changes are.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>

#include "platform/resources/ContentSource.h"
#include "platform/resources/SpriteData.h"
#include "platform/testing/Harness.h"
#include "tests/e2e/PlayerRun.h"
#include "tests/tools/PaintedPair.h"
#include "tools/levelgen/LevelChecker.h"

namespace {

namespace fs = std::filesystem;
using e2e::kOriginalY;
using e2e::kRealContent;
using e2e::readJson;

// The author tool and the player are run here as separate programs that meet only in two folders.
// The tool writes a level into the content folder and a thumbnail into the data folder, and the
// player is then started on both. Each step needs the files of the one before, so the exit codes
// are asserted and a failed step ends the test with that program's output.
TEST(UserLevelE2e, ALevelMadeByTheAuthorToolIsWonByTappingItsChanges) {
    ts::TempDir dir;
    auto file = [&](const std::string& name) { return (dir.path() / name).string(); };
    // The size 1042 by 763 is used again below to turn the painted spots into tap positions, so
    // both places must change together.
    ts::levelgen::Image photo = painted::paintPhoto(1042, 763);
    ts::levelgen::Image edited = painted::copyOf(photo);
    // The spots painted here are the very ones tapped later. The level is won only if the tool
    // finds these changes by itself, since it is given just the two pictures.
    for (int i = 0; i < 5; ++i) painted::paintChange(edited, painted::kSpots[i]);
    ASSERT_TRUE(photo.writePng(file("photo.png")) && edited.writePng(file("edited.png")));

    fs::path user = dir.path() / "mine";
    auto init =
        e2e::runProgram(TWINSIGHT_AUTHOR_EXE,
                        {"init", user.string(), "--from", kRealContent.string()}, file("init.txt"));
    ASSERT_EQ(init.code, 0) << init.output;
    // Only the player's own level is listed, so it is the first button of level selection.
    std::ofstream(user / "LevelInfo", std::ios::trunc) << "";
    // The folders are emptied but must exist again, as the copied pictures belong to levels that
    // are no longer listed. With no level left, the added one gets number 1 and the check further
    // down counts it alone.
    for (const char* folder : {"resources/OriginalImg", "resources/DiffrentImg"}) {
        fs::remove_all(user / folder);
        fs::create_directories(user / folder);
    }
    // The data folder is the one the player is given later, so the thumbnail the tool leaves there
    // lies where the game looks.
    auto add = e2e::runProgram(TWINSIGHT_AUTHOR_EXE,
                               {"add", file("photo.png"), file("edited.png"), "--content",
                                user.string(), "--data-dir", file("data")},
                               file("add.txt"));
    ASSERT_EQ(add.code, 0) << add.output;
    EXPECT_NE(add.output.find("level 1 added"), std::string::npos) << add.output;
    EXPECT_NE(add.output.find("preview: "), std::string::npos);
    // The manifest lists the new level, and the game's thumbnail cache already holds the level
    // button's picture under the name the game gives it (after the manifest's new hash).
    const auto manifest = readJson(user / "manifest.json");
    EXPECT_TRUE(manifest["files"].contains("resources/OriginalImg/img_original_1.png"));
    // The name is 16 hexadecimal digits, padded with zeros, then ".png": 20 characters and the
    // closing null, which fits in 32. The digest covers the manifest hash, the picture's path and
    // the thumbnail width, joined by "|", so a change to any of them gives another name.
    char name[32];
    std::snprintf(
        name, sizeof name, "%016llx.png",
        static_cast<unsigned long long>(ts::ContentSource::digest(
            manifest["hash"].get<std::string>() + "|resources/OriginalImg/img_original_1.png|" +
            std::to_string(ts::SpriteData::kThumbnailWidth))));
    EXPECT_TRUE(fs::is_regular_file(dir.path() / "data" / "thumbnails" / name)) << name;
    auto check = e2e::runProgram(TWINSIGHT_AUTHOR_EXE, {"check", "--content", user.string()},
                                 file("check.txt"));
    EXPECT_EQ(check.code, 0) << check.output;
    EXPECT_NE(check.output.find("1 levels OK"), std::string::npos) << check.output;
    // The shipped content is as it was.
    EXPECT_FALSE(fs::exists(kRealContent / "previews"));

    std::string script =
        "6 click HomeManagerScript.PlayBtnClick\n"
        "8 click LevelSelectionManager.StartBtnClick\n";
    // The taps fall at 17, 17.5, 18, 18.5 and 19 s, well after the start click at 8 s, because the
    // level takes time to open.
    double t = 17;
    for (int i = 0; i < 5; ++i) {
        // A spot is a fraction of the picture from its top left corner, while a tap counts from
        // the middle with y upwards. A spot at 0.25, 0.25 would give x = -0.25 * 1042 = -260.5,
        // rounded to -261, and y = 0.25 * 763 = 190.75, rounded to 191. kOriginalY then moves the
        // tap onto the original picture.
        int x = static_cast<int>(std::lround((painted::kSpots[i].x - 0.5) * 1042));
        int y = static_cast<int>(std::lround((0.5 - painted::kSpots[i].y) * 763));
        script += std::to_string(t) + " tap " + std::to_string(x) + " " +
                  std::to_string(kOriginalY + y) + "\n";
        t += 0.5;
    }
    // The dump comes 3 s after the last tap, which leaves time for the win panel. Quitting waits
    // until 22.1 so that the dump and the screenshot are made first.
    script +=
        "22 dump " + file("won.json") + "\n22 screenshot " + file("won.png") + "\n22.1 quit\n";
    std::ofstream(file("script.txt")) << script;
    auto run = e2e::runProgram(
        TWINSIGHT_EXE,
        {"--headless", "--fast", "--fixed-dt", "0.0166667", "--offline", "--content", user.string(),
         "--data-dir", file("data"), "--script", file("script.txt")},
        file("output.txt"));
    ASSERT_EQ(run.code, 0) << run.output;
    auto won = readJson(file("won.json"));
    EXPECT_EQ(won["scene"]["index"], 3) << run.output;
    EXPECT_TRUE(e2e::isActive(won, "Canvas/WinCan")) << run.output;
    // The stored key counts levels from 0 while the header counts from 1, so LCoin0 belongs to
    // "Level : 1". Its 5 matches the five differences found.
    EXPECT_EQ(won["store"]["LCoin0"], 5);
    EXPECT_EQ(won["labels"]["Canvas/Header/LevelText"], "Level : 1");
}

// A level whose first difference lies wholly under its second can be won by no tap: the
// player refuses it with a line and stays on the level list, where it was before.
TEST(UserLevelE2e, ALevelThatCanNeverBeWonIsRefusedWithALine) {
    ts::TempDir dir;
    auto file = [&](const std::string& name) { return (dir.path() / name).string(); };
    fs::path user = dir.path() / "mine";
    auto init =
        e2e::runProgram(TWINSIGHT_AUTHOR_EXE,
                        {"init", user.string(), "--from", kRealContent.string()}, file("init.txt"));
    ASSERT_EQ(init.code, 0) << init.output;
    std::string levels;
    {
        // The inner block closes the file before it is written again below.
        std::ifstream in(user / "LevelInfo", std::ios::binary);
        levels.assign(std::istreambuf_iterator<char>(in), {});
    }
    // Only the first line is parsed and replaced. The rest is put back from the newline on, byte
    // for byte, so the file must hold a newline: without one, substr(end) would throw.
    const size_t end = levels.find('\n');
    auto first = nlohmann::json::parse(levels.substr(0, end));
    // Two equal rectangles leave no point of difference 0 uncovered by difference 1. Of the 5
    // differences 4 can then be tapped, which are the numbers the refusal must name.
    first["pos"][1] = first["pos"][0];
    std::ofstream(user / "LevelInfo", std::ios::trunc | std::ios::binary)
        << first.dump() << levels.substr(end);
    std::ofstream(file("script.txt")) << "6 click HomeManagerScript.PlayBtnClick\n"
                                         "8 click LevelSelectionManager.StartBtnClick\n"
                                         "12 dump "
                                      << file("after.json") << "\n12.1 quit\n";
    auto run = e2e::runProgram(
        TWINSIGHT_EXE,
        {"--headless", "--fast", "--fixed-dt", "0.0166667", "--offline", "--content", user.string(),
         "--data-dir", file("data"), "--script", file("script.txt")},
        file("output.txt"));
    ASSERT_EQ(run.code, 0) << run.output;
    EXPECT_NE(run.output.find("LevelInfo line 0 (level 1) can never be won: 4 of its 5 "
                              "differences can be found by a tap and a win needs 5 (difference 0 "
                              "lies wholly under difference 1)"),
              std::string::npos)
        << run.output;
    // Index 2 is the level list. The won level in the test above ends at index 3.
    EXPECT_EQ(readJson(file("after.json"))["scene"]["index"], 2) << run.output;
}

// Two runs of the tool at once on one content folder: each level gets a number of its own
// and both stay; the second run says it waits for the first.
TEST(UserLevelE2e, TwoAuthorRunsAtOnceAddTwoLevels) {
    ts::TempDir dir;
    auto file = [&](const std::string& name) { return (dir.path() / name).string(); };
    ts::levelgen::Image photo = painted::paintPhoto(1042, 763);
    ts::levelgen::Image edited = painted::copyOf(photo);
    for (int i = 0; i < 5; ++i) painted::paintChange(edited, painted::kSpots[i]);
    ASSERT_TRUE(photo.writePng(file("photo.png")) && edited.writePng(file("edited.png")));
    fs::path user = dir.path() / "mine";
    ASSERT_EQ(
        e2e::runProgram(TWINSIGHT_AUTHOR_EXE,
                        {"init", user.string(), "--from", kRealContent.string()}, file("init.txt"))
            .code,
        0);
    bool ok = false;
    // The count is taken before either run starts, as the expected numbers follow from it. With 20
    // levels, say, the runs must add 21 and 22 and the check must report 22.
    const int before =
        static_cast<int>(ts::levelgen::LevelChecker::readLevelLines(user.string(), ok).size());
    ASSERT_TRUE(ok);
    const std::vector<std::string> args{"add",       file("photo.png"), file("edited.png"),
                                        "--content", user.string(),     "--data-dir",
                                        file("data")};
    // Both are started before either is waited for, so that they can overlap. Each has its own
    // log, as a shared one would be overwritten.
    pid_t first = e2e::startProgram(TWINSIGHT_AUTHOR_EXE, args, file("first.txt"));
    pid_t second = e2e::startProgram(TWINSIGHT_AUTHOR_EXE, args, file("second.txt"));
    auto a = e2e::finishProgram(first, file("first.txt"));
    auto b = e2e::finishProgram(second, file("second.txt"));
    ASSERT_EQ(a.code, 0) << a.output;
    ASSERT_EQ(b.code, 0) << b.output;
    // Either run may get the lower number, so the messages are looked for in both outputs
    // together.
    const std::string both = a.output + b.output;
    for (int n : {before + 1, before + 2}) {
        EXPECT_NE(both.find("level " + std::to_string(n) + " added"), std::string::npos) << both;
        EXPECT_TRUE(
            fs::is_regular_file(ts::levelgen::LevelChecker::originalPath(user.string(), n)));
        EXPECT_TRUE(fs::is_regular_file(ts::levelgen::LevelChecker::changedPath(user.string(), n)));
    }
    auto check = e2e::runProgram(TWINSIGHT_AUTHOR_EXE, {"check", "--content", user.string()},
                                 file("check.txt"));
    EXPECT_EQ(check.code, 0) << check.output;
    EXPECT_NE(check.output.find(std::to_string(before + 2) + " levels OK"), std::string::npos)
        << check.output;
}

}  // namespace
