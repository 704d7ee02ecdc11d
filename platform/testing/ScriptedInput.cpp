/*
 * Gathers touches in call order until the next poll hands them all over, while held keys stay in a
 * set until released.
 */
#include "platform/testing/ScriptedInput.h"

namespace ts {

void ScriptedInput::down(int finger, Vec2 screen, int tapCount) {
    queue_.push_back({PointerEvent::Type::Down, finger, screen, tapCount});
}

void ScriptedInput::move(int finger, Vec2 screen) {
    queue_.push_back({PointerEvent::Type::Move, finger, screen, 1});
}

void ScriptedInput::up(int finger, Vec2 screen) {
    queue_.push_back({PointerEvent::Type::Up, finger, screen, 1});
}

void ScriptedInput::setKey(int code, bool held) {
    if (held)
        keys_.insert(code);
    else
        keys_.erase(code);
}

void ScriptedInput::poll(double, std::vector<PointerEvent>& events, std::set<int>& keys) {
    events.insert(events.end(), queue_.begin(), queue_.end());
    queue_.clear();
    // Replaces the caller's set, unlike the events, which are appended, so a released key
    // disappears.
    keys = keys_;
}

}  // namespace ts
