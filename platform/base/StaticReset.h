// Process-wide statics of game code register a reset here, so that each test can start as a
// fresh process would.
#pragma once

#include <functional>

namespace ts {

class StaticReset {
  public:
    static void add(std::function<void()> reset);
    static void resetAll();
};

}  // namespace ts
