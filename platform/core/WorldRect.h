// The rectangle in world units that an object's layout rect covers, for hit tests and clipping
// (anchors are at the parent's centre, so the rect is centred on the world position).
#pragma once

#include <cmath>

#include "platform/base/Math.h"
#include "platform/core/Object.h"

namespace ts {

inline void worldRect(const Object& o, Vec2& min, Vec2& max) {
    Vec3 c = o.worldPosition();
    Vec3 s = o.worldScale();
    float hw = std::abs(o.size.x * s.x) * 0.5f;
    float hh = std::abs(o.size.y * s.y) * 0.5f;
    min = {c.x - hw, c.y - hh};
    max = {c.x + hw, c.y + hh};
}

}  // namespace ts
