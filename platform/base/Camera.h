// The main camera: orthographic, centred on the origin, showing the whole 1080 x 1920 canvas
// (19.2 world units high) letterboxed in a screen of any shape.
#pragma once

#include "platform/base/Math.h"

namespace ts {

class Camera {
  public:
    static constexpr float kHalfHeight = 9.6f;
    static constexpr float kHalfWidth = 5.4f;

    void setScreenSize(int width, int height);
    int screenWidth() const { return width_; }
    int screenHeight() const { return height_; }
    // Pixels per world unit.
    float pixelsPerUnit() const { return scale_; }

    Vec3 screenToWorld(Vec2 screen) const;
    Vec2 worldToScreen(Vec3 world) const;

  private:
    int width_ = 540;
    int height_ = 960;
    float scale_ = 50.0f;
};

}  // namespace ts
