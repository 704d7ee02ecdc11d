// Makes whole levels: picks the theme and difficulty for a level number, builds and renders the
// scene, chooses the differences, verifies the pair, and writes the level's files.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "tools/levelgen/Catalogue.h"
#include "tools/levelgen/DifferenceMaker.h"
#include "tools/levelgen/Image.h"
#include "tools/levelgen/LevelNotes.h"
#include "tools/levelgen/Placement.h"
#include "tools/levelgen/SceneObject.h"

namespace ts::levelgen {

struct Level {
    int number = 0;
    Theme theme = 0;
    double difficulty = 0;
    Scene scene;
    std::vector<Difference> differences;
    std::vector<HitArea> areas;
    Image original{1, 1};
    Image changed{1, 1};
    PlacementReport placement;  // both pictures' findings; the objects of the original
};

class LevelGenerator {
  public:
    static constexpr std::uint64_t kDefaultSeed = 20261222;
    // Levels past this number are all at full difficulty.
    static constexpr int kRampLevels = 200;

    static Theme themeFor(int number);
    // How many earlier levels share this level's setting.
    static int occurrenceOf(int number);
    static double difficultyFor(int number);
    // Depends only on the seed and the number, never on how many levels are made.
    static std::optional<Level> generate(int number, std::uint64_t seed);
    static bool writePictures(const Level& level, const std::string& contentDir);
    // The level's setting and kinds of change, in the order of its hit areas.
    static LevelNote noteOf(const Level& level);
    // Writes the level file; returns false when it cannot be written.
    static bool writeLevelInfo(const std::vector<std::string>& lines,
                               const std::string& contentDir);
    // Removes pictures numbered above `count`, so the folders match the level file.
    static void removeStalePictures(const std::string& contentDir, int count);
};

}  // namespace ts::levelgen
