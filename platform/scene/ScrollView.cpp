#include "platform/scene/ScrollView.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Object.h"
#include "platform/scene/GridLayout.h"

namespace ts {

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

float ScrollView::rowHeight() const {
    Object* content = object().child(0);
    if (auto* grid = content != nullptr ? content->get<GridLayout>() : nullptr)
        return grid->cellSize.y + grid->spacing.y;
    return object().size.y * 0.25f;
}

void ScrollView::scrollRows(float rows) {
    velocity_ = 0.0f;
    float from = target_.value_or(offset_);
    target_ = std::clamp(from + rows * rowHeight(), 0.0f, maxOffset());
}

void ScrollView::dragBy(float dy) {
    velocity_ = 0.0f;
    target_.reset();
    setOffset(offset_ + dy);
}

void ScrollView::advance(float dt) {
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
}

}  // namespace ts
