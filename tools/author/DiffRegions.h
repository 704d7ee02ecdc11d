// Where two pictures of one size differ, as regions a player could point at: both pictures are
// smoothed a little so that JPEG noise cancels, changed pixels are grouped, specks are dropped
// and regions close to each other become one.
#pragma once

#include <vector>

#include "tools/levelgen/Image.h"

namespace ts::author {

// Pixel rectangle, inclusive, origin top left.
struct PixelBox {
    int x0 = 0, y0 = 0, x1 = -1, y1 = -1;
    int width() const { return x1 - x0 + 1; }
    int height() const { return y1 - y0 + 1; }
    void add(int x, int y);
    void add(const PixelBox& o);
    bool empty() const { return x1 < x0; }
};

struct Region {
    PixelBox box;
    std::vector<int> pixels;  // y * width + x of every changed pixel
    int pixelCount() const { return static_cast<int>(pixels.size()); }
};

struct DiffRules {
    // A channel of the smoothed pictures must move this much: the checker's own threshold.
    static constexpr int kPixelChange = 24;
    // Fewer changed pixels than this is noise (a speck), not a difference.
    static constexpr int kMinRegionPixels = 40;
    // Regions nearer than this (pixels, box to box) are one difference.
    static constexpr int kMergeDistance = 32;
};

class DiffRegions {
  public:
    // Regions ordered top to bottom, then left to right.
    static std::vector<Region> find(const levelgen::Image& original,
                                    const levelgen::Image& changed);
    // Gaps between boxes: 0 when they touch or overlap.
    static int distance(const PixelBox& a, const PixelBox& b);
};

}  // namespace ts::author
