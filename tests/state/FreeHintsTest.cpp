// The free hint every four hours of real time while the stock is below three, the clock the
// waits read (--now), and the countdown text.
#include "state/FreeHints.h"

#include <ctime>

#include "state/SceneTable.h"
#include "state/StoredKeys.h"
#include "state/WallClock.h"
#include "tests/state/StateFixture.h"

namespace state {
namespace {

constexpr int64_t kHour = 60 * 60;

class FreeHintsTest : public ::testing::Test {
  protected:
    void SetUp() override { h.loadScene(SceneTable::kHome); }
    int32_t tips() { return ts::Prefs::getInt(StoredKeys::kTipsCount); }
    void setTips(int32_t n) { ts::Prefs::setInt(StoredKeys::kTipsCount, n); }
    ts::Harness h{options()};
};

TEST_F(FreeHintsTest, AHintEveryFourHoursUpToThree) {
    const int64_t t0 = 100000;
    setTips(0);
    FreeHints::update(t0);
    ASSERT_EQ(FreeHints::secondsLeft(t0), 4 * kHour);
    FreeHints::update(t0 + 4 * kHour - 1);
    EXPECT_EQ(tips(), 0);
    EXPECT_EQ(FreeHints::secondsLeft(t0 + 4 * kHour - 1), 1);
    FreeHints::update(t0 + 4 * kHour);
    EXPECT_EQ(tips(), 1);
    // The next wait began when the last one ended, not when it was noticed.
    FreeHints::update(t0 + 5 * kHour);
    EXPECT_EQ(tips(), 1);
    EXPECT_EQ(FreeHints::secondsLeft(t0 + 5 * kHour), 3 * kHour);
    // A day away: the stock fills to three and no more, and the wait stops.
    FreeHints::update(t0 + 30 * kHour);
    EXPECT_EQ(tips(), 3);
    EXPECT_EQ(FreeHints::secondsLeft(t0 + 30 * kHour), std::nullopt);
    EXPECT_EQ(ts::Prefs::getInt(StoredKeys::kFreeHintFrom), 0);
}

TEST_F(FreeHintsTest, NoWaitAtThreeOrMoreAndAFreshOneWhenTheStockDrops) {
    setTips(5);
    FreeHints::update(1000);
    EXPECT_EQ(FreeHints::secondsLeft(1000), std::nullopt);
    setTips(2);  // hints spent
    FreeHints::update(9000);
    EXPECT_EQ(FreeHints::secondsLeft(9000), 4 * kHour);
    FreeHints::update(9000 + 4 * kHour);
    EXPECT_EQ(tips(), 3);
    // Hints bought or rewarded above three end a running wait.
    setTips(1);
    FreeHints::update(50000);
    setTips(4);
    FreeHints::update(50001);
    EXPECT_EQ(ts::Prefs::getInt(StoredKeys::kFreeHintFrom), 0);
}

TEST_F(FreeHintsTest, AClockSetBackStartsTheWaitAgainInsteadOfNeverEnding) {
    setTips(0);
    FreeHints::update(100 * kHour);
    FreeHints::update(10 * kHour);
    EXPECT_EQ(FreeHints::secondsLeft(10 * kHour), 4 * kHour);
    FreeHints::update(14 * kHour);
    EXPECT_EQ(tips(), 1);
}

TEST(WallClockTest, NowFollowsASetTimeAndRunsOn) {
    const std::optional<int64_t> t = WallClock::parseLocal("2026-12-25T14:30");
    ASSERT_TRUE(t);
    std::tm local{};
    std::time_t tt = static_cast<std::time_t>(*t);
    localtime_r(&tt, &local);
    EXPECT_EQ(local.tm_hour, 14);
    EXPECT_EQ(local.tm_min, 30);
    EXPECT_EQ(local.tm_mday, 25);
    EXPECT_EQ(WallClock::parseLocal("2026-12-25T14:30:15"), *t + 15);
    WallClock::set(*t);
    const int64_t read = WallClock::now() + WallClock::kEpoch;
    EXPECT_GE(read, *t);
    EXPECT_LE(read, *t + 5);
    WallClock::reset();
    for (const char* bad : {"2026-12-25", "2026-12-25 14:30", "2026-12-25T24:00",
                            "2026-02-30T10:00", "2026-12-25T14:3x", "2026-12-25T14:30:60", ""})
        EXPECT_EQ(WallClock::parseLocal(bad), std::nullopt) << bad;
}

TEST(WallClockTest, CountdownsReadAsClockTimes) {
    EXPECT_EQ(WallClock::countdown(4 * kHour), "4:00:00");
    EXPECT_EQ(WallClock::countdown(3 * kHour + 59 * 60 + 9), "3:59:09");
    EXPECT_EQ(WallClock::countdown(299), "4:59");
    EXPECT_EQ(WallClock::countdown(5), "0:05");
    EXPECT_EQ(WallClock::countdown(-3), "0:00");
}

}  // namespace
}  // namespace state
