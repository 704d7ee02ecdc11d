// The board that a level start builds: markers per difference on both pictures, pictures,
// hearts and dots, the "+" button, the advert countdown, and levels that cannot be built.
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "level_play/GameData.h"
#include "platform/log/Log.h"
#include "platform/physics2d/Colliders.h"
#include "state/SceneTable.h"
#include "state/StoredKeys.h"
#include "tests/level_play/PlayFixture.h"

namespace play {
namespace {

using BoardTest = PlayTest;

struct MarkerCase {
    int k;
    float x, y;
    bool box;
    float w, h;
};

// Level 1's line mixes member orders, extra members and absent members.
const MarkerCase kLevel1[] = {
    {0, -300, 200, false, 0, 0}, {1, 250, -150, false, 0, 0}, {2, 100, 100, true, 200, 120},
    {3, 0, -250, false, 0, 0},   {4, -100, -50, false, 0, 0},
};

TEST_F(BoardTest, EveryDifferenceGetsATwinMarkerOnEachPicture) {
    startLevel(0);
    for (ts::Object* picture : {&original(), &different()}) {
        SCOPED_TRACE(picture->name());
        ASSERT_EQ(picture->childCount(), 5u);
        for (const MarkerCase& c : kLevel1) {
            SCOPED_TRACE(c.k);
            ts::Object& m = *picture->child(c.k);
            EXPECT_EQ(m.name(), "CircleImg" + std::to_string(c.k));
            EXPECT_EQ(m.tag(), "Circle");
            EXPECT_EQ(m.localPosition, (ts::Vec3{c.x, c.y, 0}));
            EXPECT_EQ(m.localScale, (ts::Vec3{1, 1, 1}));
            if (!c.box) {
                EXPECT_EQ(m.childCount(), 0u);
                EXPECT_TRUE(m.get<ts::CircleCollider2D>()->enabled);
                EXPECT_EQ(alpha(m), 0.0f);
                continue;
            }
            EXPECT_EQ(m.get<ts::BoxCollider2D>()->size, (ts::Vec2{c.w, c.h}));
            ASSERT_EQ(m.childCount(), 1u);
            ts::Object& ring = *m.child(0);
            EXPECT_EQ(ring.localPosition, (ts::Vec3{1, 1, 1}));
            EXPECT_EQ(ring.localScale, (ts::Vec3{1, 1, 1}));
            EXPECT_FALSE(ring.get<ts::CircleCollider2D>()->enabled);
            EXPECT_NE(ring.tag(), "Circle");
            EXPECT_EQ(alpha(ring), 0.0f);
        }
    }
}

TEST_F(BoardTest, PicturesOverlayHeartsAndDotsAreSetForTheLevel) {
    startLevel(2);
    EXPECT_EQ(spritePath(original()), "OriginalImg/img_original_3");
    EXPECT_EQ(spritePath(different()), "DiffrentImg/img_different_3");
    EXPECT_EQ(spritePath(*h.find("Canvas/TopBlurObj")), "OriginalImg/img_original_3");
    EXPECT_EQ(original().localScale, (ts::Vec3{2, 2, 0}));
    EXPECT_EQ(different().localScale, (ts::Vec3{2, 2, 0}));
    for (int i = 0; i < 3; ++i) EXPECT_EQ(spritePath(heart(i)), "ui/heart_red") << i;
    for (int i = 0; i < 5; ++i) EXPECT_EQ(spritePath(dot(i)), "ui/dot_black") << i;
    EXPECT_EQ(original().childCount(), 6u);
}

// "pos" empty, no "pos", invalid JSON, a JSON array, the empty line after the last line feed,
// and no line at all.
TEST_F(BoardTest, UnusableLevelLineReturnsToLevelSelection) {
    for (int index : {3, 5, 6, 7, 8, 9}) {
        SCOPED_TRACE(index);
        ts::log::LogCapture log;
        startLevel(index);
        EXPECT_TRUE(log.contains("LevelInfo"));
        EXPECT_TRUE(log.contains("back to level selection"));
        EXPECT_EQ(original().childCount(), 0u);
        h.step();
        EXPECT_EQ(ts::Scenes::currentIndex(), 2);
    }
}

// A copy of the fixture content without one file; built before the harness that reads it.
struct ContentCopy {
    explicit ContentCopy(const char* removed) {
        std::filesystem::copy(TS_FIXTURES_DIR, dir.path(),
                              std::filesystem::copy_options::recursive);
        std::filesystem::remove(dir.path() / removed);
    }
    ts::TempDir dir;
};

class MissingTemplateTest : private ContentCopy, public PlayTest {
  protected:
    MissingTemplateTest()
        : ContentCopy("resources/SquareImg.json"), PlayTest(options(dir.path().string())) {}
};

TEST_F(MissingTemplateTest, BoardNeedingItReturnsToLevelSelection) {
    ts::log::LogCapture log;
    startLevel(0);  // its third difference is a box
    EXPECT_TRUE(log.contains("SquareImg"));
    h.runFor(5.0);
    EXPECT_EQ(ts::Scenes::currentIndex(), 2);

    startLevel(1);  // circles only: plays
    finishIntro();
    EXPECT_EQ(ts::Scenes::currentIndex(), 3);
}

// A copy of the fixture content with these level lines instead of its own.
struct LevelLines {
    explicit LevelLines(const std::vector<std::string>& lines) {
        std::filesystem::copy(TS_FIXTURES_DIR, dir.path(),
                              std::filesystem::copy_options::recursive);
        std::ofstream out(dir.path() / "LevelInfo", std::ios::trunc);
        for (const std::string& line : lines) out << line << "\n";
    }
    ts::TempDir dir;
};

std::string manyCircles(int count) {
    std::string line = R"({"pos": [)";
    for (int i = 0; i < count; ++i)
        line += (i == 0 ? "" : ", ") + std::string(R"({"x": )") + std::to_string(i % 500 - 250) +
                R"(, "y": )" + std::to_string(i / 500 * 10 - 100) + "}";
    return line + "]}";
}

class LevelLineTest : private LevelLines, public PlayTest {
  protected:
    LevelLineTest()
        : LevelLines({
              R"({"pos": "abc"})",
              R"({"pos": [1, "a", null, [2], {"x": "5", "y": 1}, {"x": 1, "y": true}]})",
              R"({"pos": [{"x": "a", "y": 0}, {"x": 10, "y": 20}, {"y": 30}, {"x": 300, "y": 200},)"
              R"( {"x": -300, "y": 200}, {"x": 300, "y": -200}]})",
              manyCircles(10000),
          }),
          PlayTest(options(dir.path().string())) {}
};

TEST_F(LevelLineTest, LineWithoutAUsableEntryReturnsToLevelSelection) {
    for (int index : {0, 1}) {
        SCOPED_TRACE(index);
        ts::log::LogCapture log;
        startLevel(index);
        EXPECT_TRUE(
            log.contains("LevelInfo line " + std::to_string(index) + " has no usable entry"));
        EXPECT_TRUE(log.contains("back to level selection"));
        EXPECT_EQ(original().childCount(), 0u);
        h.step();
        EXPECT_EQ(ts::Scenes::currentIndex(), 2);
    }
}

TEST_F(LevelLineTest, UnusableEntriesAreLeftOutAndTheRestPlays) {
    ts::log::LogCapture log;
    play(2);
    EXPECT_TRUE(log.contains("LevelInfo line 2: left out 1 of 6 entries"));
    ASSERT_EQ(original().childCount(), 5u);
    EXPECT_EQ(marker(original(), 0).localPosition, (ts::Vec3{10, 20, 0}));
    EXPECT_EQ(marker(original(), 1).localPosition, (ts::Vec3{0, 30, 0}));
    tapMarker(original(), 0);
    EXPECT_EQ(game().winCount, 1);
}

// Ten thousand entries would be twenty thousand markers walked every frame.
TEST_F(LevelLineTest, OnlyTheFirstEntriesOfAHugeLineAreUsed) {
    ts::log::LogCapture log;
    play(3);
    EXPECT_EQ(log.count("LevelInfo line 3 has 10000 entries; only the first 64 are used"), 1u);
    EXPECT_EQ(original().childCount(), GameData::kMaxEntries);
    EXPECT_EQ(different().childCount(), GameData::kMaxEntries);
    EXPECT_EQ(marker(original(), 63).localPosition, (ts::Vec3{-187, -100, 0}));
    EXPECT_EQ(original().findChild("CircleImg64"), nullptr);
}

// Four good circles, for a level to be completed with one more entry.
std::string fourCircles() {
    return R"({"x": -300, "y": 200}, {"x": 300, "y": 200}, {"x": -300, "y": -200}, )"
           R"({"x": 300, "y": -200})";
}

class WinnableTest : private LevelLines, public PlayTest {
  protected:
    WinnableTest()
        : LevelLines({
              R"({"pos": [)" + fourCircles() + "]}",
              R"({"pos": [)" + fourCircles() + R"(, {"x": 0, "y": 0, "w": 40, "h": 0}]})",
              R"({"pos": [)" + fourCircles() + R"(, {"x": 0, "y": 0, "w": 0, "h": 30}]})",
              R"({"pos": [)" + fourCircles() + R"(, {"x": 700, "y": 0}]})",
              R"({"pos": [)" + fourCircles() + R"(, {"x": 0, "y": -500, "w": 200, "h": 200}]})",
              R"({"pos": [)" + fourCircles() + R"(, {"x": 1e30, "y": -1e30}]})",
              R"({"pos": [{"x": 0, "y": 0}, {"x": 0, "y": 0}, {"x": -300, "y": 200},)"
              R"( {"x": 300, "y": 200}, {"x": 300, "y": -200}]})",
              R"({"pos": [{"x": 10, "y": 0}, {"x": -300, "y": 200}, {"x": 300, "y": 200},)"
              R"( {"x": 300, "y": -200}, {"x": 0, "y": 0, "w": 200, "h": 200}]})",
              R"({"pos": [)" + fourCircles() + R"(, {"x": 0, "y": 0, "w": 1e12, "h": 1e12}]})",
              // Playable: a box given with negative sizes (the hit test takes their size), a
              // circle half outside the picture, two circles that overlap but not wholly, and
              // a box without height beside five good differences.
              R"({"pos": [{"x": 0, "y": 0, "w": -100, "h": -60}, {"x": -521, "y": 0}, )"
              R"({"x": 300, "y": 200}, {"x": 340, "y": 200}, {"x": 300, "y": -200}]})",
              R"({"pos": [)" + fourCircles() +
                  R"(, {"x": 0, "y": 250}, {"x": 0, "y": 0, "w": 40, "h": 0}]})",
          }),
          PlayTest(options(dir.path().string())) {}
};

// A level that cannot be won by tapping is refused at its start with the reason, whatever the
// hints a player may hold: hints run out, the level would not.
TEST_F(WinnableTest, ALevelThatCanNeverBeWonReturnsToLevelSelection) {
    struct Case {
        int index;
        const char* reason;
    };
    const Case cases[] = {
        {0, "4 of its 4 differences can be found by a tap and a win needs 5"},
        {1, "difference 4 has no area to tap"},
        {2, "difference 4 has no area to tap"},
        {3, "difference 4 lies outside the picture"},
        {4, "difference 4 lies outside the picture"},
        {5, "difference 4 lies outside the picture"},
        {6, "difference 0 lies wholly under difference 1"},
        {7, "difference 0 lies wholly under difference 4"},
        {8, "difference 3 lies wholly under difference 4"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.index);
        ts::log::LogCapture log;
        startLevel(c.index);
        EXPECT_TRUE(log.contains("LevelInfo line " + std::to_string(c.index) + " (level " +
                                 std::to_string(c.index + 1) + ") can never be won"));
        EXPECT_TRUE(log.contains(c.reason));
        EXPECT_TRUE(log.contains("back to level selection"));
        h.step();
        EXPECT_EQ(ts::Scenes::currentIndex(), SceneTable::kLevelSelection);
    }
    // The list goes on with the next level.
    play(9);
    EXPECT_EQ(ts::Scenes::currentIndex(), SceneTable::kGamePlay);
}

TEST_F(WinnableTest, OddButReachableDifferencesPlay) {
    play(9);
    for (auto [k, x, y] : {std::tuple{0, 45.0f, 25.0f},
                           {1, -515.0f, 0.0f},
                           {2, 260.0f, 200.0f},
                           {3, 390.0f, 200.0f},
                           {4, 300.0f, -200.0f}}) {
        tapOn(original(), x, y);
        EXPECT_EQ(game().winCount, k + 1) << "difference " << k;
    }
    EXPECT_EQ(game().losecount, 3);
}

// Level 11 has no pictures: the images stay empty and the level plays on; its box without
// height is never hit.
TEST_F(WinnableTest, BoxWithoutHeightIsNeverHit) {
    play(10);
    EXPECT_EQ(spritePath(original()), "");
    EXPECT_EQ(spritePath(heart(0)), "ui/heart_red");
    EXPECT_EQ(spritePath(dot(4)), "ui/dot_black");
    EXPECT_FALSE(h.find("Canvas/TopBlurObj")->activeSelf());
    EXPECT_TRUE(game().Showhinbutton->interactable);
    ASSERT_EQ(original().childCount(), 6u);
    EXPECT_EQ(marker(original(), 5).get<ts::BoxCollider2D>()->size, (ts::Vec2{40, 0}));
    tapMarker(original(), 5);
    EXPECT_EQ(game().losecount, 2);
    EXPECT_EQ(alpha(*marker(original(), 5).child(0)), 0.0f);
}

TEST_F(BoardTest, PlusButtonOnlyInEnglishForTheWholeLevel) {
    for (int lang : {0, 1, 2}) {
        SCOPED_TRACE(lang);
        ts::Prefs::setInt(StoredKeys::kSelectlang, lang);
        play(0);
        EXPECT_EQ(game().Plusbtn->object().activeSelf(), lang == 0);
    }
}

TEST_F(BoardTest, AdvertCountdownIsDrawnOnceARun) {
    startLevel(0);
    int32_t drawn = GamePlayScript::showAdCount;
    EXPECT_TRUE(drawn == 4 || drawn == 5) << drawn;
    EXPECT_FALSE(GamePlayScript::ischeckshowad);
    GamePlayScript::showAdCount = 9;
    startLevel(1);
    EXPECT_EQ(GamePlayScript::showAdCount, 9);

    // Both values come up.
    std::set<int32_t> seen;
    for (uint64_t seed = 1; seed <= 40 && seen.size() < 2; ++seed) {
        h.engine().services().random().seed(seed);
        GamePlayScript::ischeckshowad = true;
        startLevel(0);
        seen.insert(GamePlayScript::showAdCount);
    }
    EXPECT_EQ(seen, (std::set<int32_t>{4, 5}));
}

}  // namespace
}  // namespace play
