// Counters of a player's whole history (wins, wrong taps, hints, time played, best streak),
// kept in the store as they happen.
#pragma once

#include <cstdint>
#include <string_view>

class Statistics {
  public:
    // Adds to a stored counter, stopping at the largest value a key holds instead of wrapping.
    static void add(std::string_view key, int32_t amount = 1);
    // Raises a stored record to `value` if it is higher.
    static void raise(std::string_view key, int32_t value);

    // Time in a level, gathered in fractions and stored in whole seconds, so that a frame's
    // few milliseconds are never lost to rounding.
    static void addPlayTime(double seconds);

    static void reset() { pendingSeconds_ = 0; }

  private:
    static inline double pendingSeconds_ = 0;
};
