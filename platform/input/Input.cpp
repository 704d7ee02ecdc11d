/*
 * Folds raw pointer events into a list of fingers and derives the frame's touches and primary
 * pointer from it. The finger list lives on between calls to sample(), while touches_ is rebuilt
 * each time. Events that would give one finger a second down or up in the same frame stay in
 * pending_ for the next call.
 */
#include "platform/input/Input.h"

#include <algorithm>

namespace ts {

// The source and the last pointer position are kept; held-over events are discarded.
void Input::reset() {
    pending_.clear();
    fingers_.clear();
    touches_.clear();
    keys_.clear();
    pointerDown_ = pointerUp_ = pointerHeld_ = false;
    hover_.reset();
}

void Input::sample(double time) {
    if (source_ != nullptr) source_->poll(time, pending_, keys_);
    // A finger that ended was reported as Ended by the previous sample, so it can go now.
    std::erase_if(fingers_, [](const Finger& f) { return f.ended; });
    for (Finger& f : fingers_) {
        f.began = false;
        f.lastPosition = f.position;
    }
    pointerDown_ = pointerUp_ = false;

    // A finger that goes down and up within one frame still shows its Began phase first: the
    // up waits for the next frame, as do any events behind it.
    std::vector<PointerEvent> later;
    // Fingers that went down or up in this frame; deferred lists those with an event already held
    // back.
    std::vector<int> changed;
    std::vector<int> deferred;
    auto has = [](const std::vector<int>& v, int id) {
        return std::find(v.begin(), v.end(), id) != v.end();
    };
    for (const PointerEvent& e : pending_) {
        if (e.type == PointerEvent::Type::Hover || e.type == PointerEvent::Type::Leave) {
            if (e.type == PointerEvent::Type::Hover)
                hover_ = e.position;
            else
                hover_.reset();
            continue;
        }
        // A press takes the mouse out of hovering until it moves again unpressed.
        if (e.type == PointerEvent::Type::Down && !e.fromWheel) hover_.reset();
        // Once one event of a finger waits, its later ones wait too, moves included, or they would
        // overtake it.
        if (has(deferred, e.finger)) {
            later.push_back(e);
            continue;
        }
        // Down, Move, Up, Down of one finger in a single frame: the first two apply now, the Up in
        // the next frame and the second Down in the one after.
        if (e.type != PointerEvent::Type::Move && has(changed, e.finger)) {
            later.push_back(e);
            deferred.push_back(e.finger);
            continue;
        }
        auto it = std::find_if(fingers_.begin(), fingers_.end(),
                               [&](const Finger& f) { return f.id == e.finger; });
        switch (e.type) {
            case PointerEvent::Type::Down:
                // A repeated down of a finger already in the list is ignored, as are moves and ups
                // of unknown fingers.
                if (it == fingers_.end()) {
                    fingers_.push_back(
                        {e.finger, e.position, e.position, e.tapCount, true, false, e.fromWheel});
                    changed.push_back(e.finger);
                }
                break;
            case PointerEvent::Type::Move:
                if (it != fingers_.end()) it->position = e.position;
                break;
            case PointerEvent::Type::Up:
                if (it != fingers_.end()) {
                    it->position = e.position;
                    it->ended = true;
                    changed.push_back(e.finger);
                }
                break;
            case PointerEvent::Type::Hover:
            case PointerEvent::Type::Leave:
                break;
        }
    }
    // The source appends to this list, so held-over events come before new ones next time.
    pending_ = std::move(later);

    touches_.clear();
    for (const Finger& f : fingers_) {
        Touch t;
        t.fingerId = f.id;
        t.position = f.position;
        // A new finger reports no movement, even if a Move followed its Down in the same frame.
        t.deltaPosition = f.began ? Vec2{} : f.position - f.lastPosition;
        t.tapCount = f.tapCount;
        if (f.began)
            t.phase = TouchPhase::Began;
        else if (f.ended)
            t.phase = TouchPhase::Ended;
        else if (t.deltaPosition == Vec2{})
            t.phase = TouchPhase::Stationary;
        else
            t.phase = TouchPhase::Moved;
        touches_.push_back(t);
    }

    // The primary pointer is the first finger down that is not the wheel's.
    auto primary = std::find_if(fingers_.begin(), fingers_.end(),
                                [](const Finger& f) { return !f.fromWheel; });
    if (primary != fingers_.end()) {
        const Finger& p = *primary;
        pointerPosition_ = p.position;
        // Fingers are in press order. When the first one is gone the next takes over, and unless
        // it began in this frame it is held without a pointerDown_.
        pointerDown_ = p.began;
        pointerUp_ = p.ended;
        pointerHeld_ = !p.ended;
    } else {
        // The last pointerPosition_ stays readable after the finger has gone.
        pointerHeld_ = false;
    }
}

}  // namespace ts
