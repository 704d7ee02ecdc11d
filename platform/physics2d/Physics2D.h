// Hit testing of 2D colliders at a world point; where several overlap, the topmost in drawing
// order wins.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace ts {

class Engine;

class Physics2D {
  public:
    // The collider under the point (x and y in world units), or null.
    static Component* overlapPoint(Vec2 world);
    static Component* overlapPoint(const Engine& engine, Vec2 world);
};

}  // namespace ts
