/*
 * Moves an object from its portrait placement to a landscape one and back. keepPortrait must run
 * first, since the other three methods read its record. toLandscape and matchTarget mark the axes
 * they write, and toPortrait restores position and size on just those. toLandscape sets the marks
 * afresh, so matchTarget has to follow it.
 */
#include "platform/scene/LayoutRules.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Object.h"
#include "platform/log/Log.h"
#include "platform/scene/GridLayout.h"

namespace ts {

namespace {

float& axis(Vec2& v, int i) {
    return i == 0 ? v.x : v.y;
}
float& axis(Vec3& v, int i) {
    return i == 0 ? v.x : v.y;
}

}  // namespace

void LayoutRules::keepPortrait() {
    Object& o = object();
    portrait_ = {o.localPosition, o.size, o.localScale, o.activeSelf(), 0};
    if (auto* grid = o.get<GridLayout>()) portrait_.columns = grid->columns;
}

void LayoutRules::toPortrait() {
    Object& o = object();
    for (int i = 0; i < 2; ++i) {
        if (touchesPos_[i]) axis(o.localPosition, i) = axis(portrait_.pos, i);
        if (touchesSize_[i]) axis(o.size, i) = axis(portrait_.size, i);
    }
    if (scale || fit) o.localScale = portrait_.scale;
    if (active) o.setActive(portrait_.active);
    if (auto* grid = o.get<GridLayout>(); grid != nullptr && minColumns > 0)
        grid->columns = portrait_.columns;
}

void LayoutRules::toLandscape(Vec2 parentSize) {
    Object& o = object();
    Vec2 lo = anchorMin.value_or(anchorMax.value_or(Vec2{0.5f, 0.5f}));
    Vec2 hi = anchorMax.value_or(lo);
    for (int i = 0; i < 2; ++i) {
        float parent = axis(parentSize, i);
        bool stretched = axis(lo, i) != axis(hi, i);
        touchesPos_[i] = stretched || pos || axis(lo, i) != 0.5f;
        touchesSize_[i] = stretched || size.has_value();
        // With anchors 0 and 0.5 in a parent 1000 wide, a size of -20 gives 500 - 20 = 480, and a
        // pos of 10 puts the centre at (0.25 - 0.5) * 1000 + 10 = -240.
        if (touchesSize_[i])
            axis(o.size, i) = (stretched ? (axis(hi, i) - axis(lo, i)) * parent : 0.0f) +
                              (size ? axis(*size, i) : 0.0f);
        if (touchesPos_[i])
            axis(o.localPosition, i) =
                ((axis(lo, i) + axis(hi, i)) * 0.5f - 0.5f) * parent + (pos ? axis(*pos, i) : 0.0f);
    }
    if (scale) {
        o.localScale.x = scale->x;
        o.localScale.y = scale->y;
    }
    if (fit && fit->x > 0.0f && fit->y > 0.0f) {
        // The smaller ratio keeps both sides inside: a rectangle of 800 x 600 with a fit of 400 x
        // 400 gives min(2, 1.5) = 1.5.
        float s = std::min(o.size.x / fit->x, o.size.y / fit->y);
        o.size = *fit;
        o.localScale = {s, s, portrait_.scale.z};
        touchesSize_[0] = touchesSize_[1] = true;
    }
    if (active) o.setActive(*active);
    if (auto* grid = o.get<GridLayout>(); grid != nullptr && minColumns > 0) {
        float step = grid->cellSize.x + grid->spacing.x;
        // Leaves room for a gap at both ends: with cells of 300 and spacing 30, three columns need
        // a width of 1020, as (1020 - 30) / 330 = 3.
        int fits = step > 0.0f ? static_cast<int>((o.size.x - grid->spacing.x) / step) : 0;
        grid->columns = std::max(minColumns, fits);
    }
}

void LayoutRules::matchTarget(const Object* target) {
    Object& o = object();
    if (target == nullptr) {
        log::warning("layout of '" + o.path() + "': no object at '" + match + "' to match");
        return;
    }
    Vec3 at = target->worldPosition();
    Vec3 span = target->worldScale();
    Vec3 origin = o.parent() != nullptr ? o.parent()->worldPosition() : Vec3{};
    Vec3 unit = o.parent() != nullptr ? o.parent()->worldScale() : Vec3{1, 1, 1};
    // Its own scale may be mid-animation; the rectangle is for the scale it was built with.
    Vec3 own = portrait_.scale;
    // All four are divisors below; a zero leaves the rectangle and its marks as they were.
    if (unit.x == 0.0f || unit.y == 0.0f || own.x == 0.0f || own.y == 0.0f) return;
    o.localPosition.x = (at.x - origin.x) / unit.x;
    o.localPosition.y = (at.y - origin.y) / unit.y;
    // Sizes are before scaling: a target 200 wide at world scale 2 covers 400, which takes a size
    // of 800 at an own scale of 0.5 under an unscaled parent.
    o.size = {target->size.x * span.x / (unit.x * own.x),
              target->size.y * span.y / (unit.y * own.y)};
    touchesPos_[0] = touchesPos_[1] = touchesSize_[0] = touchesSize_[1] = true;
}

}  // namespace ts
