// Checks a level's two pictures against its hit areas: every change lies inside an area, every
// area holds a change a player can see (also without colour vision), and the areas are fair
// (inside the picture, apart, large enough to tap).
#pragma once

#include <string>
#include <vector>

#include "tools/levelgen/HitArea.h"
#include "tools/levelgen/Image.h"
#include "tools/levelgen/LevelNotes.h"

namespace ts::levelgen {

inline constexpr int kPictureWidth = 1042;
inline constexpr int kPictureHeight = 763;
inline constexpr int kDifferencesPerLevel = 5;

// What "visible" means. A pixel counts as changed when a channel moves by kPixelChange or
// more; an area needs kMinChangedPixels of them with a mean change of kMinMeanChange, and
// kMinLumaPixels whose brightness alone moves by kLumaChange, so a swap between two equally
// bright colours does not pass.
struct VisibilityRules {
    static constexpr int kPixelChange = 24;
    static constexpr int kMinChangedPixels = 300;
    static constexpr double kMinMeanChange = 50.0;
    static constexpr int kLumaChange = 24;
    static constexpr int kMinLumaPixels = 300;
    static constexpr double kMinSpan = 100.0;
};

enum class Problem {
    MissingFile,
    BadLine,
    CountMismatch,
    WrongEntryCount,
    WrongPictureSize,
    ChangeOutsideAreas,
    AreaOutsidePicture,
    AreaTooSmall,
    AreasOverlap,
    ChangeTooSmall,
    ContrastTooLow,
    LumaTooLow,
    MissingNotes,
    UnknownChange,
    OneKindOfChange,
    Misplaced,
};

// The kinds of change a level's notes may name.
inline const std::vector<std::string>& changeKinds() {
    static const std::vector<std::string> kinds = {"added",
                                                   "removed",
                                                   "recoloured",
                                                   "resized",
                                                   "moved",
                                                   "mirrored",
                                                   "detail changed",
                                                   "pattern changed",
                                                   "part removed",
                                                   "part added",
                                                   "part recoloured",
                                                   "part mirrored",
                                                   "part moved",
                                                   "part count changed",
                                                   "part pattern changed"};
    return kinds;
}

struct Finding {
    Problem problem;
    std::string message;
};

struct AreaStats {
    int changedPixels = 0;
    double meanChange = 0;  // mean largest channel change over the changed pixels
    int lumaPixels = 0;
    double meanLumaChange = 0;  // over the changed pixels
};

class LevelChecker {
  public:
    static AreaStats measure(const Image& original, const Image& changed, const HitArea& area);
    static bool isVisible(const AreaStats& s);
    // Geometry alone: inside the picture, large enough, no two sharing a point.
    static std::vector<Finding> checkAreas(const std::vector<HitArea>& areas, int pictureWidth,
                                           int pictureHeight);
    // Geometry plus the pixels: nothing differs outside the areas, each area visibly changed.
    static std::vector<Finding> checkPair(const Image& original, const Image& changed,
                                          const std::vector<HitArea>& areas);
    // One shipped level, number n (from 1), whose line of the level file is given.
    static std::vector<Finding> checkLevel(const std::string& contentDir, int n,
                                           const std::string& line);
    // The level file against the picture folders: one pair of pictures per line, no gaps.
    static std::vector<Finding> checkFileCounts(const std::string& contentDir);
    // A level's notes: one known kind per area, at least two kinds among them, and no thing
    // floating, sunk or hidden in either picture.
    static std::vector<Finding> checkChanges(int n, const LevelNote* note, std::size_t areaCount);
    // One line for a level: its setting, its smallest hit area and the kinds of change.
    static std::string summary(int n, const std::vector<HitArea>& areas, const LevelNote* note);
    // The whole content folder: file counts, then every level, and the kinds of change of every
    // level that has notes.
    static std::vector<Finding> checkContent(const std::string& contentDir);
    static std::vector<std::string> readLevelLines(const std::string& contentDir, bool& ok);
    static std::string originalPath(const std::string& contentDir, int n);
    static std::string changedPath(const std::string& contentDir, int n);
};

}  // namespace ts::levelgen
