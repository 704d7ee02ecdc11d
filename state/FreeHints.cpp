#include "state/FreeHints.h"

#include <algorithm>
#include <string>

#include "platform/engine/Api.h"
#include "platform/log/Log.h"
#include "state/Counter.h"
#include "state/StoredKeys.h"
#include "state/WallClock.h"

void FreeHints::update(int64_t now) {
    // No stock yet (before the home screen's defaults): nothing to wait for.
    if (!ts::Prefs::hasKey(StoredKeys::kTipsCount)) return;
    const int32_t stock = ts::Prefs::getInt(StoredKeys::kTipsCount);
    const int32_t from = ts::Prefs::getInt(StoredKeys::kFreeHintFrom);
    if (stock >= kUpTo) {
        if (from != 0) ts::Prefs::setInt(StoredKeys::kFreeHintFrom, 0);
        return;
    }
    // No wait yet, or a clock set back before it began (the wait would never end): start one.
    if (from <= 0 || from > now) {
        ts::Prefs::setInt(StoredKeys::kFreeHintFrom,
                          static_cast<int32_t>(std::max<int64_t>(now, 1)));
        return;
    }
    const int64_t earned = (now - from) / kEverySeconds;
    if (earned == 0) return;
    const int32_t granted = static_cast<int32_t>(std::min<int64_t>(earned, kUpTo - stock));
    ts::Prefs::setInt(StoredKeys::kTipsCount, addSaturated(stock, granted));
    ts::log::info("free hints: +" + std::to_string(granted));
    // The next wait begins where the last one ended, so hours spent away all count.
    ts::Prefs::setInt(
        StoredKeys::kFreeHintFrom,
        stock + granted >= kUpTo ? 0 : static_cast<int32_t>(from + earned * kEverySeconds));
}

void FreeHints::update() {
    update(WallClock::now());
}

std::optional<int64_t> FreeHints::secondsLeft(int64_t now) {
    const int32_t from = ts::Prefs::getInt(StoredKeys::kFreeHintFrom);
    if (from <= 0 || ts::Prefs::getInt(StoredKeys::kTipsCount) >= kUpTo) return std::nullopt;
    return std::clamp<int64_t>(from + kEverySeconds - now, 0, kEverySeconds);
}

std::optional<int64_t> FreeHints::secondsLeft() {
    return secondsLeft(WallClock::now());
}
