// Hit testing of 2D colliders at a world point; where several overlap, the topmost in drawing
// order wins.
#pragma once

#include "platform/base/Math.h"
#include "platform/core/Component.h"

namespace ts {

class World;

class Physics2D {
  public:
    // The collider under the point (x and y in world units), or null.
    static Component* overlapPoint(Vec2 world);
    static Component* overlapPoint(const World& world, Vec2 point);
};

}  // namespace ts
