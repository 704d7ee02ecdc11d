#include "platform/scene/ScrollDrag.h"

#include <algorithm>
#include <cmath>

#include "platform/base/Camera.h"
#include "platform/core/World.h"
#include "platform/core/WorldRect.h"
#include "platform/input/Input.h"
#include "platform/scene/ScrollView.h"

namespace ts {

namespace {

// The fling takes the speed over this much of the drag's end; a finger that stopped before
// it let go flings nothing.
constexpr double kFlingWindow = 0.1;
// The scrollbar takes presses this far (layout units) either side of its drawn width, so that
// a finger finds it.
constexpr float kBarReach = 40.0f;

// A screen point in the viewport's own layout units, from its centre.
Vec2 localOf(const World& world, const Object& view, Vec2 screen) {
    Vec3 p = world.camera().screenToWorld(screen);
    Vec3 c = view.worldPosition();
    Vec3 s = view.worldScale();
    return {(p.x - c.x) / std::max(1e-6f, std::abs(s.x)),
            (p.y - c.y) / std::max(1e-6f, std::abs(s.y))};
}

bool onBar(const Object& bar, Vec2 local) {
    const float halfW = bar.size.x * 0.5f + kBarReach;
    const float halfH = bar.size.y * 0.5f;
    return std::abs(local.x - bar.localPosition.x) <= halfW &&
           std::abs(local.y - bar.localPosition.y) <= halfH;
}

}  // namespace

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

float ScrollDrag::releaseVelocity() const {
    if (recent_.size() < 2) return 0.0f;
    const Sample& first = recent_.front();
    const Sample& last = recent_.back();
    const double span = last.time - first.time;
    if (span <= 1e-6 || clock_ - last.time > kFlingWindow) return 0.0f;
    return static_cast<float>((last.y - first.y) / span);
}

bool ScrollDrag::update(World& world, double dt) {
    // Movement past this many pixels turns a press in a scrolling viewport into a drag, and the
    // press no longer clicks what it started on.
    constexpr float kDragThreshold = 12.0f;
    Input& input = world.input();
    clock_ += std::max(0.0, dt);
    Vec2 pos = input.pointerPosition();
    if (input.pointerDown()) {
        dragging_ = false;
        onScrollbar_ = false;
        recent_.clear();
        pressAt_ = lastPointer_ = pos;
        Object* under = viewAt(world, pos);
        scrolling_ = under != nullptr ? under->handle() : ObjectHandle{};
        if (under == nullptr) return false;
        auto* sv = under->get<ScrollView>();
        sv->fling(0.0f);
        Object* bar = sv->scrollbar();
        Vec2 local = localOf(world, *under, pos);
        if (bar != nullptr && onBar(*bar, local)) {
            onScrollbar_ = true;
            sv->pressScrollbar(local.y);
            return true;
        }
        return false;
    }
    if (input.pointerCanceled()) {
        // The finger was taken away: the list stays where it was left, without a fling.
        scrolling_ = {};
        dragging_ = false;
        onScrollbar_ = false;
        recent_.clear();
        return false;
    }
    Object* view = world.objectFor(scrolling_);
    if (view == nullptr) return false;
    auto* sv = view->get<ScrollView>();
    if (onScrollbar_) {
        if (input.pointerHeld() || input.pointerUp()) sv->dragThumb(localOf(world, *view, pos).y);
        if (input.pointerUp()) {
            scrolling_ = {};
            onScrollbar_ = false;
        }
        return false;
    }
    Camera& camera = world.camera();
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
            // Sampled only when the pointer moved: a release event at the last position is no
            // sign that the finger stopped.
            if (dy != 0.0f || recent_.empty()) recent_.push_back({clock_, pos.y * unitsPerPixel});
            while (recent_.size() > 2 && clock_ - recent_.front().time > kFlingWindow)
                recent_.pop_front();
        }
        lastPointer_ = pos;
    }
    if (input.pointerUp()) {
        if (dragging_) sv->fling(releaseVelocity());
        scrolling_ = {};
        dragging_ = false;
        recent_.clear();
    }
    return becameDrag;
}

}  // namespace ts
