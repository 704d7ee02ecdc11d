#include "platform/scene/ScrollView.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Object.h"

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

void ScrollView::dragBy(float dy) {
    velocity_ = 0.0f;
    setOffset(offset_ + dy);
}

void ScrollView::advance(float dt) {
    if (velocity_ != 0.0f) {
        setOffset(offset_ + velocity_ * dt);
        velocity_ *= std::exp(-4.0f * dt);
        if (std::abs(velocity_) < 20.0f || offset_ <= 0.0f || offset_ >= maxOffset())
            velocity_ = 0.0f;
    }
    place();
}

}  // namespace ts
