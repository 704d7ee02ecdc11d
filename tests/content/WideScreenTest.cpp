// The shipped scenes on a wide screen: the two pictures side by side and large, a level won and
// pinched on them, the layout switched in the middle of a level without losing anything, and a
// level list with more columns.
#include <cmath>

#include "ContentFixture.h"
#include "level_play/GamePlayScript.h"
#include "level_play/PinchZoom.h"
#include "platform/core/WorldRect.h"
#include "platform/scene/GridLayout.h"
#include "platform/scene/Image.h"
#include "platform/scene/ScrollView.h"

namespace content_test {
namespace {

// Plays the shipped scenes headless in windows of several sizes and compares where things land in
// screen pixels. Tests either call playLevelOne, which walks the scenes up to a level that accepts
// taps, or load a scene themselves after setting the screen size. Taps and pinches then go in
// through the harness, and onScreen turns an object's world rectangle into pixels for the checks.
// A resize shows in those rectangles after a following step. Each test builds its own harness, but
// GamePlayScript::isStop is static and so is shared by the whole process.
constexpr const char* kLeftView = "Canvas/Board/OriginalView";
constexpr const char* kRightView = "Canvas/Board/DifferentView";
constexpr const char* kLeftPicture = "Canvas/Board/OriginalView/MainOriginalImg1";
constexpr const char* kRightPicture = "Canvas/Board/DifferentView/MainDifferentImg1";

// Pixels with y growing upward: min is the bottom-left corner and max the top-right, which is why
// the header's max.y equals the window height.
struct ScreenRect {
    ts::Vec2 min, max;
    float width() const { return max.x - min.x; }
    float height() const { return max.y - min.y; }
};

// The corners are converted one by one, so this holds as long as the camera neither turns nor
// mirrors the world; otherwise min and max could swap.
ScreenRect onScreen(ts::Harness& h, const ts::Object& o) {
    ts::Vec2 min, max;
    ts::worldRect(o, min, max);
    return {h.worldToScreen(min), h.worldToScreen(max)};
}

class WideScreenTest : public ContentTest {
  protected:
    // Level 1, played from the start, on a window of this size.
    std::unique_ptr<ts::Harness> playLevelOne(int w, int hgt) {
        auto h = makeHarness();
        // The size is set before the first load so that every scene is laid out for this window
        // from its first frame.
        h->engine().services().camera().setScreenSize(w, hgt);
        // Scenes 1 and 2 are passed through on the way to 3, which is SceneTable::kGamePlay; three
        // frames let each one settle before the next load.
        for (int i : {1, 2, 3}) {
            h->loadScene(i);
            h->step(3);
        }
        // Taps count once isStop clears, so callers may tap at once. An EXPECT is used because an
        // ASSERT cannot stand in a function that returns a value.
        EXPECT_TRUE(h->runUntil([] { return !GamePlayScript::isStop; }, 10.0))
            << "the intro opens play";
        return h;
    }
    // The reference belongs to the loaded play scene: fetch it again after a scene change.
    static GamePlayScript& game(ts::Harness& h) {
        return *h.find("Canvas/GameManager")->get<GamePlayScript>();
    }
    // The marker of a difference on one picture.
    static ts::Object& marker(ts::Harness& h, const char* picture, int k) {
        // The left path is wrapped in a std::string so that characters are compared, not
        // addresses. For the left picture and k = 2 the marker is
        // MainOriginalImg1/MainOriginalImg/CircleImg2; a path other than the left one is taken as
        // the right picture.
        ts::Object* m =
            h.find(std::string(picture) + "/" +
                   (picture == std::string(kLeftPicture) ? "MainOriginalImg" : "MainDifferentImg"))
                ->findChild("CircleImg" + std::to_string(k));
        EXPECT_NE(m, nullptr) << "difference " << k;
        return *m;
    }
    // Two fingers `gap` pixels apart about a screen point, spread to `factor` times that.
    static void pinch(ts::Harness& h, ts::Vec2 at, float gap, float factor, int frames) {
        ts::ScriptedInput& in = h.input();
        in.down(0, {at.x - gap / 2, at.y});
        in.down(1, {at.x + gap / 2, at.y});
        h.step();
        for (int f = 1; f <= frames; ++f) {
            // Both fingers stay level and equally far from the centre. With gap 200, factor 2 and
            // 12 frames, half is 108.3 in frame 1 and 200 in frame 12; the float factor keeps f /
            // frames from being an integer division.
            float half = gap / 2 * (1.0f + (factor - 1.0f) * f / frames);
            in.move(0, {at.x - half, at.y});
            in.move(1, {at.x + half, at.y});
            h.step();
        }
        // The fingers lift exactly where the last move left them, so the release adds no movement
        // of its own.
        float half = gap / 2 * factor;
        in.up(0, {at.x - half, at.y});
        in.up(1, {at.x + half, at.y});
        h.step(2);
    }
};

TEST_F(WideScreenTest, ThePicturesStandSideBySideAndCoverMostOfAFullHdScreen) {
    auto h = playLevelOne(1920, 1080);
    ScreenRect left = onScreen(*h, *h->find(kLeftView));
    ScreenRect right = onScreen(*h, *h->find(kRightView));
    EXPECT_LT(left.max.x, right.min.x) << "original left, changed copy right";
    EXPECT_FLOAT_EQ(left.min.y, right.min.y);
    // Width over height must stay at 1042:763, about 1.366, however large the view grows.
    EXPECT_NEAR(left.width() / left.height(), 1042.0f / 763.0f, 1e-3f) << "the aspect is kept";
    EXPECT_NEAR(left.width(), right.width(), 0.01f);
    for (const ScreenRect& r : {left, right}) {
        EXPECT_GE(r.min.x, 0.0f);
        EXPECT_LE(r.max.x, 1920.0f);
        EXPECT_GE(r.min.y, 0.0f);
    }
    // Below the header bar, whose top is the window's.
    ScreenRect header = onScreen(*h, *h->find("Canvas/Header"));
    EXPECT_LE(left.max.y, header.min.y);
    EXPECT_FLOAT_EQ(header.max.y, 1080.0f);
    EXPECT_FLOAT_EQ(header.width(), 1920.0f);
    // Both pictures together must fill 60% of 2,073,600 pixels, so each needs 622,080, about 922 x
    // 675 at this aspect. Side by side, neither can be wider than 960, which leaves little room
    // for margins.
    float covered = 2.0f * left.width() * left.height() / (1920.0f * 1080.0f);
    EXPECT_GE(covered, 0.60f);
    // The back and hint buttons are in the header row, the level's name (left-aligned) starts
    // after the back button.
    for (const char* b : {"Canvas/BottomBar/BackButton", "Canvas/BottomBar/HintButton"}) {
        // The buttons remain children of BottomBar in the object tree; just their place on the
        // screen moves up into the header row.
        ScreenRect r = onScreen(*h, *h->find(b));
        EXPECT_GE(r.min.y, header.min.y) << b;
        EXPECT_LE(r.max.y, header.max.y) << b;
    }
    EXPECT_GE(onScreen(*h, *h->find("Canvas/Header/LevelText")).min.x,
              onScreen(*h, *h->find("Canvas/BottomBar/BackButton")).max.x);
}

TEST_F(WideScreenTest, TapsOnTheRightHandPictureWinTheLevelAndThePanelSurvivesARotation) {
    auto h = playLevelOne(1280, 800);
    for (int k = 0; k < 5; ++k) h->tapWorld(marker(*h, kRightPicture, k).worldPosition().xy());
    EXPECT_EQ(game(*h).winCount, 5);
    // losecount starts at 3 and drops with a miss, so 3 means that none of the five taps missed.
    EXPECT_EQ(game(*h).losecount, 3);
    for (int k = 0; k < 5; ++k)
        EXPECT_TRUE(GamePlayScript::isFound(marker(*h, kLeftPicture, k))) << "both pictures";
    // An ASSERT, because the rotation checks below mean nothing unless the panel has opened.
    ASSERT_TRUE(h->runUntil([&] { return h->find("Canvas/WinCan")->activeInHierarchy(); }, 4.0));
    // The panel stays open through a turn to portrait and back, centred, its dimmer over all.
    for (auto [w, hgt] : {std::pair{800, 1280}, std::pair{1280, 800}}) {
        h->engine().services().camera().setScreenSize(w, hgt);
        // One frame has to be enough for the panel to follow the new window size.
        h->step();
        EXPECT_TRUE(h->find("Canvas/WinCan")->activeInHierarchy());
        ScreenRect card = onScreen(*h, *h->find("Canvas/WinCan/Card"));
        EXPECT_NEAR((card.min.x + card.max.x) / 2, w / 2.0f, 0.5f);
        ScreenRect dim = onScreen(*h, *h->find("Canvas/WinCan"));
        ScreenRect canvas = onScreen(*h, *h->find("Canvas"));
        // The dimmer is measured against the canvas in both orientations; the canvas itself is
        // held to the window's width just in landscape, 1280 in the second turn.
        EXPECT_LE(dim.min.x, canvas.min.x + 0.5f);
        EXPECT_GE(dim.max.x, canvas.max.x - 0.5f);
        if (w > hgt) {
            EXPECT_FLOAT_EQ(canvas.width(), static_cast<float>(w)) << "no bars";
        }
    }
}

TEST_F(WideScreenTest, APinchAboutAPointOfTheLeftPictureKeepsThatPointUnderTheFingers) {
    auto h = playLevelOne(1920, 1080);
    ts::Object& picture = *h->find(kLeftPicture);
    ScreenRect view = onScreen(*h, *h->find(kLeftView));
    // A point a third of the way in from the picture's top-left corner.
    ts::Vec2 at{view.min.x + view.width() / 3, view.max.y - view.height() / 3};
    // Converts a screen point to the picture's own coordinates, which pan and zoom leave
    // unchanged. With the picture at x = -4 and scale 0.02, world x = -3 becomes (-3 + 4) / 0.02 =
    // 50.
    auto pictureLocal = [&](ts::Vec2 screen) {
        ts::Vec3 world = h->engine().services().camera().screenToWorld(screen);
        ts::Vec3 c = picture.worldPosition();
        ts::Vec3 s = picture.worldScale();
        return ts::Vec2{(world.x - c.x) / s.x, (world.y - c.y) / s.y};
    };
    // Must be taken before the pinch, while the picture still has its first position and scale.
    ts::Vec2 before = pictureLocal(at);
    pinch(*h, at, 200.0f, 2.0f, 12);
    EXPECT_GT(picture.localScale.x, 1.5f) << "it zoomed";
    EXPECT_EQ(h->find(kRightPicture)->localScale, picture.localScale) << "both pictures";
    ts::Vec3 c = picture.worldPosition();
    ts::Vec3 s = picture.worldScale();
    // The reverse of pictureLocal, with the position and scale after the pinch: where the point
    // first touched is drawn now. It may drift by 2% of the view's width, about 18 pixels for a
    // view 922 wide.
    ts::Vec2 now = h->worldToScreen({c.x + before.x * s.x, c.y + before.y * s.y});
    EXPECT_LE(std::hypot(now.x - at.x, now.y - at.y), 0.02f * view.width());
    EXPECT_EQ(game(*h).losecount, 3) << "a pinch is no tap";
}

TEST_F(WideScreenTest, TheLayoutSwitchesMidLevelKeepingFindsHeartsZoomAndPictures) {
    auto h = playLevelOne(1920, 1080);
    for (int k = 0; k < 2; ++k) h->tapWorld(marker(*h, kRightPicture, k).worldPosition().xy());
    // A corner of the left picture holds no difference of level 1.
    ScreenRect view = onScreen(*h, *h->find(kLeftView));
    // A deliberate miss four pixels inside the bottom-left corner. It takes losecount from 3 to 2,
    // so the switch has a lost heart to preserve.
    h->tapWorld(
        h->engine().services().camera().screenToWorld({view.min.x + 4, view.min.y + 4}).xy());
    pinch(*h, {(view.min.x + view.max.x) / 2, (view.min.y + view.max.y) / 2}, 200.0f, 1.6f, 8);
    // These stop the test if the setup went wrong, so that a bad tap is not reported as a layout
    // fault.
    ASSERT_EQ(game(*h).winCount, 2);
    ASSERT_EQ(game(*h).losecount, 2);
    ts::Object& picture = *h->find(kLeftPicture);
    // Copies, while picture is a reference to the live object; the loop compares the two.
    ts::Vec3 zoom = picture.localScale;
    ts::Vec3 pan = picture.localPosition;
    ASSERT_GT(zoom.x, 1.0f);
    const ts::SpriteData* shown =
        h->find(kLeftPicture + std::string("/MainOriginalImg"))->get<ts::Image>()->sprite.get();
    size_t objects = 0;
    h->engine().walk([&](ts::Object&) { ++objects; }, false);

    // A portrait window, another landscape size, then the first size again. Zoom and pan must
    // match exactly at each, so the fit to a window must not be stored in the picture's own scale
    // or position.
    for (auto [w, hgt] : {std::pair{540, 960}, std::pair{1280, 800}, std::pair{1920, 1080}}) {
        h->engine().services().camera().setScreenSize(w, hgt);
        h->step(3);
        EXPECT_EQ(game(*h).winCount, 2);
        EXPECT_EQ(game(*h).losecount, 2);
        EXPECT_EQ(picture.localScale, zoom) << w << "x" << hgt;
        EXPECT_EQ(picture.localPosition, pan);
        EXPECT_EQ(h->find(kRightPicture)->localScale, zoom);
        for (int k = 0; k < 5; ++k)
            EXPECT_EQ(GamePlayScript::isFound(marker(*h, kRightPicture, k)), k < 2);
        EXPECT_EQ(
            h->find(kLeftPicture + std::string("/MainOriginalImg"))->get<ts::Image>()->sprite.get(),
            shown)
            << "the same picture, not loaded again";
        size_t now = 0;
        h->engine().walk([&](ts::Object&) { ++now; }, false);
        EXPECT_EQ(now, objects) << "nothing is built again";
        EXPECT_EQ(h->engine().scene().index, SceneTable::kGamePlay);
    }
    // Portrait is the phone's layout: the original above the changed copy.
    h->engine().services().camera().setScreenSize(540, 960);
    h->step();
    // With y growing upward, the original's bottom edge must lie above the copy's top edge.
    EXPECT_GT(onScreen(*h, *h->find(kLeftView)).min.y, onScreen(*h, *h->find(kRightView)).max.y);
}

TEST_F(WideScreenTest, LevelSelectionShowsAtLeastTwiceTheCardsOnAFullHdScreen) {
    // A fresh harness for each size, so neither count depends on a layout left by the other.
    auto cardsShown = [&](int w, int hgt) {
        auto h = makeHarness();
        h->engine().services().camera().setScreenSize(w, hgt);
        h->loadScene(SceneTable::kHome);
        h->loadScene(SceneTable::kLevelSelection);
        h->step(3);
        ts::Object& scroll = *h->find("Canvas/LevelScroll");
        ScreenRect shown = onScreen(*h, scroll);
        int n = 0;
        for (ts::Object* card : scroll.child(0)->children()) {
            ScreenRect r = onScreen(*h, *card);
            // Adds 1 for a card that lies wholly inside the scroll view; one cut by an edge adds
            // 0.
            n += r.min.x >= shown.min.x && r.max.x <= shown.max.x && r.min.y >= shown.min.y &&
                 r.max.y <= shown.max.y;
        }
        return std::pair{n, scroll.child(0)->get<ts::GridLayout>()->columns};
    };
    auto [phone, phoneColumns] = cardsShown(540, 960);
    auto [wide, wideColumns] = cardsShown(1920, 1080);
    EXPECT_EQ(phoneColumns, 3);
    EXPECT_GE(wideColumns, 4);
    EXPECT_GE(phone, 9);
    // The requirement grows with the phone count: 9 whole cards on the phone, three rows of 3, ask
    // for 18 here.
    EXPECT_GE(wide, 2 * phone) << phone << " cards on a phone, " << wide << " on a wide screen";
}

// A panel's dimmer covers the whole phone canvas, so on a wide screen it must cover the whole
// window, or the screen behind shows undimmed at both sides.
TEST_F(WideScreenTest, EveryFullScreenImageCoversTheWholeWideWindow) {
    auto h = makeHarness();
    h->engine().services().camera().setScreenSize(1920, 1080);
    for (int scene : {1, 2, 3}) {
        h->loadScene(scene);
        h->step(2);
        h->engine().walk(
            [&](ts::Object& o) {
                // Full-screen images are picked by their exact size of 1080 x 1920, and others are
                // skipped. The checks below cover the left and right edges.
                if (o.get<ts::Image>() == nullptr || !(o.size == ts::Vec2{1080, 1920})) return;
                ScreenRect r = onScreen(*h, o);
                EXPECT_LE(r.min.x, 0.5f) << o.path();
                EXPECT_GE(r.max.x, 1919.5f) << o.path();
            },
            false);
    }
}

}  // namespace
}  // namespace content_test
