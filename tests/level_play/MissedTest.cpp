// After a loss, "Show me": the differences not found are ringed on both pictures, nothing is
// counted, the pictures still zoom, and a tap or a quiet spell brings the lose panel back.
#include <map>

#include "platform/scene/Image.h"
#include "state/StoredKeys.h"
#include "tests/level_play/PlayFixture.h"

namespace play {
namespace {

// Plays level 1 to a loss by real taps and then checks the view of unfound differences: rings on
// both pictures, stored counters, zoom and the way back to the lose panel. The tests that need a
// loss start from one helper, which waits for the lose panel before the answers are asked for. A
// snapshot of the stored keys taken just before that lets a test prove that nothing is counted
// afterwards. Time moves only through the harness, so waits are exact numbers of frames.
class MissedTest : public PlayTest {
  protected:
    // Level 1 has five differences (entry 2 a box); find 0 and 2, then lose all hearts.
    void loseWithTwoFinds() {
        // Play has to pass the intro first. The two finds go through different pictures, and three
        // misses use up the three hearts.
        play(0);
        tapMarker(original(), 0);
        tapMarker(different(), 2);
        for (int i = 0; i < 3; ++i) missOnce();
        ASSERT_TRUE(h.runUntil([&] { return loseCan().activeSelf(); }, 3.0));
    }
    ts::Object& loseCan() { return *h.find("Canvas/LoseCan"); }
    // Compared as a whole map, so a change to one key fails the test and both values are printed.
    std::map<std::string, int32_t> keys() {
        std::map<std::string, int32_t> out;
        for (const char* k : {"LCoin0", "StarCount", "TipsCount", "LvlCount"})
            out[k] = ts::Prefs::getInt(k);
        return out;
    }
    std::vector<std::string> missedOn(ts::Object& picture) {
        std::vector<std::string> names;
        // A ring already destroyed may still be listed among the children, so it is skipped and
        // not counted as shown.
        for (ts::Object* c : picture.children())
            if (!c->isDestroyed() && c->name().starts_with("Missed")) names.push_back(c->name());
        return names;
    }
    ts::Object& zoom() { return *h.find("Canvas/Board/OriginalHolder/MainOriginalImg1"); }
};

TEST_F(MissedTest, NothingIsShownWhileTheLevelIsStillPlayed) {
    play(0);
    tapMarker(original(), 0);
    // The handler is called directly, not through its button, so the handler itself must refuse
    // while play goes on.
    game().ShowMissedBtnClick();
    h.step();
    EXPECT_TRUE(missedOn(original()).empty());
    EXPECT_FALSE(GamePlayScript::isShowingMissed);
    EXPECT_EQ(h.find("Canvas/MissedCan"), nullptr);
}

TEST_F(MissedTest, RingsEveryDifferenceNotFoundOnBothPicturesAndCountsNothing) {
    loseWithTwoFinds();
    auto before = keys();
    // The loss has already stored its two finds, so the later comparison starts from a real value
    // and not from an empty store.
    EXPECT_EQ(before["LCoin0"], 2);
    game().ShowMissedBtnClick();
    h.step();
    EXPECT_FALSE(loseCan().activeSelf());
    // Five differences 0 to 4 less the finds 0 and 2 leave 1, 3 and 4. The vector comparison also
    // fixes the order of the rings among the children.
    const std::vector<std::string> expected{"Missed1", "Missed3", "Missed4"};
    for (ts::Object* picture : {&original(), &different()}) {
        EXPECT_EQ(missedOn(*picture), expected);
        for (int k : {1, 3, 4}) {
            ts::Object* ring = picture->findChild("Missed" + std::to_string(k));
            ASSERT_NE(ring, nullptr);
            EXPECT_EQ(ring->localPosition, marker(*picture, k).localPosition) << k;
            EXPECT_GT(ring->size.x, 0.0f);
            // The rings must not take part in raycasts, or they would catch touches meant for what
            // lies beneath.
            EXPECT_FALSE(ring->get<ts::Image>()->raycastTarget);
        }
        // The found ones keep their own rings.
        EXPECT_NE(alpha(marker(*picture, 0)), 0.0f);
    }
    // A tap on a difference while the answers show finds nothing and costs nothing.
    tapMarker(original(), 1);
    h.runFor(0.2);
    EXPECT_EQ(alpha(marker(original(), 1)), 0.0f);
    EXPECT_EQ(keys(), before);
}

struct BackCase {
    const char* what;
    bool tap;
    double waitSeconds;
    bool panelBack;
};

TEST_F(MissedTest, ATapOrFourQuietSecondsBringTheLosePanelBack) {
    // The two waits stand on either side of the 4 s limit. With the one frame stepped before them,
    // 1/60 s, they come to about 3.82 s and 4.07 s. The tap case waits only 0.1 s, so the limit
    // cannot be what brings its panel back.
    const BackCase cases[] = {
        {"a tap", true, 0.1, true},
        {"3.8 s without a touch", false, 3.8, false},
        {"4 s without a touch", false, 4.05, true},
    };
    for (const BackCase& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case loses the level afresh, because the previous one may have closed the answers
        // already.
        loseWithTwoFinds();
        auto before = keys();
        game().ShowMissedBtnClick();
        h.step();
        if (c.tap) tapOn(different(), -400, 300);
        h.runFor(c.waitSeconds);
        EXPECT_EQ(loseCan().activeSelf(), c.panelBack);
        EXPECT_EQ(missedOn(original()).empty(), c.panelBack);
        EXPECT_EQ(h.find("Canvas/MissedCan") == nullptr, c.panelBack);
        EXPECT_EQ(keys(), before);
    }
}

TEST_F(MissedTest, PicturesZoomWhileTheAnswersShowAndSnapBackAfter) {
    loseWithTwoFinds();
    game().ShowMissedBtnClick();
    h.step();
    ts::Vec2 c = h.worldToScreen(zoom().worldPosition().xy());
    // The fingers start 100 apart around the picture's centre. Five moves of 15 outwards each
    // bring them to 250 apart, a spread of 2.5 times, well above what the 1.2 check needs.
    ts::Vec2 a = c - ts::Vec2{50, 0}, b = c + ts::Vec2{50, 0};
    h.input().down(0, a);
    h.input().down(1, b);
    h.step();
    for (int i = 0; i < 5; ++i) {
        a = a - ts::Vec2{15, 0};
        b = b + ts::Vec2{15, 0};
        h.input().move(0, a);
        h.input().move(1, b);
        h.step();
    }
    EXPECT_GT(zoom().localScale.x, 1.2f);
    // Fingers on the screen keep the answers up past the quiet spell.
    h.runFor(4.5);
    EXPECT_FALSE(loseCan().activeSelf());
    // The fingers lift one frame apart, and the 4.1 s wait begins after the last one, so it covers
    // a whole quiet spell.
    h.input().up(1, b);
    h.step();
    h.input().up(0, a);
    h.step();
    h.runFor(4.1);
    EXPECT_TRUE(loseCan().activeSelf());
    EXPECT_EQ(zoom().localScale, (ts::Vec3{1, 1, 1}));
}

TEST_F(MissedTest, TheHeaderButtonsCannotBePressedWhileTheAnswersShow) {
    loseWithTwoFinds();
    // Set before the snapshot, so there are hints to spend and a hint press that got through could
    // show as a changed count.
    ts::Prefs::setInt("TipsCount", 3);
    auto before = keys();
    game().ShowMissedBtnClick();
    h.step();
    for (const char* path : {"Canvas/Footer/Showhinbutton", "Canvas/Footer/BackBtn"}) {
        SCOPED_TRACE(path);
        h.tapWorld(h.find(path)->worldPosition().xy());
        h.step(3);
        // Index 3 is the level play scene; a working back button would have led to level
        // selection, index 2.
        EXPECT_EQ(ts::Scenes::currentIndex(), 3);
        EXPECT_EQ(keys(), before);
    }
}

}  // namespace
}  // namespace play
