// The level of the day, the date arithmetic under it and the streak rule, over long runs of
// dates and the level counts a content folder can have.
#include <gtest/gtest.h>

#include <set>

#include "state/DailyPuzzle.h"

namespace state {
namespace {

// Every date from `first` on, `days` of them.
std::vector<int32_t> datesFrom(int32_t first, int days) {
    std::vector<int32_t> out{first};
    // The next valid number after a month's last day is the first of the next month.
    for (int i = 1; i < days; ++i) {
        int32_t d = out.back() + 1;
        while (!DailyPuzzle::isValidDate(d)) ++d;
        out.push_back(d);
    }
    return out;
}

TEST(DailyPuzzleTest, DatesParseOnlyWhenTheyAreOnTheCalendar) {
    const std::pair<const char*, int32_t> cases[] = {
        {"2026-12-24", 20261224},
        {"2024-02-29", 20240229},
        {"2000-02-29", 20000229},
        {"2023-02-29", 0},
        {"1900-02-29", 0},
        {"2026-13-01", 0},
        {"2026-00-10", 0},
        {"2026-04-31", 0},
        {"2026-1-01", 0},
        {"2026/12/24", 0},
        {"20261224", 0},
        {"2026-12-2x", 0},
        {"", 0},
        {"+026-12-24", 0},
        {"2026-12-24 ", 0},
    };
    for (const auto& [text, date] : cases) {
        auto parsed = DailyPuzzle::parseIsoDate(text);
        EXPECT_EQ(parsed.value_or(0), date) << text;
    }
}

TEST(DailyPuzzleTest, TheDayBeforeCrossesMonthsYearsAndLeapDays) {
    const std::pair<int32_t, int32_t> cases[] = {
        {20261224, 20261223}, {20260101, 20251231}, {20240301, 20240229},
        {20230301, 20230228}, {20260501, 20260430}, {20261301, 0},
    };
    for (const auto& [date, before] : cases) EXPECT_EQ(DailyPuzzle::dayBefore(date), before);
}

TEST(DailyPuzzleTest, TheLevelOfTheDayIsInRangeAndNeverTheSameTwoDaysRunning) {
    const auto dates = datesFrom(20231201, 3 * 366);
    ASSERT_EQ(DailyPuzzle::dayBefore(dates.back()), dates[dates.size() - 2]);
    for (int32_t count : {1, 2, 3, 4, 7, 40, 41, 500}) {
        SCOPED_TRACE(count);
        int32_t before = -1;
        std::set<int32_t> seen;
        for (int32_t date : dates) {
            int32_t level = DailyPuzzle::levelOf(date, count);
            ASSERT_GE(level, 0);
            ASSERT_LT(level, count);
            ASSERT_EQ(level, DailyPuzzle::levelOf(date, count));
            if (count > 1) {
                ASSERT_NE(level, before) << date;
            }
            before = level;
            seen.insert(level);
        }
        // Three years of days go through every level of a count below that.
        EXPECT_EQ(seen.size(), static_cast<size_t>(count));
    }
    EXPECT_EQ(DailyPuzzle::levelOf(20261224, 0), 0);
    EXPECT_EQ(DailyPuzzle::levelOf(0, 40), 0);
}

TEST(DailyPuzzleTest, AStreakGrowsOnlyFromTheDayBefore) {
    struct Case {
        int32_t last, streak, date, next;
    };
    const Case cases[] = {
        {0, 0, 20261224, 1},                           // the first win
        {20261223, 1, 20261224, 2},                    // the next day
        {20261231, 6, 20270101, 7},                    // over a new year
        {20240228, 3, 20240229, 4},                    // onto a leap day
        {20261222, 5, 20261224, 1},                    // a day skipped
        {20261224, 3, 20261224, 3},                    // won again on the same day
        {20261223, 2147483647, 20261224, 2147483647},  // saturates
        {20261223, -4, 20261224, 1},                   // a damaged count starts again
    };
    for (const Case& c : cases)
        EXPECT_EQ(DailyPuzzle::nextStreak(c.last, c.streak, c.date), c.next)
            << c.last << " " << c.streak << " " << c.date;
}

}  // namespace
}  // namespace state
