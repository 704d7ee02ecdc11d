/*
 * Tests a point against the enabled box and circle colliders of the objects the world walks. A hit
 * does not end the walk: each later one replaces the earlier, which is how the topmost collider
 * wins. Several colliders on one object follow the same rule, in component order.
 */
#include "platform/physics2d/Physics2D.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Controller.h"
#include "platform/core/Object.h"
#include "platform/core/World.h"
#include "platform/physics2d/Colliders.h"

namespace ts {

Component* Physics2D::overlapPoint(Vec2 world) {
    return overlapPoint(World::current(), world);
}

Component* Physics2D::overlapPoint(const World& world, Vec2 p) {
    Component* top = nullptr;
    // A collider in a scrolling viewport is hit only inside the viewport, where it can be seen.
    world.walkClipped([&](Object& o, const World::Clip* clip) {
        if (clip != nullptr &&
            (p.x < clip->min.x || p.x > clip->max.x || p.y < clip->min.y || p.y > clip->max.y))
            return;
        for (const auto& c : o.components()) {
            if (!c->enabled) continue;
            Vec3 pos = o.worldPosition();
            Vec3 s = o.worldScale();
            if (auto* box = componentAs<BoxCollider2D>(c.get())) {
                float cx = pos.x + box->offset.x * s.x;
                float cy = pos.y + box->offset.y * s.y;
                // A mirrored object has a negative scale; abs keeps the half width positive. Size
                // 2 at scale -3 gives 3. Rotation plays no part, so boxes stay parallel to the
                // axes.
                float hw = std::abs(box->size.x * s.x) * 0.5f;
                float hh = std::abs(box->size.y * s.y) * 0.5f;
                // A box without width or height has no area to hit.
                if (hw > 0 && hh > 0 && std::abs(p.x - cx) <= hw && std::abs(p.y - cy) <= hh)
                    top = c.get();
            } else if (auto* circle = componentAs<CircleCollider2D>(c.get())) {
                float cx = pos.x + circle->offset.x * s.x;
                float cy = pos.y + circle->offset.y * s.y;
                float r = circle->radius * std::max(std::abs(s.x), std::abs(s.y));
                float dx = p.x - cx;
                float dy = p.y - cy;
                // Compares squared distances, which saves the square root; a zero radius is never
                // hit.
                if (r > 0 && dx * dx + dy * dy <= r * r) top = c.get();
            }
        }
    });
    return top;
}

}  // namespace ts
