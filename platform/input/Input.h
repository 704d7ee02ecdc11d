// Touches, the primary pointer and held keys as game code reads them in a frame. A backend
// (SDL events, a script) feeds raw pointer events; this turns them into touch phases.
#pragma once

#include <cstddef>
#include <optional>
#include <set>
#include <vector>

#include "platform/base/Math.h"

namespace ts {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    int fingerId = 0;
    Vec2 position;       // screen pixels, origin bottom left, y up
    Vec2 deltaPosition;  // movement since the last frame
    TouchPhase phase = TouchPhase::Began;
    int tapCount = 1;
};

struct PointerEvent {
    // Hover: a mouse moved with no button held (buttons light up under it); Leave: it left
    // the window.
    enum class Type { Down, Move, Up, Hover, Leave };
    Type type = Type::Down;
    int finger = 0;
    Vec2 position;
    int tapCount = 1;
    // A finger the mouse wheel makes up for a pinch: it is a touch, but never the primary
    // pointer, so it presses no button and drags no list.
    bool fromWheel = false;
};

// Something that produces raw input: the platform's events or a scripted source.
class InputSource {
  public:
    virtual ~InputSource() = default;
    // Appends the pointer events since the last call and updates the set of held key codes.
    virtual void poll(double time, std::vector<PointerEvent>& events, std::set<int>& keys) = 0;
};

class Input {
  public:
    static constexpr int kDeleteKey = 127;

    void setSource(InputSource* source) { source_ = source; }
    // Builds this frame's state; a finger goes through at most one of down or up per frame.
    void sample(double time);
    void reset();

    int touchCount() const { return static_cast<int>(touches_.size()); }
    const Touch& touch(int index) const { return touches_.at(static_cast<size_t>(index)); }
    const std::vector<Touch>& touches() const { return touches_; }
    bool pointerDown() const { return pointerDown_; }
    bool pointerUp() const { return pointerUp_; }
    bool pointerHeld() const { return pointerHeld_; }
    Vec2 pointerPosition() const { return pointerPosition_; }
    bool key(int code) const { return keys_.contains(code); }
    bool anyKeyHeld() const { return !keys_.empty(); }
    // Events held over for a later frame (a down and an up of one finger in one frame).
    bool eventsWaiting() const { return !pending_.empty(); }
    // Where a mouse rests with no button held, while it is over the window; a touch screen
    // never has one.
    const std::optional<Vec2>& hoverPosition() const { return hover_; }

  private:
    struct Finger {
        int id;
        Vec2 position;
        Vec2 lastPosition;
        int tapCount;
        bool began;
        bool ended;
        bool fromWheel;
    };
    InputSource* source_ = nullptr;
    std::vector<PointerEvent> pending_;
    std::vector<Finger> fingers_;
    std::vector<Touch> touches_;
    std::set<int> keys_;
    bool pointerDown_ = false;
    bool pointerUp_ = false;
    bool pointerHeld_ = false;
    Vec2 pointerPosition_;
    std::optional<Vec2> hover_;
};

}  // namespace ts
