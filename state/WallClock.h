// The real time of day, for what the game counts in hours and minutes across runs (free hints,
// the desktop's video pause). Tests and demos set it (--now); it then runs on from there.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

class WallClock {
  public:
    // Seconds since 2020-01-01 00:00 UTC: the form the store keeps (a 32-bit key holds it
    // until 2088, where seconds since 1970 would run out in 2038).
    static int64_t now();
    // The clock reads `unixSeconds` now and advances with the real one from here.
    static void set(int64_t unixSeconds);
    static void reset() { offset_ = 0; }

    // "YYYY-MM-DDTHH:MM" or "YYYY-MM-DDTHH:MM:SS", local time, to seconds since 1970.
    static std::optional<int64_t> parseLocal(std::string_view text);
    // A wait as the countdowns show it: "3:59:59", or "4:05" below an hour; never negative.
    static std::string countdown(int64_t seconds);

    static constexpr int64_t kEpoch = 1577836800;  // 2020-01-01 00:00 UTC in seconds since 1970

  private:
    static inline int64_t offset_ = 0;
};
