// The drag of the primary pointer inside a scrolling viewport: a press picks the viewport under
// it and stops its glide, movement past a threshold turns the press into a drag that moves the
// content, and the release flings it on with the speed of the drag's last moments. A press on
// the viewport's scrollbar drags its thumb instead.
#pragma once

#include <deque>

#include "platform/base/Math.h"
#include "platform/core/Ref.h"

namespace ts {

class World;
class Object;

class ScrollDrag {
  public:
    // Follows this frame's pointer (dt: the frame's length, for the fling). True in the frame a
    // press became a drag (or took the scrollbar): from then on the press no longer clicks what
    // it started on.
    bool update(World& world, double dt);
    // The topmost enabled scrolling viewport under a screen point (inside the viewports that
    // show it), or null.
    static Object* viewAt(const World& world, Vec2 screen);

  private:
    struct Sample {
        double time;
        float y;  // layout units of the viewport
    };
    ObjectHandle scrolling_;  // the scrolling viewport under the current press
    Vec2 pressAt_;
    Vec2 lastPointer_;
    bool dragging_ = false;
    bool onScrollbar_ = false;
    double clock_ = 0.0;
    // Where the pointer was in the last tenth of a second of the drag: the fling's speed.
    std::deque<Sample> recent_;
    float releaseVelocity() const;
};

}  // namespace ts
