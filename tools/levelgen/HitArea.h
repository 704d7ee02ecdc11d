// Where a difference can be tapped, in the picture's layout units (origin at the picture's
// centre, y up): a circle of the marker's fixed radius, or a box of the given full size.
#pragma once

#include <string>

namespace ts::levelgen {

// The circle marker's collider radius in layout units.
inline constexpr double kCircleRadius = 55.0;

struct HitArea {
    int x = 0;
    int y = 0;
    int w = 0;  // 0 with h == 0: a circle
    int h = 0;

    bool isCircle() const { return w == 0 && h == 0; }
    // Full extent in layout units (a circle is its diameter across).
    double spanX() const { return isCircle() ? 2 * kCircleRadius : w; }
    double spanY() const { return isCircle() ? 2 * kCircleRadius : h; }
    bool contains(double lx, double ly) const;
    // Whether the areas share any point; `gap` grows both for the test.
    bool overlaps(const HitArea& o, double gap = 0) const;
    bool insidePicture(int pictureWidth, int pictureHeight) const;
    std::string describe() const;
    bool operator==(const HitArea&) const = default;
};

// Converts between pixel coordinates (origin top left, y down) and layout units.
struct PictureFrame {
    int width;
    int height;
    double toLayoutX(double px) const { return px - width / 2.0; }
    double toLayoutY(double py) const { return height / 2.0 - py; }
    // Layout position of the centre of pixel (px, py).
    double pixelX(int px) const { return toLayoutX(px + 0.5); }
    double pixelY(int py) const { return toLayoutY(py + 0.5); }
    double toPixelX(double lx) const { return lx + width / 2.0; }
    double toPixelY(double ly) const { return height / 2.0 - ly; }
};

}  // namespace ts::levelgen
