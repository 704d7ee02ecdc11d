// The landscape rules of scene files: how anchors, fit, match and grid columns place objects on
// a wide screen, the way back to portrait, and the rules the loader refuses.
#include <gtest/gtest.h>

#include <fstream>

#include "platform/log/Log.h"
#include "platform/scene/GridLayout.h"
#include "platform/scene/ScrollView.h"
#include "platform/testing/Harness.h"

namespace ts {
namespace {

class LayoutTest : public ::testing::Test {
  protected:
    void write(const std::string& rel, const std::string& text) {
        std::filesystem::create_directories((dir.path() / rel).parent_path());
        std::ofstream(dir.path() / rel) << text;
    }
    std::unique_ptr<Harness> load(const std::string& scene) {
        write("scenes/a.json", scene);
        auto h = std::make_unique<Harness>(HarnessOptions{dir.path(), {}, {"scenes/a.json"}});
        h->loadScene(0);
        return h;
    }
    TempDir dir;
};

// A canvas 1080 x 1920 at scale 0.01, as the game's scenes are.
const char* kScene = R"({"format":1,"objects":[
 {"name":"Canvas","scale":[0.01,0.01,1],"size":[1080,1920],
  "landscape":{"anchorMin":[0,0],"anchorMax":[1,1]},
  "children":[
   {"name":"Bar","pos":[0,860],"size":[1080,200],
    "landscape":{"anchorMin":[0,1],"anchorMax":[1,1],"pos":[0,-75],"size":[0,150]},
    "children":[
     {"name":"Back","pos":[-445,20],"size":[130,130],"landscape":{"anchorMin":[0,0.5],"pos":[85,0]}},
     {"name":"Fixed","pos":[100,20],"size":[50,50]}]},
   {"name":"Board","size":[1080,1920],
    "landscape":{"anchorMin":[0,0],"anchorMax":[1,1],"pos":[0,-75],"size":[-16,-166],"fit":[2144,787]},
    "children":[
     {"name":"Left","pos":[0,372],"size":[1042,763],"landscape":{"pos":[-539,0]}},
     {"name":"Guard","active":false,"landscape":{"active":true}}]},
   {"name":"Cover","pos":[0,372],"size":[1042,763],"landscape":{"match":"Canvas/Board/Left"}},
   {"name":"Grid","size":[1080,1000],
    "landscape":{"anchorMin":[0,0.5],"anchorMax":[1,0.5],"minColumns":4},
    "components":[{"type":"GridLayout","cellSize":[300,330],"spacing":[30,30],"columns":3}]}
  ]}]})";

struct Placed {
    Vec3 pos;
    Vec2 size;
    Vec3 scale;
    bool active;
    bool operator==(const Placed&) const = default;
};

std::map<std::string, Placed> placements(Engine& e) {
    std::map<std::string, Placed> out;
    e.walk(
        [&](Object& o) {
            out[o.path()] = {o.localPosition, o.size, o.localScale, o.activeSelf()};
        },
        false);
    return out;
}

TEST_F(LayoutTest, AWideScreenPlacesObjectsByTheirRulesAndPortraitGetsBackEveryValue) {
    auto h = load(kScene);
    Engine& e = h->engine();
    auto portrait = placements(e);
    e.services().camera().setScreenSize(1920, 1080);
    h->step();
    ASSERT_EQ(e.orientation(), Orientation::Landscape);

    // The canvas is 1920 high and as wide as the window: 3413.3 layout units.
    const float w = 1920.0f * 1920.0f / 1080.0f;
    Object& canvas = *h->find("Canvas");
    EXPECT_NEAR(canvas.size.x, w, 0.1f);
    EXPECT_FLOAT_EQ(canvas.size.y, 1920.0f);
    // A bar across the top, its button pinned to the left edge, the other kept as it was.
    Object& bar = *h->find("Canvas/Bar");
    EXPECT_NEAR(bar.size.x, w, 0.1f);
    EXPECT_FLOAT_EQ(bar.size.y, 150.0f);
    EXPECT_FLOAT_EQ(bar.localPosition.y, 960.0f - 75.0f);
    EXPECT_NEAR(h->find("Canvas/Bar/Back")->localPosition.x, -w / 2 + 85.0f, 0.1f);
    EXPECT_EQ(h->find("Canvas/Bar/Back")->localPosition.y, 0.0f);
    EXPECT_EQ(h->find("Canvas/Bar/Fixed")->localPosition, (Vec3{100, 20, 0}));
    // The board keeps its own units and is scaled evenly to fit under the bar.
    Object& board = *h->find("Canvas/Board");
    float s = (w - 16.0f) / 2144.0f;
    EXPECT_EQ(board.size, (Vec2{2144, 787}));
    EXPECT_NEAR(board.localScale.x, s, 1e-4f);
    EXPECT_EQ(board.localScale.x, board.localScale.y);
    EXPECT_EQ(h->find("Canvas/Board/Left")->localPosition, (Vec3{-539, 0, 0}));
    EXPECT_TRUE(h->find("Canvas/Board/Guard")->activeSelf());
    // What matches the left picture covers it exactly.
    Object& cover = *h->find("Canvas/Cover");
    EXPECT_NEAR(cover.worldPosition().x, h->find("Canvas/Board/Left")->worldPosition().x, 1e-4f);
    EXPECT_NEAR(cover.worldPosition().y, h->find("Canvas/Board/Left")->worldPosition().y, 1e-4f);
    EXPECT_NEAR(cover.size.x, 1042.0f * s, 0.01f);
    EXPECT_NEAR(cover.size.y, 763.0f * s, 0.01f);
    // As many columns as fit the width at the cell size: (3413 - 30) / 330.
    EXPECT_EQ(h->find("Canvas/Grid")->get<GridLayout>()->columns, 10);

    e.services().camera().setScreenSize(540, 960);
    h->step();
    EXPECT_EQ(e.orientation(), Orientation::Portrait);
    EXPECT_EQ(placements(e), portrait);
    EXPECT_EQ(h->find("Canvas/Grid")->get<GridLayout>()->columns, 3);
}

TEST_F(LayoutTest, TheLayoutFollowsTheWindowsShapeWithAMarginBetweenTheTwo) {
    auto h = load(kScene);
    Engine& e = h->engine();
    struct Step {
        int w, h;
        Orientation expected;
    } steps[] = {
        {1000, 1000, Orientation::Portrait},   // square: stays as it was
        {1190, 1000, Orientation::Portrait},   // not yet 1.2 times as wide
        {1200, 1000, Orientation::Landscape},  // 1.2: landscape
        {1000, 1000, Orientation::Landscape},  // back to square: stays landscape
        {1000, 1001, Orientation::Portrait},   // taller than wide: portrait
    };
    for (const Step& s : steps) {
        e.services().camera().setScreenSize(s.w, s.h);
        h->step();
        EXPECT_EQ(e.orientation(), s.expected) << s.w << "x" << s.h;
    }
    // A wider landscape window widens the canvas again, without a flip.
    e.services().camera().setScreenSize(2000, 1000);
    h->step();
    e.services().camera().setScreenSize(3000, 1000);
    h->step();
    EXPECT_NEAR(h->find("Canvas")->size.x, 1920.0f * 3.0f, 0.1f);
}

TEST_F(LayoutTest, ObjectsBuiltWhileWideArePlacedAtOnce) {
    write("resources/Thing.json", R"({"format":1,"objects":[{"name":"Thing","size":[10,10],
        "landscape":{"anchorMin":[1,0.5],"pos":[-5,0]}}]})");
    auto h = load(kScene);
    h->engine().services().camera().setScreenSize(1920, 1080);
    h->step();
    Object* thing = h->engine().instantiate("Thing", h->find("Canvas/Bar"));
    ASSERT_NE(thing, nullptr);
    EXPECT_NEAR(thing->localPosition.x, 1920.0f * 1920.0f / 1080.0f / 2 - 5.0f, 0.1f);
    // And a scene loaded while wide starts wide.
    h->loadScene(0);
    EXPECT_NEAR(h->find("Canvas")->size.x, 1920.0f * 1920.0f / 1080.0f, 0.1f);
}

TEST_F(LayoutTest, AScrolledListKeepsItsTopItemInViewAsItsColumnsChange) {
    auto h = load(R"({"format":1,"objects":[
     {"name":"Canvas","scale":[0.01,0.01,1],"size":[1080,1920],
      "landscape":{"anchorMin":[0,0],"anchorMax":[1,1]},
      "children":[{"name":"List","size":[1080,1000],
        "landscape":{"anchorMin":[0,0.5],"anchorMax":[1,0.5]},"components":[{"type":"ScrollView"}],
        "children":[{"name":"Content","size":[1080,1000],
          "landscape":{"anchorMin":[0,0.5],"anchorMax":[1,0.5],"minColumns":4},
          "components":[{"type":"GridLayout","cellSize":[300,330],"spacing":[30,30],"columns":3}]}]}]}]})");
    Object& content = *h->find("Canvas/List/Content");
    for (int i = 0; i < 90; ++i) h->engine().createObject("Item" + std::to_string(i), &content);
    h->step();
    auto& list = *h->find("Canvas/List")->get<ScrollView>();
    list.setOffset(5 * list.rowHeight());  // items 15 to 17 in the top row
    h->engine().services().camera().setScreenSize(1920, 1080);
    h->step();
    EXPECT_EQ(content.get<GridLayout>()->columns, 10);
    EXPECT_FLOAT_EQ(list.offset(), 1 * list.rowHeight()) << "items 10 to 19 in the top row";
    h->engine().services().camera().setScreenSize(540, 960);
    h->step();
    EXPECT_FLOAT_EQ(list.offset(), 3 * list.rowHeight()) << "items 9 to 11: item 10 still on top";
}

// Ten thousand items in a list of four rows in sight: objects for those rows and one either
// side only, each placed at its item; a row scrolled in takes the cells of the row that left,
// the rows still in sight keep theirs, and the columns of a wide screen are followed.
TEST_F(LayoutTest, ARecycledListKeepsCellsOnlyForTheRowsInSight) {
    auto h = load(R"({"format":1,"objects":[
     {"name":"Canvas","scale":[0.01,0.01,1],"size":[1080,1920],"children":[
      {"name":"List","size":[1080,1000],"components":[{"type":"ScrollView"}],
       "children":[{"name":"Content","size":[1080,1000],
        "components":[{"type":"GridLayout","cellSize":[300,330],"spacing":[30,30],"columns":3}]}]}]}]})");
    Object& content = *h->find("Canvas/List/Content");
    auto& grid = *content.get<GridLayout>();
    auto& list = *h->find("Canvas/List")->get<ScrollView>();
    int made = 0;
    std::vector<int> shown;
    grid.recycle(
        10000,
        [&]() -> Object* {
            ++made;
            return &h->engine().createObject("Cell", &content);
        },
        [&](Object& cell, int item) {
            cell.setName("Item" + std::to_string(item));
            shown.push_back(item);
        });
    const float row = list.rowHeight();
    // Every active cell shows an item in sight (or a row either side), where that item goes.
    auto check = [&](int firstRow, int lastRow) {
        int active = 0;
        for (Object* c : content.children()) {
            if (!c->activeSelf()) continue;
            ++active;
            const int item = grid.itemOf(*c);
            ASSERT_GE(item, 0);
            EXPECT_EQ(c->name(), "Item" + std::to_string(item));
            EXPECT_EQ(grid.cellOf(item), c);
            const float top = content.size.y * 0.5f - (c->localPosition.y + 165.0f);
            EXPECT_FLOAT_EQ(top, grid.itemTop(item));
            EXPECT_GE(item / grid.columns, firstRow);
            EXPECT_LE(item / grid.columns, lastRow);
        }
        const int lastItem = std::min(10000, (lastRow + 1) * grid.columns);
        EXPECT_EQ(active, lastItem - firstRow * grid.columns);
    };
    h->step();
    EXPECT_FLOAT_EQ(content.size.y, 40.0f + 3334 * 330.0f + 3333 * 30.0f);
    check(0, 3);
    EXPECT_EQ(made, 12);

    list.setOffset(1000 * row);  // rows 1000 to 1002 in sight, 999 and 1003 on either side
    h->step();
    check(999, 1003);
    EXPECT_LE(made, 15);
    shown.clear();
    list.setOffset(1001 * row);
    h->step();
    check(1000, 1004);
    EXPECT_EQ(shown, (std::vector<int>{3012, 3013, 3014})) << "only the row that came in";

    list.setOffset(list.maxOffset());  // the last row holds item 9999 alone
    h->step();
    ASSERT_NE(grid.cellOf(9999), nullptr);
    EXPECT_EQ(grid.cellOf(10000), nullptr);
    check(3330, 3333);

    grid.columns = 5;
    list.setOffset(400 * row);
    h->step();
    check(399, 403);
    EXPECT_EQ(grid.itemOf(*grid.cellOf(2000)), 2000);
    EXPECT_FLOAT_EQ(grid.cellOf(2000)->localPosition.x, -2 * 330.0f);
    EXPECT_LE(made, 25);
}

TEST_F(LayoutTest, BadRulesNameTheirJsonPath) {
    struct Case {
        const char* landscape;
        const char* message;
    } cases[] = {
        {R"("wide")", "/objects/0/landscape: must be an object of layout rules"},
        {R"({"anchors":[0,0]})", "/objects/0/landscape/anchors: unknown layout rule"},
        {R"({"anchorMin":[0,1.5]})", "/objects/0/landscape/anchorMin: expected [x, y] from 0 to 1"},
        {R"({"fit":[0,10]})",
         "/objects/0/landscape/fit: expected a [width, height] greater than 0"},
        {R"({"match":"X/Nope"})", "/objects/0/landscape/match: no object at path 'X/Nope'"},
        {R"({"minColumns":4})", "/objects/0/landscape/minColumns: only a GridLayout has columns"},
        {R"({"active":1})", "/objects/0/landscape/active: expected true or false"},
    };
    for (const Case& c : cases) {
        log::LogCapture capture;
        auto h = load(std::string(R"({"format":1,"objects":[{"name":"X","landscape":)") +
                      c.landscape + "}]}");
        EXPECT_TRUE(capture.contains(c.message)) << c.message;
        EXPECT_TRUE(h->engine().roots().empty());
    }
}

}  // namespace
}  // namespace ts
