/*
 * Fits the canvas into the screen's safe area and converts between screen pixels and world units.
 * Both setters end in fit(), which derives orientation, scale and centre together for the
 * conversions to read.
 */
#include "platform/base/Camera.h"

#include <algorithm>

namespace ts {

void Camera::setScreenSize(int width, int height) {
    width_ = std::max(1, width);
    height_ = std::max(1, height);
    fit();
}

void Camera::setSafeArea(Insets insets) {
    insets_ = {std::max(0, insets.top), std::max(0, insets.bottom), std::max(0, insets.left),
               std::max(0, insets.right)};
    fit();
}

void Camera::fit() {
    // Left and bottom are trimmed first and the opposite edges get what remains, so w and h stay
    // at least 1: width 100 with insets 80 and 50 gives 80, 19 and w = 1.
    const int left = std::min(insets_.left, width_ - 1);
    const int right = std::min(insets_.right, width_ - 1 - left);
    const int bottom = std::min(insets_.bottom, height_ - 1);
    const int top = std::min(insets_.top, height_ - 1 - bottom);
    const int w = width_ - left - right;
    const int h = height_ - top - bottom;
    // The layout follows the shape the game can use, not the glass's.
    if (w >= kLandscapeRatio * h)
        orientation_ = Orientation::Landscape;
    else if (h > w)
        orientation_ = Orientation::Portrait;
    // Landscape fits the height alone; portrait takes the smaller ratio so that both dimensions
    // fit.
    if (orientation_ == Orientation::Landscape)
        scale_ = h / (2.0f * kHalfHeight);
    else
        scale_ = std::min(w / (2.0f * kHalfWidth), h / (2.0f * kHalfHeight));
    safeWidth_ = static_cast<float>(w);
    centerX_ = left + w * 0.5f;
    centerY_ = bottom + h * 0.5f;
}

Vec2 Camera::canvasHalfSize() const {
    // A safe area of 1920 x 960 has scale 50, so half its width is 19.2 units.
    if (orientation_ == Orientation::Landscape) return {safeWidth_ * 0.5f / scale_, kHalfHeight};
    return {kHalfWidth, kHalfHeight};
}

Vec3 Camera::screenToWorld(Vec2 screen) const {
    return {(screen.x - centerX_) / scale_, (screen.y - centerY_) / scale_, 0.0f};
}

Vec2 Camera::worldToScreen(Vec3 world) const {
    return {centerX_ + world.x * scale_, centerY_ + world.y * scale_};
}

}  // namespace ts
