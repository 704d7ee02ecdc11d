// The level of the day and the streak of days it was won in a row. Dates are whole numbers
// YYYYMMDD, the form "DailyLast" keeps.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

class DailyPuzzle {
  public:
    // A date set from outside (tests and demos); 0 means the local calendar date.
    static inline int32_t fixedToday = 0;
    // The date the daily level was started on, while it is the level being played; 0 else.
    static inline int32_t playingDate = 0;

    static int32_t today();
    // YYYY-MM-DD to YYYYMMDD; empty for anything that is not a real calendar date.
    static std::optional<int32_t> parseIsoDate(std::string_view text);
    static bool isValidDate(int32_t date);
    static int32_t dayBefore(int32_t date);

    // One of levelCount levels (0-based), the same for a date wherever it is asked. Every
    // level comes once in each run of levelCount days, in an order shuffled per run, and a day
    // never repeats the day before it when there are two levels or more.
    static int32_t levelOf(int32_t date, int32_t levelCount);

    // Marks the daily level as the one being played (the home screen's button).
    static void start(int32_t date, int32_t levelIndex);
    // A level has been won: counts it for the day when it is the daily level that was started.
    static void levelWon(int32_t levelIndex);
    // The streak after a win on `date`, given the stored last date and streak.
    static int32_t nextStreak(int32_t lastDate, int32_t streak, int32_t date);
    static bool doneOn(int32_t date);
    // Whether the level being played is the day's own, started from the daily button.
    static bool playing(int32_t levelIndex) {
        return playingDate != 0 && levelIndex == playingLevel_;
    }
    // The streak the home screen shows on `date`: the stored one while it lasts (won today or
    // yesterday), else 0.
    static int32_t streakOn(int32_t date);

    // Texts in the current language: "Daily · 25 Dec" / "每日挑战 · 12月25日", and
    // "3 days in a row!" / "连续3天！".
    static std::string headerText(int32_t date);
    static std::string streakText(int32_t streak);

    static void reset() {
        fixedToday = 0;
        playingDate = 0;
        playingLevel_ = -1;
    }

  private:
    static inline int32_t playingLevel_ = -1;
};
