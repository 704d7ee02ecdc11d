// The win and lose sequences: two seconds after the last tap, stars by the best-of rule,
// the open-level key, the panels, the win's fireworks and advert countdown.
#include <limits>

#include "state/Glob.h"
#include "state/SceneTable.h"
#include "state/StoredKeys.h"
#include "tests/level_play/PlayFixture.h"

namespace play {
namespace {

// Drives a level to its fifth find or third miss, then steps game time across the two-second wait
// to check what is stored and shown on each side of it. The helpers stop at the last tap, so a
// test must run the clock itself before it looks for a panel, a stored star or a changed
// countdown. Stars and the open-level key live in Prefs and the advert countdown in a static, so
// the tests set or clear those they depend on before playing.
class LevelEndTest : public PlayTest {
  protected:
    void SetUp() override { Glob::TotalLevel = 8; }

    // Level 2 (index 1) has five circles: finds and misses in any mix up to a loss.
    void findsThenLoss(int finds) {
        // Keep finds below five: a fifth would start the win before the misses are made.
        play(1);
        for (int k = 0; k < finds; ++k) tapMarker(original(), k);
        for (int i = 0; i < 3; ++i) missOnce();
    }
    void win() {
        play(0);
        for (int k : {0, 1, 3, 4}) tapMarker(original(), k);
        // The fifth find is made by position on the other picture, so finds on both pictures must
        // add up to one win.
        tapOn(different(), 100, 100);
    }
    std::vector<ts::Object*> fireworks() {
        std::vector<ts::Object*> found;
        // Counts live root objects only, so an empty result means that the effects are gone.
        for (ts::Object* r : h.engine().roots())
            if (r->name() == "CFX_Firework_Trails_Gravity" && !r->isDestroyed()) found.push_back(r);
        return found;
    }
};

// StarCount grows only by the gain over the old best, with a missing key counting as 0: 3 finds
// over a best of 1 turn 1 star into 3, while 2 finds under a best of 4 leave 9.
struct StarCase {
    const char* what;
    int finds;       // 5: a win of level 1, else a loss of level 2 after that many finds
    int bestBefore;  // -1: no key yet
    int starsBefore;
    int bestAfter;  // -1: still no key
    int starsAfter;
};

const StarCase kStarCases[] = {
    {"first win", 5, -1, 0, 5, 5},
    {"win of a level already at 5", 5, 5, 12, 5, 12},
    {"loss with 3 finds over a best of 1", 3, 1, 1, 3, 3},
    {"loss with no find on a fresh level", 0, -1, 4, -1, 4},
    {"loss with 2 finds under a best of 4", 2, 4, 9, 4, 9},
    {"loss with 4 finds over a best of 0", 4, 0, 6, 4, 10},
};

TEST_F(LevelEndTest, StarsFollowTheBestOfRule) {
    for (const StarCase& c : kStarCases) {
        SCOPED_TRACE(c.what);
        ts::Prefs::deleteAll();
        // Keys use the zero-based level index, so level 1 is stored under LCoin0.
        std::string key = c.finds == 5 ? "LCoin0" : "LCoin1";
        if (c.bestBefore >= 0) ts::Prefs::setInt(key, c.bestBefore);
        ts::Prefs::setInt("StarCount", c.starsBefore);
        if (c.finds == 5)
            win();
        else
            findsThenLoss(c.finds);
        h.runFor(2.0);
        ASSERT_TRUE((c.finds == 5 ? game().WinCan : game().LoseCan)->activeSelf());
        // A missing key also reads as 0, so only hasKey can tell "never stored" from a stored 0.
        EXPECT_EQ(ts::Prefs::hasKey(key), c.bestAfter >= 0);
        EXPECT_EQ(ts::Prefs::getInt(key), std::max(c.bestAfter, 0));
        EXPECT_EQ(ts::Prefs::getInt("StarCount"), c.starsAfter);
        // Win and loss alike leave this at the TotalLevel from SetUp.
        EXPECT_EQ(ts::Prefs::getInt("LvlCount"), 8);
    }
}

// Stored counters stop at the ends of their range instead of wrapping round.
TEST_F(LevelEndTest, StarCountAtTheTopOfItsRangeStaysThere) {
    constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
    // Five new stars overflow from both starts; from kMax - 2 only two of them fit.
    for (const int32_t before : {kMax, kMax - 2}) {
        SCOPED_TRACE(before);
        ts::Prefs::deleteAll();
        ts::Prefs::setInt("StarCount", before);
        win();
        h.runFor(2.0);
        ASSERT_TRUE(game().WinCan->activeSelf());
        EXPECT_EQ(ts::Prefs::getInt("LCoin0"), 5);
        EXPECT_EQ(ts::Prefs::getInt("StarCount"), kMax);
    }
}

TEST_F(LevelEndTest, WinComesTwoSecondsAfterTheFifthFind) {
    win();
    EXPECT_EQ(as1().lastPlayed(), "sounds/find");
    h.runFor(1.9);
    EXPECT_EQ(as1().lastPlayed(), "sounds/find");
    EXPECT_FALSE(game().WinCan->activeSelf());
    EXPECT_TRUE(fireworks().empty());
    // Nothing is stored during the wait, only when it ends.
    EXPECT_FALSE(ts::Prefs::hasKey("LCoin0"));
    h.runFor(0.1);
    EXPECT_EQ(as1().lastPlayed(), "sounds/win");
    EXPECT_TRUE(game().WinCan->activeSelf());
    EXPECT_FALSE(game().MainDotObj->activeSelf());
    EXPECT_EQ(game().WinLvlText->text, "Level : 1");
    EXPECT_FALSE(game().LoseCan->activeSelf());

    auto fx = fireworks();
    ASSERT_EQ(fx.size(), 2u);
    EXPECT_EQ(fx[0]->worldPosition(), (ts::Vec3{-0.5f, 2, 0}));
    EXPECT_EQ(fx[1]->worldPosition(), (ts::Vec3{0.5f, 2, 0}));
    // The fireworks last two seconds from the win: still there at 1.95, gone at 2.0.
    h.runFor(1.95);
    EXPECT_EQ(fireworks().size(), 2u);
    h.runFor(0.05);
    EXPECT_TRUE(fireworks().empty());
}

TEST_F(LevelEndTest, LoseComesTwoSecondsAfterTheLastHeart) {
    GamePlayScript::ischeckshowad = false;
    GamePlayScript::showAdCount = 3;
    findsThenLoss(1);
    h.runFor(1.9);
    EXPECT_FALSE(game().LoseCan->activeSelf());
    EXPECT_EQ(as1().lastPlayed(), "sounds/wrong");
    h.runFor(0.1);
    EXPECT_EQ(as1().lastPlayed(), "sounds/lose");
    EXPECT_TRUE(game().LoseCan->activeSelf());
    EXPECT_FALSE(game().WinCan->activeSelf());
    EXPECT_FALSE(game().MainDotObj->activeSelf());
    EXPECT_EQ(game().LoseLvlText->text, "Level : 2");
    EXPECT_TRUE(fireworks().empty());
    // A loss leaves the advert countdown alone.
    EXPECT_EQ(GamePlayScript::showAdCount, 3);
}

TEST_F(LevelEndTest, EachWinTakesOneOffTheAdvertCountdown) {
    // The countdown has no floor here: 0 becomes -1 and -2 becomes -3.
    for (int before : {5, 1, 0, -2}) {
        SCOPED_TRACE(before);
        startLevel(0);
        GamePlayScript::showAdCount = before;
        finishIntro();
        for (int k : {0, 1, 3, 4}) tapMarker(original(), k);
        tapOn(different(), 100, 100);
        EXPECT_EQ(GamePlayScript::showAdCount, before);
        h.runFor(2.0);
        EXPECT_EQ(GamePlayScript::showAdCount, before - 1);
        // Three more seconds show that one win is counted once.
        h.runFor(3.0);
        EXPECT_EQ(GamePlayScript::showAdCount, before - 1);
    }
}

TEST_F(LevelEndTest, LeavingDuringTheWaitDropsTheEnd) {
    win();
    // Loading another scene inside the wait cancels the pending end, so even a completed fifth
    // find stores no stars.
    ts::Scenes::load(SceneTable::kLevelSelection);
    h.runFor(3.0);
    EXPECT_FALSE(ts::Prefs::hasKey("LCoin0"));
    EXPECT_FALSE(ts::Prefs::hasKey("LvlCount"));
    EXPECT_TRUE(GamePlayScript::isStop);
}

}  // namespace
}  // namespace play
