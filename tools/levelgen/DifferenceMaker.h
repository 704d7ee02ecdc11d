// Chooses a level's five differences: proposes changes to single objects, measures each one
// alone against the original picture, and keeps a fair set whose hit areas stay apart.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "tools/levelgen/HitArea.h"
#include "tools/levelgen/Image.h"
#include "tools/levelgen/LevelChecker.h"
#include "tools/levelgen/Rng.h"
#include "tools/levelgen/SceneObject.h"

namespace ts::levelgen {

enum class ChangeType {
    Add,
    Remove,
    Recolour,
    Resize,
    Move,
    Mirror,
    Detail,
    Pattern,
    // One part of a thing built of parts.
    PartRemoved,
    PartAdded,
    PartRecoloured,
    PartMirrored,
    PartMoved,
    PartCount,
    PartPattern,
};
inline constexpr int kChangeTypeCount = 15;
bool isPartChange(ChangeType t);
const char* changeName(ChangeType t);

struct Difference {
    ChangeType type = ChangeType::Remove;
    std::size_t object = 0;
    SceneObject after;
    int part = -1;  // the part a part change changes
    HitArea area;
    AreaStats stats;
    std::string describe(const Scene& scene) const;
    // What changed, for the notes: the kind, the part, and "(small)" for clutter.
    std::string subject(const Scene& scene) const;
};

struct PixelPos {
    int x, y;
};

class DifferenceMaker {
  public:
    // `difficulty` in [0, 1]: 0 wants big, bold changes, 1 small and subtle (still visible).
    // `backdrop` is the scene's backdrop alone, over which a candidate is drawn again only
    // where it changes.
    // Changes are measured in `palette`, the colours the pictures are stored in.
    static std::optional<std::vector<Difference>> make(const Scene& scene, const Image& original,
                                                       const Image& backdrop,
                                                       const std::vector<std::uint32_t>& palette,
                                                       Rng& rng, double difficulty);
    // The changed area a level asks for, in visibly changed pixels.
    static double targetPixels(double difficulty);
    static Scene apply(const Scene& scene, const std::vector<Difference>& diffs);
    // The smallest fair hit area holding every changed pixel: the marker circle when it fits,
    // else a box with a margin; none when the change is too large to be a fair target.
    static std::optional<HitArea> fitArea(const std::vector<PixelPos>& changed, int width,
                                          int height);
    static std::vector<PixelPos> changedPixels(const Image& a, const Image& b);
};

}  // namespace ts::levelgen
