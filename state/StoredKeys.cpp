/*
 * Builds and recognises the star keys of single levels and derives "StarCount" from them, both in
 * the live store and in a merge. isLevelStars() filters both sums, so they agree on which keys
 * count.
 */
#include "state/StoredKeys.h"

#include <algorithm>
#include <cctype>

#include "platform/engine/Engine.h"
#include "platform/log/Log.h"
#include "state/Counter.h"

std::string StoredKeys::levelStars(int32_t levelIndex) {
    return std::string(kLCoinPrefix) + std::to_string(levelIndex);
}

bool StoredKeys::isLevelStars(std::string_view key) {
    // The bare prefix is refused here because all_of is true for an empty range.
    if (!key.starts_with(kLCoinPrefix) || key.size() == kLCoinPrefix.size()) return false;
    const std::string_view digits = key.substr(kLCoinPrefix.size());
    return std::all_of(digits.begin(), digits.end(),
                       [](char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; });
}

void StoredKeys::repairStarCount() {
    ts::Store& store = ts::Engine::current().services().store();
    int32_t sum = 0;
    for (const auto& [key, value] : store.values())
        if (isLevelStars(key)) sum = addSaturated(sum, value);
    const int32_t stored = store.getInt(kStarCount);
    // The key's presence is tested too, so a missing count is written even when the sum is 0.
    if (stored == sum && store.hasKey(kStarCount)) return;
    ts::log::warning("StarCount " + std::to_string(stored) +
                     " is not the sum of the level stars; set to " + std::to_string(sum));
    store.setInt(kStarCount, sum);
}

ts::Store::MergeRules StoredKeys::mergeRules() {
    using Merge = ts::Store::Merge;
    ts::Store::MergeRules rules;
    rules.rule = [](std::string_view key) {
        if (key == kTipsCount || key == kStatWins || key == kStatMisses || key == kStatHints ||
            key == kStatPlaySeconds)
            return Merge::Add;
        // The later of two videos watched keeps the pause running.
        if (isLevelStars(key) || key == kLvlCount || key == kStatBestStreak || key == kLocalVideoAt)
            return Merge::Max;
        // "DailyLast" and "DailyStreak" both land here: a streak only means something with its own
        // date, so a larger one must not be kept alone.
        return Merge::Replace;
    };
    // Level stars merge by maximum, so neither copy's total need fit: stars of 3 and 1 merged with
    // 2 and 3 give 6, not 4 or 5.
    rules.derive = [](ts::Store::Values& values) {
        int32_t sum = 0;
        for (const auto& [key, value] : values)
            if (isLevelStars(key)) sum = addSaturated(sum, value);
        // With no count and no stars, the key stays absent.
        if (values.count(std::string(kStarCount)) != 0 || sum != 0)
            values.insert_or_assign(std::string(kStarCount), sum);
    };
    return rules;
}
