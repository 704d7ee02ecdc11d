// A free hint every four hours of real time while the stock is below three: the wait is stored
// when it begins, so it runs on while the game is closed, and the hints it earned arrive the
// next time anything asks.
#pragma once

#include <cstdint>
#include <optional>

class FreeHints {
  public:
    static constexpr int32_t kUpTo = 3;
    static constexpr int64_t kEverySeconds = 4 * 60 * 60;

    // Grants the hints the wait has earned by `now` (WallClock seconds) and starts or ends the
    // wait as the stock asks; cheap enough for every frame.
    static void update(int64_t now);
    static void update();
    // Seconds until the next free hint, or empty while no wait runs (three hints or more).
    static std::optional<int64_t> secondsLeft(int64_t now);
    static std::optional<int64_t> secondsLeft();
};
