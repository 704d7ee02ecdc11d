/*
 * Keeps resets in a function-local list, built on first use, and runs them in registration order
 * on every resetAll().
 */
#include "platform/base/StaticReset.h"

#include <vector>

namespace ts {

namespace {
std::vector<std::function<void()>>& resets() {
    static std::vector<std::function<void()>> list;
    return list;
}
}  // namespace

void StaticReset::add(std::function<void()> reset) {
    resets().push_back(std::move(reset));
}

void StaticReset::resetAll() {
    for (auto& r : resets()) r();
}

}  // namespace ts
