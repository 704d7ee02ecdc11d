/*
 * Finds the button for a press in two passes: a walk over the world picks one object under the
 * point, then a climb through its parents looks for a button.
 */
#include "platform/scene/ButtonHitTest.h"

#include "platform/base/Camera.h"
#include "platform/core/World.h"
#include "platform/core/WorldRect.h"
#include "platform/scene/Button.h"
#include "platform/scene/Image.h"
#include "platform/scene/Label.h"

namespace ts {

Button* buttonAt(const World& world, Vec2 screen) {
    Vec3 p = world.camera().screenToWorld(screen);
    Object* top = nullptr;
    world.walkClipped([&](Object& o, const World::Clip* clip) {
        if (clip != nullptr &&
            (p.x < clip->min.x || p.x > clip->max.x || p.y < clip->min.y || p.y > clip->max.y))
            return;
        bool target = false;
        if (auto* img = o.get<Image>(); img != nullptr && img->enabled && img->raycastTarget)
            target = true;
        if (auto* lbl = o.get<Label>(); lbl != nullptr && lbl->enabled && lbl->raycastTarget)
            target = true;
        // A disabled button still counts, so it covers what lies beneath, though the climb below
        // skips it for an enabled one further up.
        if (o.get<Button>() != nullptr) target = true;
        if (!target) return;
        Vec2 min, max;
        worldRect(o, min, max);
        // Later objects in the walk replace earlier ones, so the last match wins; edges count as
        // inside.
        if (p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y) top = &o;
    });
    // The press goes to the nearest button at or above the topmost target.
    for (Object* o = top; o != nullptr; o = o->parent()) {
        if (auto* b = o->get<Button>(); b != nullptr && b->enabled) return b;
    }
    return nullptr;
}

}  // namespace ts
