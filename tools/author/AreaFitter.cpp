#include "tools/author/AreaFitter.h"

#include <algorithm>
#include <cmath>

#include "tools/levelgen/LevelChecker.h"

namespace ts::author {

namespace {

// A centre that keeps a span of `span` inside [-limit, limit], as near `want` as possible.
// Rounded inwards at the edges: the area must not reach out by half a unit either.
int clampCentre(double want, double span, double limit) {
    double half = span / 2;
    double lo = -limit + half, hi = limit - half;
    int c = static_cast<int>(std::lround(std::clamp(want, lo, hi)));
    if (c > hi) c = static_cast<int>(std::floor(hi));
    if (c < lo) c = static_cast<int>(std::ceil(lo));
    return c;
}

}  // namespace

levelgen::HitArea AreaFitter::fit(const Region& region, int pictureWidth, int pictureHeight) {
    levelgen::PictureFrame f{pictureWidth, pictureHeight};
    const PixelBox& b = region.box;
    // Layout extent of the region, pixel edges included, plus the margin.
    double left = f.toLayoutX(b.x0) - kMargin, right = f.toLayoutX(b.x1 + 1) + kMargin;
    double top = f.toLayoutY(b.y0) + kMargin, bottom = f.toLayoutY(b.y1 + 1) - kMargin;
    double cx = (left + right) / 2, cy = (top + bottom) / 2;

    // The circle is the tighter cover whenever it holds the region: the smallest box the
    // checker allows is larger than the marker's circle.
    levelgen::HitArea circle{clampCentre(cx, 2 * levelgen::kCircleRadius, pictureWidth / 2.0),
                             clampCentre(cy, 2 * levelgen::kCircleRadius, pictureHeight / 2.0), 0,
                             0};
    bool holds = std::all_of(region.pixels.begin(), region.pixels.end(), [&](int i) {
        int px = i % pictureWidth, py = i / pictureWidth;
        double dx = f.pixelX(px) - circle.x, dy = f.pixelY(py) - circle.y;
        double r = levelgen::kCircleRadius - kMargin;
        return dx * dx + dy * dy <= r * r;
    });
    if (holds) return circle;

    const double minSpan = levelgen::VisibilityRules::kMinSpan;
    int w = static_cast<int>(std::ceil(std::max(right - left, minSpan)));
    int h = static_cast<int>(std::ceil(std::max(top - bottom, minSpan)));
    w = std::min(w, pictureWidth);
    h = std::min(h, pictureHeight);
    return {clampCentre(cx, w, pictureWidth / 2.0), clampCentre(cy, h, pictureHeight / 2.0), w, h};
}

std::vector<FittedArea> AreaFitter::fitAll(std::vector<Region>& regions, int pictureWidth,
                                           int pictureHeight) {
    for (;;) {
        std::vector<FittedArea> out;
        for (const Region& r : regions) out.push_back({fit(r, pictureWidth, pictureHeight), r.box});
        bool merged = false;
        for (size_t i = 0; i < out.size() && !merged; ++i)
            for (size_t j = i + 1; j < out.size() && !merged; ++j) {
                if (!out[i].area.overlaps(out[j].area)) continue;
                regions[i].box.add(regions[j].box);
                regions[i].pixels.insert(regions[i].pixels.end(), regions[j].pixels.begin(),
                                         regions[j].pixels.end());
                regions.erase(regions.begin() + static_cast<std::ptrdiff_t>(j));
                merged = true;
            }
        if (!merged) return out;
    }
}

}  // namespace ts::author
