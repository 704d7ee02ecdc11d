/*
 * Answers whether a point lies in a hit area, whether two areas meet and whether one fits the
 * picture, for circles and boxes alike. x and y are the centre of both shapes, so the tests work
 * on half extents around it. Edges count as inside for points and the picture, but two areas that
 * only touch do not overlap.
 */
#include "tools/levelgen/HitArea.h"

#include <algorithm>
#include <cmath>

namespace ts::levelgen {

bool HitArea::contains(double lx, double ly) const {
    double dx = lx - x, dy = ly - y;
    if (isCircle()) return dx * dx + dy * dy <= kCircleRadius * kCircleRadius;
    return std::abs(dx) <= w / 2.0 && std::abs(dy) <= h / 2.0;
}

namespace {

// The clamp gives the point of the box nearest the circle's centre, which must be closer than r.
// The gap widens only the box here, so callers add it to r themselves.
bool circleMeetsBox(double cx, double cy, double r, const HitArea& box, double gap) {
    double hw = box.w / 2.0 + gap, hh = box.h / 2.0 + gap;
    double nx = std::clamp(cx, box.x - hw, box.x + hw);
    double ny = std::clamp(cy, box.y - hh, box.y + hh);
    double dx = cx - nx, dy = cy - ny;
    return dx * dx + dy * dy < r * r;
}

}  // namespace

bool HitArea::overlaps(const HitArea& o, double gap) const {
    if (isCircle() && o.isCircle()) {
        // With no gap the reach is 110, so centres exactly 110 apart do not overlap.
        double dx = x - o.x, dy = y - o.y, reach = 2 * kCircleRadius + 2 * gap;
        return dx * dx + dy * dy < reach * reach;
    }
    if (isCircle()) return circleMeetsBox(x, y, kCircleRadius + gap, o, gap);
    if (o.isCircle()) return circleMeetsBox(o.x, o.y, kCircleRadius + gap, *this, gap);
    return std::abs(x - o.x) < (w + o.w) / 2.0 + 2 * gap &&
           std::abs(y - o.y) < (h + o.h) / 2.0 + 2 * gap;
}

bool HitArea::insidePicture(int pictureWidth, int pictureHeight) const {
    double hx = spanX() / 2, hy = spanY() / 2;
    return x - hx >= -pictureWidth / 2.0 && x + hx <= pictureWidth / 2.0 &&
           y - hy >= -pictureHeight / 2.0 && y + hy <= pictureHeight / 2.0;
}

std::string HitArea::describe() const {
    if (isCircle()) return "circle at (" + std::to_string(x) + ", " + std::to_string(y) + ")";
    return "box " + std::to_string(w) + "x" + std::to_string(h) + " at (" + std::to_string(x) +
           ", " + std::to_string(y) + ")";
}

}  // namespace ts::levelgen
