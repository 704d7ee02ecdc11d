/*
 * Finds where two pictures differ by comparing smoothed copies, and returns the differences as
 * boxes with their pixels. Changed pixels go into a mask, a flood fill turns the mask into groups,
 * and nearby groups are joined before small ones are dropped. The box helpers carry the extents
 * through these steps.
 */
#include "tools/author/DiffRegions.h"

#include <algorithm>
#include <cstdlib>

namespace ts::author {

void PixelBox::add(int x, int y) {
    // A default box has x0 = 0, so without this case the first point (5, 7) would give a box
    // reaching back to 0.
    if (empty()) {
        x0 = x1 = x;
        y0 = y1 = y;
        return;
    }
    x0 = std::min(x0, x);
    x1 = std::max(x1, x);
    y0 = std::min(y0, y);
    y1 = std::max(y1, y);
}

void PixelBox::add(const PixelBox& o) {
    // The corners of an empty box are not real points and would stretch this one.
    if (o.empty()) return;
    add(o.x0, o.y0);
    add(o.x1, o.y1);
}

int DiffRegions::distance(const PixelBox& a, const PixelBox& b) {
    // At most one of the two differences is positive. The larger axis gap wins: 4 across and 20
    // down gives 20.
    int dx = std::max({0, b.x0 - a.x1, a.x0 - b.x1});
    int dy = std::max({0, b.y0 - a.y1, a.y0 - b.y1});
    return std::max(dx, dy);
}

namespace {

// 3 x 3 mean of each channel, edges clamped.
std::vector<int> smoothed(const levelgen::Image& img) {
    const int w = img.width(), h = img.height();
    std::vector<int> raw(static_cast<size_t>(w) * h * 3);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            levelgen::Pixel p = img.pixel(x, y);
            int* o = &raw[(static_cast<size_t>(y) * w + x) * 3];
            o[0] = p.r, o[1] = p.g, o[2] = p.b;
        }
    std::vector<int> out(raw.size());
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            for (int k = 0; k < 3; ++k) {
                int sum = 0;
                for (int dy = -1; dy <= 1; ++dy)
                    for (int dx = -1; dx <= 1; ++dx) {
                        int sx = std::clamp(x + dx, 0, w - 1), sy = std::clamp(y + dy, 0, h - 1);
                        sum += raw[(static_cast<size_t>(sy) * w + sx) * 3 + k];
                    }
                // Clamping repeats edge pixels, so there are nine samples even in a corner. Adding
                // 4 rounds to nearest: 40 gives 4, 41 gives 5.
                out[(static_cast<size_t>(y) * w + x) * 3 + k] = (sum + 4) / 9;
            }
    return out;
}

}  // namespace

std::vector<Region> DiffRegions::find(const levelgen::Image& original,
                                      const levelgen::Image& changed) {
    // Both pictures must have this size, since the second is indexed with it too.
    const int w = original.width(), h = original.height();
    std::vector<int> a = smoothed(original), b = smoothed(changed);
    std::vector<char> mask(static_cast<size_t>(w) * h, 0);
    for (size_t i = 0; i < mask.size(); ++i) {
        int c = 0;
        for (int k = 0; k < 3; ++k) c = std::max(c, std::abs(a[i * 3 + k] - b[i * 3 + k]));
        // The strongest channel decides. A lone pixel off by 200 moves its mean by about 22 and
        // stays below 24.
        mask[i] = c >= DiffRules::kPixelChange;
    }
    // Connected groups of changed pixels (8-neighbours).
    std::vector<Region> groups;
    std::vector<char> seen(mask.size(), 0);
    std::vector<int> stack;
    for (int start = 0; start < w * h; ++start) {
        if (!mask[start] || seen[start]) continue;
        Region r;
        stack.push_back(start);
        // Marked when pushed, not when popped, so no pixel is stacked twice.
        seen[start] = 1;
        while (!stack.empty()) {
            int i = stack.back();
            stack.pop_back();
            int x = i % w, y = i / w;
            r.pixels.push_back(i);
            r.box.add(x, y);
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx) {
                    int nx = x + dx, ny = y + dy;
                    if (nx < 0 || ny < 0 || nx >= w || ny >= h) continue;
                    int j = ny * w + nx;
                    if (mask[j] && !seen[j]) {
                        seen[j] = 1;
                        stack.push_back(j);
                    }
                }
        }
        groups.push_back(std::move(r));
    }
    // Close groups are parts of one change (an outline and its fill, a split shadow).
    for (bool merged = true; merged;) {
        // A join enlarges a box, which may now be near groups already passed, so the search starts
        // over.
        merged = false;
        for (size_t i = 0; i < groups.size() && !merged; ++i)
            for (size_t j = i + 1; j < groups.size() && !merged; ++j) {
                if (distance(groups[i].box, groups[j].box) > DiffRules::kMergeDistance) continue;
                groups[i].box.add(groups[j].box);
                groups[i].pixels.insert(groups[i].pixels.end(), groups[j].pixels.begin(),
                                        groups[j].pixels.end());
                groups.erase(groups.begin() + static_cast<std::ptrdiff_t>(j));
                merged = true;
            }
    }
    // Done after joining, so two neighbouring groups of 25 pixels survive as one of 50.
    std::erase_if(groups,
                  [](const Region& r) { return r.pixelCount() < DiffRules::kMinRegionPixels; });
    std::sort(groups.begin(), groups.end(), [](const Region& l, const Region& r) {
        return l.box.y0 != r.box.y0 ? l.box.y0 < r.box.y0 : l.box.x0 < r.box.x0;
    });
    return groups;
}

}  // namespace ts::author
