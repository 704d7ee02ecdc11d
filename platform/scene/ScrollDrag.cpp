#include "platform/scene/ScrollDrag.h"

#include <algorithm>
#include <cmath>

#include "platform/base/Camera.h"
#include "platform/core/World.h"
#include "platform/core/WorldRect.h"
#include "platform/input/Input.h"
#include "platform/scene/ScrollView.h"

namespace ts {

Object* ScrollDrag::viewAt(const World& world, Vec2 screen) {
    Vec3 p = world.camera().screenToWorld(screen);
    Object* found = nullptr;
    world.walkClipped([&](Object& o, const World::Clip* clip) {
        auto* sv = o.get<ScrollView>();
        if (sv == nullptr || !sv->enabled) return;
        Vec2 min, max;
        worldRect(o, min, max);
        if (clip != nullptr) {
            min = {std::max(min.x, clip->min.x), std::max(min.y, clip->min.y)};
            max = {std::min(max.x, clip->max.x), std::min(max.y, clip->max.y)};
        }
        if (p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y) found = &o;
    });
    return found;
}

bool ScrollDrag::update(World& world, double dt) {
    // Movement past this many pixels turns a press in a scrolling viewport into a drag, and the
    // press no longer clicks what it started on.
    constexpr float kDragThreshold = 12.0f;
    Input& input = world.input();
    Camera& camera = world.camera();
    Vec2 pos = input.pointerPosition();
    if (input.pointerDown()) {
        dragging_ = false;
        pressAt_ = lastPointer_ = pos;
        Object* under = viewAt(world, pos);
        scrolling_ = under != nullptr ? under->handle() : ObjectHandle{};
        if (Object* view = world.objectFor(scrolling_)) view->get<ScrollView>()->fling(0.0f);
        return false;
    }
    Object* view = world.objectFor(scrolling_);
    if (view == nullptr) return false;
    auto* sv = view->get<ScrollView>();
    float unitsPerPixel =
        1.0f / (camera.pixelsPerUnit() * std::max(1e-6f, std::abs(view->worldScale().y)));
    bool becameDrag = false;
    if (input.pointerHeld() || input.pointerUp()) {
        if (!dragging_ && std::abs(pos.y - pressAt_.y) > kDragThreshold) {
            dragging_ = true;
            becameDrag = true;
            lastPointer_.y = pressAt_.y;
        }
        if (dragging_) {
            float dy = (pos.y - lastPointer_.y) * unitsPerPixel;
            sv->dragBy(dy);
            if (dt > 0.0) dragVelocity_ = static_cast<float>(dy / dt);
        }
        lastPointer_ = pos;
    }
    if (input.pointerUp()) {
        if (dragging_) sv->fling(dragVelocity_);
        scrolling_ = {};
        dragging_ = false;
    }
    return becameDrag;
}

}  // namespace ts
