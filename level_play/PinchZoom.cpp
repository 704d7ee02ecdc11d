#include "level_play/PinchZoom.h"

#include <algorithm>
#include <cmath>
#include <sstream>

#include "level_play/GamePlayScript.h"
#include "platform/engine/Engine.h"
#include "platform/log/Log.h"

namespace {

constexpr float kDragSeconds = 0.1f;
constexpr float kPanFollow = 0.9f;

}  // namespace

void PinchZoom::describe(ts::Describe<PinchZoom>&) {}

void PinchZoom::start() {
    parentObject = ts::Ref<ts::Object>(&object());
    ScreenSize = {521.0f, 381.5f};
    originalPos = anchoredPosition();
    isMousePressed = false;
}

void PinchZoom::frame() {
    using G = GamePlayScript;
    ts::Input& in = ts::input();
    float dt = ts::Time::deltaTime();

    if (in.pointerDown() && !G::isnotanyclick) {
        isdragtouch = false;
        iszoomtouch = false;
        drgcount = 0;
        drgcount1 = 0;
        G::ishitsingle = false;
        isMousePressed = true;
    } else if (in.pointerUp()) {
        isMousePressed = false;
    }

    bool oneMoving = in.touchCount() == 1 && in.touch(0).phase == ts::TouchPhase::Moved;
    if (isMousePressed && oneMoving && isZoomed() && G::picturesMovable()) {
        drgcount += dt;
        std::ostringstream line;
        line << "drg time " << drgcount;
        ts::log::debug(line.str());
        if (drgcount > kDragSeconds) isdragtouch = true;
        ts::Vec2 p = anchoredPosition() + in.touch(0).deltaPosition * kPanFollow;
        p = withinPanLimits(p);
        ts::log::debug("drag touch");
        setAnchoredPosition(p);
    } else if (isMousePressed && oneMoving && G::picturesMovable()) {
        // An unzoomed picture never moves, but a finger that travels is no tap.
        drgcount1 += dt;
        if (drgcount1 > kDragSeconds) isdragtouch = true;
    } else if (in.touchCount() == 1 && in.touch(0).phase == ts::TouchPhase::Ended &&
               in.touch(0).tapCount == 1 && !isdragtouch && !iszoomtouch && G::picturesMovable() &&
               !G::isnotanyclick && !ts::Engine::current().ui().pressStartedOnButton()) {
        G::ishitsingle = true;
        ts::log::info("single tap");
    } else if (isZoomed() && !G::isnotanyclick && (!G::picturesMovable() || G::isShowHintZoom)) {
        snapBack();
    }
    checkForMultiTouch();
}

void PinchZoom::checkForMultiTouch() {
    using G = GamePlayScript;
    ts::Input& in = ts::input();
    if (in.touchCount() != 2 || !G::picturesMovable() || G::isnotanyclick) return;
    const ts::Touch& t0 = in.touch(0);
    const ts::Touch& t1 = in.touch(1);
    ts::Object& o = *parentObject;

    if (t0.phase == ts::TouchPhase::Moved && t1.phase == ts::TouchPhase::Moved) {
        iszoomtouch = true;
        ts::log::debug("zoom inout");
        // The pivot is kept in the picture's own anchored-position space (its parent's layout
        // units), so the picture point under the fingers stays under them while it scales.
        // Only the original picture reads the fingers; the other follows with the same pivot,
        // which lands on the same spot of its own picture.
        if (o.name() == "MainOriginalImg1")
            midPoint = pivotUnder(
                {(t0.position.x + t1.position.x) * 0.5f, (t0.position.y + t1.position.y) * 0.5f});
        else
            midPoint = prevPos.xy();
        curDist = t0.position - t1.position;
        prevDist = (t0.position - t0.deltaPosition) - (t1.position - t1.deltaPosition);
        float d = curDist.length() - prevDist.length();
        ts::Vec3 s = o.localScale;
        ts::Vec3 next;
        if (d > 0) {
            if (s.x >= MAXSCALE || s.y >= MAXSCALE) return;
            next = {std::min(s.x + scale_factor, MAXSCALE), std::min(s.y + scale_factor, MAXSCALE),
                    1.0f};
        } else if (d < 0) {
            if (s.x <= MIN_SCALE || s.y <= MIN_SCALE) return;
            next = {std::max(s.x - scale_factor, MIN_SCALE),
                    std::max(s.y - scale_factor, MIN_SCALE), 1.0f};
        } else {
            return;
        }
        scaleFromPosition(next, {midPoint.x, midPoint.y, 0.0f});
        return;
    }

    auto released = [](const ts::Touch& t) {
        return t.phase == ts::TouchPhase::Ended || t.phase == ts::TouchPhase::Canceled;
    };
    if (released(t0) || released(t1)) {
        ts::log::debug("not zoom inout");
        if (o.localScale.x < 1.0f || o.localScale.y < 1.0f)
            snapBack();
        else
            setAnchoredPosition(withinPanLimits(anchoredPosition()));
    }
}

void PinchZoom::scaleFromPosition(ts::Vec3 scale, ts::Vec3 fromPos) {
    ts::Object& o = *parentObject;
    // A new pivot only moves the point the picture scales about; nothing moves yet.
    if (!(fromPos == prevPos)) prevPos = fromPos;
    // Scaling about the pivot: the picture point at the pivot, (F - A) / s in the picture's own
    // units, stays at F.
    ts::Vec2 a = anchoredPosition();
    ts::Vec2 f = prevPos.xy();
    ts::Vec3 s = o.localScale;
    setAnchoredPosition({f.x - (f.x - a.x) * scale.x / s.x, f.y - (f.y - a.y) * scale.y / s.y});
    o.localScale = scale;
}

ts::Vec2 PinchZoom::pivotUnder(ts::Vec2 screen) const {
    ts::Vec2 world = ts::mainCamera().screenToWorld(screen).xy();
    // Fingers over the other picture pinch that one: the pivot is taken in the space of the
    // zoomed picture they are over, and the same pivot then means the same spot on both.
    const ts::Object* space = parentObject->parent();
    ts::Engine::current().walk(
        [&](ts::Object& other) {
            const ts::Object* view = other.parent();
            if (view == nullptr || other.get<PinchZoom>() == nullptr) return;
            ts::Vec3 c = view->worldPosition();
            ts::Vec3 k = view->worldScale();
            if (std::abs(world.x - c.x) <= std::abs(view->size.x * k.x) * 0.5f &&
                std::abs(world.y - c.y) <= std::abs(view->size.y * k.y) * 0.5f)
                space = view;
        },
        true);
    if (space == nullptr) return world;
    ts::Vec3 c = space->worldPosition();
    ts::Vec3 k = space->worldScale();
    ts::Vec2 local{(world.x - c.x) / k.x, (world.y - c.y) / k.y};
    // Fingers beside the pictures pinch about the nearest edge point: a pivot inside the
    // picture keeps a zoom inside the pan limits.
    float hx = std::abs(space->size.x) * 0.5f;
    float hy = std::abs(space->size.y) * 0.5f;
    return {std::clamp(local.x, -hx, hx), std::clamp(local.y, -hy, hy)};
}

bool PinchZoom::isZoomed() const {
    const ts::Vec3& s = parentObject->localScale;
    return s.x > MIN_SCALE || s.y > MIN_SCALE;
}

ts::Vec2 PinchZoom::anchoredPosition() const {
    return parentObject->localPosition.xy();
}

void PinchZoom::setAnchoredPosition(ts::Vec2 p) {
    parentObject->localPosition.x = p.x;
    parentObject->localPosition.y = p.y;
}

ts::Vec2 PinchZoom::withinPanLimits(ts::Vec2 p) const {
    const ts::Vec3& s = parentObject->localScale;
    float lx = ScreenSize.x * (s.x - 1.0f);
    float ly = ScreenSize.y * (s.y - 1.0f);
    if (p.x > lx) p.x = lx;
    if (p.x < -lx) p.x = -lx;
    if (p.y > ly) p.y = ly;
    if (p.y < -ly) p.y = -ly;
    return p;
}

void PinchZoom::snapBack() {
    parentObject->localScale = {1.0f, 1.0f, 1.0f};
    setAnchoredPosition(originalPos);
}
