// Makes a level from a picture and its edited copy: fits both to the level picture size,
// finds the five differences and their hit areas, and adds the level to a content folder
// (pictures, level line, level count), which the level checker then passes.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "tools/author/AreaFitter.h"
#include "tools/levelgen/Image.h"

namespace ts::author {

struct AddResult {
    bool ok = false;
    std::string message;  // what went wrong, or what was made
    int levelNumber = 0;  // from 1, when ok
    int regionsFound = 0;
    std::filesystem::path preview;  // the changed picture with the regions outlined
    std::vector<levelgen::HitArea> areas;
};

class LevelAuthor {
  public:
    // `previewDir` receives the preview picture (success or not).
    static AddResult add(const std::string& originalPath, const std::string& changedPath,
                         const std::filesystem::path& contentDir,
                         const std::filesystem::path& previewDir);
    // The changed picture as a level shows it: the original everywhere but inside the areas,
    // so that nothing outside them differs (JPEG noise included).
    static levelgen::Image composeChanged(const levelgen::Image& original,
                                          const levelgen::Image& changed,
                                          const std::vector<levelgen::HitArea>& areas);
    static void drawPreview(levelgen::Image& picture, const std::vector<FittedArea>& areas);
    // The home scene's level count ("totalLevel" of its HomeManagerScript), set to `count`.
    static bool setLevelCount(const std::filesystem::path& contentDir, int count,
                              std::string& error);
};

}  // namespace ts::author
