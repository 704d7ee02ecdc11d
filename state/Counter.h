// Stored counters (stars, hints) add without wrapping round: a sum beyond the 32-bit range stops
// at its end, so a value from a damaged or edited store can never turn into its opposite.
#pragma once

#include <algorithm>
#include <cstdint>
#include <limits>

inline int32_t addSaturated(int32_t value, int64_t delta) {
    const int64_t sum = static_cast<int64_t>(value) + delta;
    return static_cast<int32_t>(std::clamp<int64_t>(sum, std::numeric_limits<int32_t>::min(),
                                                    std::numeric_limits<int32_t>::max()));
}
