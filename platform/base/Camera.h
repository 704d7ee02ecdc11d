// The main camera: orthographic, centred on the origin. A window taller than wide shows the
// whole 1080 x 1920 portrait canvas letterboxed; a wide one (at least 1.2 times as wide as high)
// shows a landscape canvas 1920 layout units high and as wide as the window. Both fit into the
// screen's safe area: what a phone's display cutout and system gesture bars leave free.
#pragma once

#include "platform/base/Math.h"

namespace ts {

// Which of a scene's two layouts is on.
enum class Orientation { Portrait, Landscape };

class Camera {
  public:
    static constexpr float kHalfHeight = 9.6f;
    static constexpr float kHalfWidth = 5.4f;
    // Landscape from this width-to-height ratio on. Between square and this the layout stays
    // as it was, so a window dragged about that shape does not flip back and forth.
    static constexpr float kLandscapeRatio = 1.2f;

    // Pixels at each edge of the screen that the canvas keeps clear of.
    struct Insets {
        int top = 0;
        int bottom = 0;
        int left = 0;
        int right = 0;
        bool operator==(const Insets&) const = default;
    };

    void setScreenSize(int width, int height);
    // Kept across screen sizes; insets that would leave less than a pixel are trimmed.
    void setSafeArea(Insets insets);
    const Insets& safeArea() const { return insets_; }
    int screenWidth() const { return width_; }
    int screenHeight() const { return height_; }
    // Pixels per world unit.
    float pixelsPerUnit() const { return scale_; }
    Orientation orientation() const { return orientation_; }
    // Half the canvas in world units: 5.4 x 9.6 in portrait, the whole safe area's width in
    // landscape.
    Vec2 canvasHalfSize() const;

    Vec3 screenToWorld(Vec2 screen) const;
    Vec2 worldToScreen(Vec3 world) const;

  private:
    void fit();

    int width_ = 540;
    int height_ = 960;
    Insets insets_;
    float scale_ = 50.0f;
    // The safe area's size and centre on the screen (y up, as screen points are given here).
    float safeWidth_ = 540.0f;
    float centerX_ = 270.0f;
    float centerY_ = 480.0f;
    Orientation orientation_ = Orientation::Portrait;
};

}  // namespace ts
