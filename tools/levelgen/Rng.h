// The level generator's view of the tools' seeded generator, so a seed draws the same level
// everywhere and every tool shares one source of randomness.
#pragma once

#include <cstdint>
#include <vector>

#include "tools/common/SplitMix64.h"

namespace ts::levelgen {

class Rng {
  public:
    explicit Rng(std::uint64_t seed) : source_(seed) {}

    std::uint64_t next() { return source_.next(); }
    // Uniform in [0, 1) from the top 53 bits.
    double uniform() { return source_.uniform(0.0, 1.0); }
    double range(double lo, double hi) { return source_.uniform(lo, hi); }
    // Uniform integer in [lo, hi]; the modulo bias is far below anything visible.
    int between(int lo, int hi) {
        return lo + static_cast<int>(next() % static_cast<std::uint64_t>(hi - lo + 1));
    }
    bool chance(double p) { return uniform() < p; }
    template <class T>
    const T& pick(const std::vector<T>& v) {
        return v[static_cast<std::size_t>(between(0, static_cast<int>(v.size()) - 1))];
    }
    // An independent stream for a sub-task, so adding draws in one place leaves others alone.
    Rng fork(std::uint64_t salt) { return Rng(next() ^ (salt * 0xd1b54a32d192ed03ULL)); }

  private:
    ts::tools::SplitMix64 source_;
};

}  // namespace ts::levelgen
