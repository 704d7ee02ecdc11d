// Pinch zoom and drag of the pictures, and single-tap detection: which touches are taps,
// the scale limits, the pan limits, release of one finger, snap-back, blocked input.
#include "level_play/PinchZoom.h"
#include "platform/log/Log.h"
#include "tests/level_play/PlayFixture.h"

namespace play {
namespace {

class ZoomTest : public PlayTest {
  protected:
    void SetUp() override {
        play(1);  // no difference at the centre, where the fingers go
        // An open panel keeps a detected tap pending, so the tests can see it.
        h.find("Canvas/ShopCan")->setActive(true);
        centre = h.worldToScreen(zoom(0).worldPosition().xy());
    }

    ts::Object& zoom(int i) {
        return *h.find(i == 0 ? "Canvas/Board/OriginalHolder/MainOriginalImg1"
                              : "Canvas/Board/DifferentHolder/MainDifferentImg1");
    }
    void setZoom(float s, ts::Vec3 pos = {}) {
        for (int i : {0, 1}) {
            zoom(i).localScale = {s, s, 1};
            zoom(i).localPosition = pos;
        }
    }

    // Two fingers left and right of the centre, `gap` pixels apart.
    void twoDown(float gap) {
        a = centre - ts::Vec2{gap / 2, 0};
        b = centre + ts::Vec2{gap / 2, 0};
        h.input().down(0, a);
        h.input().down(1, b);
        h.step();
    }
    // One frame in which both fingers move: apart by `spread` pixels (negative: closer), and
    // both by `shift`.
    void pinchFrame(float spread, ts::Vec2 shift = {}) {
        a = a - ts::Vec2{spread / 2, 0} + shift;
        b = b + ts::Vec2{spread / 2, 0} + shift;
        h.input().move(0, a);
        h.input().move(1, b);
        h.step();
    }
    void liftBoth() {
        h.input().up(1, b);
        h.step();
        h.input().up(0, a);
        h.step();
    }

    ts::Vec2 centre, a, b;
};

struct TouchCase {
    const char* what;
    std::vector<double> movedFrames;  // durations of frames in which the finger moves
    double restSeconds;               // then resting, without moving
    int tapCount;
    bool isTap;
};

const TouchCase kTouches[] = {
    {"down, rest 2 s, up", {}, 2.0, 1, true},
    {"moves for 0.1 s", {0.05, 0.05}, 0.0, 1, true},
    {"moves for 0.1 s, then rests", {0.05, 0.05}, 1.0, 1, true},
    {"moves for 0.11 s", {0.05, 0.06}, 0.0, 1, false},
    {"moves in one long frame", {0.2}, 0.0, 1, false},
    {"second tap of a double tap", {}, 0.0, 2, false},
};

TEST_F(ZoomTest, SingleTapIsADownAndUpWithoutTravel) {
    for (const TouchCase& c : kTouches) {
        SCOPED_TRACE(c.what);
        ts::log::LogCapture log;
        ts::Vec2 p = centre;
        h.input().down(0, p, c.tapCount);
        h.step();
        EXPECT_FALSE(GamePlayScript::ishitsingle);  // a new press clears what was pending
        for (double dt : c.movedFrames) {
            p = p + ts::Vec2{4, 2};
            h.input().move(0, p);
            h.stepDt(dt);
        }
        h.runFor(c.restSeconds);
        h.input().up(0, p);
        h.step();
        EXPECT_EQ(GamePlayScript::ishitsingle, c.isTap);
        EXPECT_EQ(log.count("single tap"), c.isTap ? 2u : 0u);  // one per picture
        // At scale 1 a drag never moves a picture.
        EXPECT_EQ(zoom(0).localPosition, (ts::Vec3{}));
        GamePlayScript::ishitsingle = false;
        h.step();
    }
}

TEST_F(ZoomTest, LiftAfterAPinchIsNoTapAndTheNextPressStartsClean) {
    twoDown(100);
    pinchFrame(20);
    liftBoth();
    EXPECT_FALSE(GamePlayScript::ishitsingle);
    EXPECT_TRUE(zoom(0).get<PinchZoom>()->iszoomtouch);
    h.tapWorld(zoom(0).worldPosition().xy());
    EXPECT_TRUE(GamePlayScript::ishitsingle);
    EXPECT_FALSE(zoom(0).get<PinchZoom>()->iszoomtouch);
}

TEST_F(ZoomTest, PinchStepsBy007BetweenOneAndTwo) {
    ts::log::LogCapture log;
    twoDown(100);
    for (int i = 0; i < 14; ++i) pinchFrame(30);
    EXPECT_NEAR(zoom(0).localScale.x, 1.98f, 1e-4);
    pinchFrame(5);  // the 15th step, 2.05, is cut to 2
    for (int i : {0, 1}) EXPECT_EQ(zoom(i).localScale, (ts::Vec3{2, 2, 1})) << i;
    EXPECT_EQ(log.count("zoom inout"), 30u);

    // At 2 spreading is blocked; the pivot does not move the pictures either.
    ts::Vec3 at = zoom(0).localPosition;
    pinchFrame(30);
    EXPECT_EQ(zoom(0).localScale, (ts::Vec3{2, 2, 1}));
    EXPECT_EQ(zoom(0).localPosition, at);
    // Fingers that move without changing their distance change nothing.
    pinchFrame(0, {12, -7});
    EXPECT_EQ(zoom(0).localScale, (ts::Vec3{2, 2, 1}));

    for (int i = 0; i < 14; ++i) pinchFrame(-3);
    EXPECT_NEAR(zoom(0).localScale.x, 1.02f, 1e-4);
    pinchFrame(-3);
    for (int i : {0, 1}) EXPECT_EQ(zoom(i).localScale, (ts::Vec3{1, 1, 1})) << i;
    pinchFrame(-3);
    EXPECT_EQ(zoom(0).localScale, (ts::Vec3{1, 1, 1}));
}

TEST_F(ZoomTest, ScaleJustUnderTheLimitSpreadsOnceToIt) {
    setZoom(1.98f);
    twoDown(100);
    pinchFrame(10);
    EXPECT_EQ(zoom(0).localScale, (ts::Vec3{2, 2, 1}));
}

// Where a point of a picture (in its own layout units, from its centre) is on the screen.
ts::Vec2 onScreen(ts::Harness& h, const ts::Object& picture, ts::Vec2 point) {
    ts::Vec3 c = picture.worldPosition();
    ts::Vec3 k = picture.worldScale();
    return h.worldToScreen({c.x + point.x * k.x, c.y + point.y * k.y});
}

struct PivotCase {
    const char* what;
    int picture;     // the picture the fingers are over
    ts::Vec2 point;  // where, in that picture's layout units from its centre
};

const PivotCase kPivots[] = {
    {"near the top left corner of the original", 0, {-480, 340}},
    {"near the bottom right corner of the original", 0, {490, -350}},
    {"near the top right corner of the other picture", 1, {470, 330}},
    {"at the centre of the original", 0, {0, 0}},
};

// The picture point under the fingers stays under them while the scale goes from 1 to 2, and
// the other picture zooms about the same spot of its own.
TEST_F(ZoomTest, PinchKeepsThePointUnderTheFingers) {
    for (const PivotCase& c : kPivots) {
        SCOPED_TRACE(c.what);
        setZoom(1.0f);
        ts::Object& pinched = zoom(c.picture);
        centre = onScreen(h, pinched, c.point);
        float width = onScreen(h, pinched, {521, 0}).x - onScreen(h, pinched, {-521, 0}).x;
        twoDown(60);
        for (int i = 0; i < 20; ++i) {
            pinchFrame(8);
            ts::Vec2 seen = onScreen(h, pinched, c.point);
            EXPECT_NEAR(seen.x, (a.x + b.x) * 0.5f, 0.02f * width) << i;
            EXPECT_NEAR(seen.y, (a.y + b.y) * 0.5f, 0.02f * width) << i;
        }
        EXPECT_EQ(pinched.localScale, (ts::Vec3{2, 2, 1}));
        // Both pictures show the same part.
        EXPECT_NEAR(zoom(0).localPosition.x, zoom(1).localPosition.x, 1e-3);
        EXPECT_NEAR(zoom(0).localPosition.y, zoom(1).localPosition.y, 1e-3);
        liftBoth();
        h.step();
    }
}

// Fingers beside the pictures (over the header) zoom about the nearest edge of the picture, so
// the picture never leaves its pan limits while it grows.
TEST_F(ZoomTest, PinchBesideThePicturesStaysWithinThePanLimits) {
    centre = onScreen(h, zoom(0), {-700, 600});
    twoDown(60);
    for (int i = 0; i < 20; ++i) {
        pinchFrame(8);
        for (int k : {0, 1}) {
            ts::Vec3 s = zoom(k).localScale;
            ts::Vec3 p = zoom(k).localPosition;
            EXPECT_LE(std::abs(p.x), 521.0f * (s.x - 1) + 1e-3f) << i;
            EXPECT_LE(std::abs(p.y), 381.5f * (s.y - 1) + 1e-3f) << i;
        }
    }
    EXPECT_EQ(zoom(0).localScale, (ts::Vec3{2, 2, 1}));
    // The corner nearest the fingers stays where it was.
    EXPECT_NEAR(zoom(0).localPosition.x, 521.0f, 1e-3f);
    EXPECT_NEAR(zoom(0).localPosition.y, -381.5f, 1e-3f);
}

struct PanCase {
    float scale;
    ts::Vec2 drag;  // screen pixels in one frame
    ts::Vec2 expected;
};

const PanCase kPans[] = {
    {2.0f, {10, 20}, {9, 18}},
    {2.0f, {1000, 0}, {521, 0}},
    {2.0f, {-1000, -1000}, {-521, -381.5f}},
    {1.5f, {0, 1000}, {0, 190.75f}},
};

TEST_F(ZoomTest, DragPansAZoomedPictureWithinLimits) {
    for (const PanCase& c : kPans) {
        SCOPED_TRACE(c.scale);
        setZoom(c.scale);
        ts::log::LogCapture log;
        h.input().down(0, centre);
        h.step();
        h.input().move(0, centre + c.drag);
        h.step();
        for (int i : {0, 1}) {
            EXPECT_NEAR(zoom(i).localPosition.x, c.expected.x, 1e-3) << i;
            EXPECT_NEAR(zoom(i).localPosition.y, c.expected.y, 1e-3) << i;
        }
        EXPECT_EQ(log.count("drag touch"), 2u);
        EXPECT_TRUE(log.contains("drg time "));
        h.input().up(0, centre + c.drag);
        h.step();
        h.step();
    }
}

TEST_F(ZoomTest, LiftingOneOfTwoFingersPullsThePictureInside) {
    setZoom(1.5f, {500, -300, 0});
    twoDown(100);
    pinchFrame(-4);  // closing alone leaves it outside the limits of the new scale
    float s = zoom(0).localScale.x;
    EXPECT_NEAR(s, 1.43f, 1e-4);
    EXPECT_GT(zoom(0).localPosition.x, 521 * (s - 1));
    ts::log::LogCapture log;
    h.input().up(1, b);
    h.step();
    EXPECT_EQ(log.count("not zoom inout"), 2u);
    for (int i : {0, 1}) {
        EXPECT_NEAR(zoom(i).localPosition.x, 521 * (s - 1), 1e-3) << i;
        EXPECT_NEAR(zoom(i).localPosition.y, -381.5f * (s - 1), 1e-3) << i;
    }

    // Below scale 1 (never reached by pinching) the release resets the picture.
    h.input().up(0, a);
    h.step();
    setZoom(1, {40, 40, 0});
    zoom(0).localScale = {0.9f, 1, 1};
    twoDown(100);
    h.input().up(1, b);
    h.step();
    EXPECT_EQ(zoom(0).localScale, (ts::Vec3{1, 1, 1}));
    EXPECT_EQ(zoom(0).localPosition, (ts::Vec3{}));
}

struct SnapCase {
    bool isStop, isShowHintZoom, isnotanyclick;
    bool snaps;
};

TEST_F(ZoomTest, ZoomedPicturesSnapBackWhenPlayStopsOrAHintIsShown) {
    for (SnapCase c : {SnapCase{true, false, false, true}, SnapCase{false, true, false, true},
                       SnapCase{true, true, true, false}, SnapCase{false, false, false, false}}) {
        SCOPED_TRACE(testing::Message() << c.isStop << c.isShowHintZoom << c.isnotanyclick);
        setZoom(2, {100, 50, 0});
        GamePlayScript::isStop = c.isStop;
        GamePlayScript::isShowHintZoom = c.isShowHintZoom;
        GamePlayScript::isnotanyclick = c.isnotanyclick;
        h.step();
        ts::Vec3 scale = c.snaps ? ts::Vec3{1, 1, 1} : ts::Vec3{2, 2, 1};
        ts::Vec3 pos = c.snaps ? ts::Vec3{} : ts::Vec3{100, 50, 0};
        for (int i : {0, 1}) {
            EXPECT_EQ(zoom(i).localScale, scale) << i;
            EXPECT_EQ(zoom(i).localPosition, pos) << i;
        }
    }
}

TEST_F(ZoomTest, NoTapAndNoPinchWhilePlayIsStoppedOrTapsAreBlocked) {
    for (bool* flag : {&GamePlayScript::isStop, &GamePlayScript::isnotanyclick}) {
        *flag = true;
        h.tapWorld(zoom(0).worldPosition().xy());
        EXPECT_FALSE(GamePlayScript::ishitsingle);
        twoDown(100);
        pinchFrame(30);
        EXPECT_EQ(zoom(0).localScale, (ts::Vec3{1, 1, 1}));
        liftBoth();
        *flag = false;
    }
    // A press while taps are blocked resets nothing.
    GamePlayScript::isnotanyclick = true;
    GamePlayScript::ishitsingle = true;
    h.input().down(0, centre);
    h.step();
    EXPECT_TRUE(GamePlayScript::ishitsingle);
}

}  // namespace
}  // namespace play
