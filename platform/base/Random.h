// Random integers for game code, from one seedable generator so tests can repeat a run.
#pragma once

#include <cstdint>

namespace ts {

class Random {
  public:
    explicit Random(uint64_t seed = 0x7157'1DE5'5EED'0001ull) : state_(seed) {}
    void seed(uint64_t s) { state_ = s; }
    // A value from minInclusive to maxExclusive - 1, each equally likely.
    int range(int minInclusive, int maxExclusive);

  private:
    uint64_t next();
    uint64_t state_;
};

}  // namespace ts
