/*
 * Updates stored counters and records by reading a key and writing it back. addPlayTime() gathers
 * fractions in a static and passes whole seconds on to add().
 */
#include "state/Statistics.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/engine/Api.h"
#include "state/Counter.h"
#include "state/StoredKeys.h"

void Statistics::add(std::string_view key, int32_t amount) {
    if (amount <= 0) return;
    // Summed in 64 bits, since a 32-bit sum could overflow before the cap applies.
    int64_t sum = int64_t{ts::Prefs::getInt(key)} + amount;
    ts::Prefs::setInt(
        key, static_cast<int32_t>(std::min<int64_t>(sum, std::numeric_limits<int32_t>::max())));
}

void Statistics::raise(std::string_view key, int32_t value) {
    if (value > ts::Prefs::getInt(key)) ts::Prefs::setInt(key, value);
}

void Statistics::addPlayTime(double seconds) {
    // The negated form also turns away NaN.
    if (!(seconds > 0)) return;
    pendingSeconds_ += seconds;
    if (pendingSeconds_ < 1.0) return;
    double whole = std::floor(pendingSeconds_);
    // With 0.75 pending, adding 0.5 gives 1.25: 1 is stored and 0.25 stays.
    pendingSeconds_ -= whole;
    add(StoredKeys::kStatPlaySeconds,
        static_cast<int32_t>(std::min(whole, double{std::numeric_limits<int32_t>::max()})));
}
