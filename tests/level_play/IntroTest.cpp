// The intro in game time: overlay animation at 1.5 s, zoom-out from 3.5 s at 1 per second,
// overlay hidden at 3.85 s, play open when the pictures are back at exactly 1.
#include "platform/scene/Button.h"
#include "tests/level_play/PlayFixture.h"

namespace play {
namespace {

using IntroTest = PlayTest;

TEST_F(IntroTest, TimelineInGameTime) {
    startLevel(0);
    ts::Object& overlay = *h.find("Canvas/TopBlurObj");
    GamePlayScript& g = game();
    EXPECT_TRUE(GamePlayScript::isStop);
    EXPECT_FALSE(g.Showhinbutton->interactable);

    h.stepDt(1.49);
    EXPECT_EQ(triggers(overlay, "IsGo"), 0);
    h.stepDt(0.01);
    EXPECT_EQ(triggers(overlay, "IsGo"), 1);

    h.stepDt(1.99);  // 3.49 s
    EXPECT_FALSE(g.iszoomoutstart);
    h.stepDt(0.01);  // 3.5 s: the zoom-out starts with the next frame step
    EXPECT_TRUE(g.iszoomoutstart);
    EXPECT_EQ(original().localScale, (ts::Vec3{2, 2, 0}));

    h.stepDt(0.3);
    EXPECT_FLOAT_EQ(original().localScale.x, 1.7f);
    EXPECT_FLOAT_EQ(different().localScale.y, 1.7f);
    EXPECT_EQ(original().localScale.z, 0.0f);
    EXPECT_TRUE(overlay.activeSelf());
    h.stepDt(0.05);  // 3.85 s
    EXPECT_FALSE(overlay.activeSelf());
    EXPECT_TRUE(GamePlayScript::isStop);
    EXPECT_FALSE(g.Showhinbutton->interactable);

    // One frame longer than a second goes below 1 and ends at exactly 1.
    h.stepDt(1.2);
    EXPECT_EQ(original().localScale, (ts::Vec3{1, 1, 1}));
    EXPECT_EQ(different().localScale, (ts::Vec3{1, 1, 1}));
    EXPECT_FALSE(GamePlayScript::isStop);
    EXPECT_FALSE(g.iszoomoutstart);
    EXPECT_TRUE(g.Showhinbutton->interactable);
}

TEST_F(IntroTest, StartResetsTheFlagsOfTheLastLevel) {
    GamePlayScript::isnotanyclick = true;
    GamePlayScript::ishitsingle = true;
    startLevel(0);
    EXPECT_FALSE(GamePlayScript::isnotanyclick);
    EXPECT_FALSE(GamePlayScript::ishitsingle);
    EXPECT_TRUE(GamePlayScript::isStop);
}

// Taps while the overlay waits, while it fades and while the pictures shrink.
TEST_F(IntroTest, TapsDuringTheIntroAreNeitherDetectedNorJudged) {
    startLevel(0);
    for (double at : {0.5, 2.0, 3.7, 4.3}) {
        SCOPED_TRACE(at);
        h.runUntil([&] { return ts::Time::time() >= at; }, 5.0);
        ASSERT_TRUE(GamePlayScript::isStop);
        tapMarker(original(), 0);
        EXPECT_FALSE(GamePlayScript::ishitsingle);
        missOnce();
        EXPECT_FALSE(GamePlayScript::ishitsingle);
    }
    finishIntro();
    h.step(2);
    EXPECT_EQ(game().winCount, 0);
    EXPECT_EQ(game().losecount, 3);
    EXPECT_EQ(alpha(marker(original(), 0)), 0.0f);
}

}  // namespace
}  // namespace play
