#include "platform/scene/ScrollView.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "platform/core/Object.h"
#include "platform/scene/GridLayout.h"

namespace ts {

namespace {

// The scrollbar keeps this far from the viewport's edges, and its thumb never gets shorter
// than this (layout units): a thumb for one level of a thousand must still be grabbed.
constexpr float kBarMargin = 12.0f;
constexpr float kMinThumb = 90.0f;
// The fastest fling, in layout units a second: a hard flick crosses a long list in a few
// seconds rather than in one frame.
constexpr float kMaxFling = 9000.0f;

}  // namespace

float ScrollView::maxOffset() const {
    Object* content = object().child(0);
    if (content == nullptr) return 0.0f;
    return std::max(0.0f, content->size.y - object().size.y);
}

void ScrollView::setOffset(float offset) {
    offset_ = std::clamp(offset, 0.0f, maxOffset());
    place();
}

void ScrollView::place() {
    Object* content = object().child(0);
    if (content == nullptr) return;
    offset_ = std::clamp(offset_, 0.0f, maxOffset());
    content->localPosition.y = object().size.y * 0.5f - content->size.y * 0.5f + offset_;
}

void ScrollView::fling(float velocity) {
    velocity_ = std::clamp(velocity, -kMaxFling, kMaxFling);
    target_.reset();
}

float ScrollView::rowHeight() const {
    Object* content = object().child(0);
    if (auto* grid = content != nullptr ? content->get<GridLayout>() : nullptr)
        return grid->cellSize.y + grid->spacing.y;
    return object().size.y * 0.25f;
}

void ScrollView::scrollRows(float rows) {
    scrollTo(target_.value_or(offset_) + rows * rowHeight());
}

void ScrollView::scrollPages(float pages) {
    const float page = std::max(rowHeight(), object().size.y - rowHeight());
    scrollTo(target_.value_or(offset_) + pages * page);
}

void ScrollView::scrollTo(float offset) {
    velocity_ = 0.0f;
    target_ = std::clamp(offset, 0.0f, maxOffset());
}

void ScrollView::reveal(const Object& child, float above) {
    reveal_ = Ref<Object>(const_cast<Object*>(&child));
    revealAbove_ = above;
}

void ScrollView::revealItem(int item, float above) {
    reveal_ = {};
    revealItem_ = item;
    revealAbove_ = above;
}

// The grid places its children in the same step, just before the viewports: by now the
// child stands where the list will show it.
void ScrollView::revealWhenPlaced() {
    Object* child = reveal_.get();
    Object* content = object().child(0);
    reveal_ = {};
    if (revealItem_ >= 0) {
        auto* grid = content != nullptr ? content->get<GridLayout>() : nullptr;
        const int item = std::exchange(revealItem_, -1);
        if (grid == nullptr) return;
        velocity_ = 0.0f;
        target_.reset();
        setOffset(grid->itemTop(item) - revealAbove_);
        return;
    }
    if (child == nullptr || content == nullptr || child->parent() != content) return;
    const float fromTop = content->size.y * 0.5f - (child->localPosition.y + child->size.y * 0.5f);
    velocity_ = 0.0f;
    target_.reset();
    setOffset(fromTop - revealAbove_);
}

void ScrollView::dragBy(float dy) {
    velocity_ = 0.0f;
    target_.reset();
    setOffset(offset_ + dy);
}

void ScrollView::advance(float dt) {
    if (reveal_ || revealItem_ >= 0) revealWhenPlaced();
    if (target_) {
        // Most of the way in a tenth of a second, then it settles exactly on the row.
        float left = *target_ - offset_;
        float step = left * (1.0f - std::exp(-25.0f * dt));
        if (std::abs(left - step) < 0.5f) {
            setOffset(*target_);
            target_.reset();
        } else {
            setOffset(offset_ + step);
        }
    } else if (velocity_ != 0.0f) {
        setOffset(offset_ + velocity_ * dt);
        velocity_ *= std::exp(-4.0f * dt);
        if (std::abs(velocity_) < 20.0f || offset_ <= 0.0f || offset_ >= maxOffset())
            velocity_ = 0.0f;
    }
    place();
    placeScrollbar();
}

Object* ScrollView::scrollbar() const {
    Object* bar = object().findChild(kScrollbarName);
    return bar != nullptr && bar->activeSelf() ? bar : nullptr;
}

float ScrollView::thumbLength(float track) const {
    Object* content = object().child(0);
    if (content == nullptr || content->size.y <= 0.0f) return track;
    return std::clamp(track * object().size.y / content->size.y, std::min(kMinThumb, track), track);
}

void ScrollView::placeScrollbar() {
    Object* bar = object().findChild(kScrollbarName);
    if (bar == nullptr) return;
    // Shown only while there is something to scroll.
    const float max = maxOffset();
    if (bar->activeSelf() != (max > 0.0f)) bar->setActive(max > 0.0f);
    if (max <= 0.0f) return;
    const Vec2 view = object().size;
    bar->size.y = std::max(0.0f, view.y - 2.0f * kBarMargin);
    bar->localPosition.x = view.x * 0.5f - kBarMargin - bar->size.x * 0.5f;
    bar->localPosition.y = 0.0f;
    Object* thumb = bar->child(0);
    if (thumb == nullptr) return;
    const float track = bar->size.y;
    const float length = thumbLength(track);
    thumb->size.y = length;
    thumb->localPosition.x = 0.0f;
    thumb->localPosition.y = track * 0.5f - length * 0.5f - (track - length) * (offset_ / max);
}

void ScrollView::pressScrollbar(float y) {
    Object* bar = scrollbar();
    Object* thumb = bar != nullptr ? bar->child(0) : nullptr;
    if (thumb == nullptr) return;
    const float centre = bar->localPosition.y + thumb->localPosition.y;
    thumbGrab_ = std::abs(y - centre) <= thumb->size.y * 0.5f ? y - centre : 0.0f;
    dragThumb(y);
}

void ScrollView::dragThumb(float y) {
    Object* bar = scrollbar();
    if (bar == nullptr) return;
    const float track = bar->size.y;
    const float length = thumbLength(track);
    if (track <= length) return;
    // The thumb's centre, from the track's top, gives the offset in proportion.
    const float centreFromTop = bar->localPosition.y + track * 0.5f - (y - thumbGrab_);
    const float t = std::clamp((centreFromTop - length * 0.5f) / (track - length), 0.0f, 1.0f);
    velocity_ = 0.0f;
    target_.reset();
    setOffset(t * maxOffset());
    placeScrollbar();
}

}  // namespace ts
