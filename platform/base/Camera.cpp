#include "platform/base/Camera.h"

#include <algorithm>

namespace ts {

void Camera::setScreenSize(int width, int height) {
    width_ = std::max(1, width);
    height_ = std::max(1, height);
    if (width_ >= kLandscapeRatio * height_)
        orientation_ = Orientation::Landscape;
    else if (height_ > width_)
        orientation_ = Orientation::Portrait;
    if (orientation_ == Orientation::Landscape)
        scale_ = height_ / (2.0f * kHalfHeight);
    else
        scale_ = std::min(width_ / (2.0f * kHalfWidth), height_ / (2.0f * kHalfHeight));
}

Vec2 Camera::canvasHalfSize() const {
    if (orientation_ == Orientation::Landscape) return {width_ * 0.5f / scale_, kHalfHeight};
    return {kHalfWidth, kHalfHeight};
}

Vec3 Camera::screenToWorld(Vec2 screen) const {
    return {(screen.x - width_ * 0.5f) / scale_, (screen.y - height_ * 0.5f) / scale_, 0.0f};
}

Vec2 Camera::worldToScreen(Vec3 world) const {
    return {width_ * 0.5f + world.x * scale_, height_ * 0.5f + world.y * scale_};
}

}  // namespace ts
