// Chooses a level's five differences: proposes changes to single objects, measures each one
// alone against the original picture, and keeps a fair set whose hit areas stay apart.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "tools/levelgen/HitArea.h"
#include "tools/levelgen/Image.h"
#include "tools/levelgen/LevelChecker.h"
#include "tools/levelgen/Rng.h"
#include "tools/levelgen/SceneObject.h"

namespace ts::levelgen {

enum class ChangeType { Add, Remove, Recolour, Resize, Move, Mirror, Detail, Pattern };
inline constexpr int kChangeTypeCount = 8;
const char* changeName(ChangeType t);

struct Difference {
    ChangeType type = ChangeType::Remove;
    std::size_t object = 0;
    SceneObject after;
    HitArea area;
    AreaStats stats;
    std::string describe(const Scene& scene) const;
};

struct PixelPos {
    int x, y;
};

class DifferenceMaker {
  public:
    // `difficulty` in [0, 1]: 0 wants big, bold changes, 1 small and subtle (still visible).
    static std::optional<std::vector<Difference>> make(const Scene& scene, const Image& original,
                                                       Rng& rng, double difficulty);
    static Scene apply(const Scene& scene, const std::vector<Difference>& diffs);
    // The smallest fair hit area holding every changed pixel: the marker circle when it fits,
    // else a box with a margin; none when the change is too large to be a fair target.
    static std::optional<HitArea> fitArea(const std::vector<PixelPos>& changed, int width,
                                          int height);
    static std::vector<PixelPos> changedPixels(const Image& a, const Image& b);
};

}  // namespace ts::levelgen
