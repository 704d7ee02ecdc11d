// Turns changed regions into the level's hit areas: the marker circle where it holds the
// whole region, else a box around it, never smaller than the checker allows, inside the
// picture and apart from each other. Regions whose areas would meet are merged first.
#pragma once

#include <vector>

#include "tools/author/DiffRegions.h"
#include "tools/levelgen/HitArea.h"

namespace ts::author {

struct FittedArea {
    levelgen::HitArea area;
    PixelBox region;
};

class AreaFitter {
  public:
    // A margin around the changed pixels, so a tap on the edge of a change still counts.
    static constexpr int kMargin = 6;

    static levelgen::HitArea fit(const Region& region, int pictureWidth, int pictureHeight);
    // One area per region after merging regions whose areas overlap; `regions` is merged
    // in place so the two stay in step.
    static std::vector<FittedArea> fitAll(std::vector<Region>& regions, int pictureWidth,
                                          int pictureHeight);
};

}  // namespace ts::author
