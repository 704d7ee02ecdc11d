/*
 * Builds one level at a time by trial: generate seeds a random stream for each attempt, builds a
 * scene, renders it, chooses differences, and keeps the first attempt that passes both the
 * placement check and the pixel check. The finished Level carries the scene, the differences, the
 * hit areas and both pictures. The other methods turn it into output: noteOf into the notes entry,
 * writePictures into two image files. The level file and the clearing of old pictures are separate
 * steps that need no Level. The order of the differences is kept throughout, so area i, change i
 * and subject i belong together.
 */
#include "tools/levelgen/LevelGenerator.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>

#include "tools/levelgen/LevelChecker.h"
#include "tools/levelgen/LevelLine.h"
#include "tools/levelgen/Placement.h"
#include "tools/levelgen/SceneBuilder.h"
#include "tools/levelgen/SceneRenderer.h"
#include "tools/levelgen/SharedPalette.h"

namespace ts::levelgen {

namespace {

// Upper bound on the scenes tried for one level; attempts run from 0 to 23.
constexpr int kAttempts = 24;

// Gives each attempt its own starting point. The number is shifted by 20 bits and the attempt by
// 44, so numbers below 2^24 do not reach the attempt's bits. The first output of the mixing
// generator is dropped and the second is the seed.
std::uint64_t levelSeed(std::uint64_t seed, int number, int attempt) {
    Rng mix(seed ^ (static_cast<std::uint64_t>(number) << 20) ^
            (static_cast<std::uint64_t>(attempt) << 44));
    mix.next();
    return mix.next();
}

}  // namespace

// Level 1 gets setting 0, and level kThemeCount + 1 comes back to setting 0. Numbers count from 1,
// hence the subtraction.
Theme LevelGenerator::themeFor(int number) {
    // The table of settings is in the order they come round in, so neighbouring levels look
    // different: indoors and outdoors, warm and cold take turns.
    return (number - 1) % kThemeCount;
}

// Whole-number division: levels 1 to kThemeCount give 0, the next round gives 1.
int LevelGenerator::occurrenceOf(int number) {
    return (number - 1) / kThemeCount;
}

// Level 1 gives 0.0, level 101 gives 100 / 199, about 0.50, and level 200 gives 1.0; the clamp
// holds later levels there. The cast keeps the division from being done in whole numbers.
double LevelGenerator::difficultyFor(int number) {
    return std::clamp((number - 1) / static_cast<double>(kRampLevels - 1), 0.0, 1.0);
}

// Gives nothing when all attempts fail, so the caller must handle a missing level.
std::optional<Level> LevelGenerator::generate(int number, std::uint64_t seed) {
    Level level;
    level.number = number;
    level.theme = themeFor(number);
    level.difficulty = difficultyFor(number);
    for (int attempt = 0; attempt < kAttempts; ++attempt) {
        // A fresh generator per attempt: what an earlier attempt drew has no effect on this one.
        Rng rng(levelSeed(seed, number, attempt));
        Scene scene = SceneBuilder::build(level.theme, rng, level.difficulty, occurrenceOf(number),
                                          kPictureWidth, kPictureHeight);
        Image backdrop = SceneRenderer::renderBackdrop(scene, kPictureWidth, kPictureHeight);
        Image original(kPictureWidth, kPictureHeight);
        const Box whole{0, 0, kPictureWidth, kPictureHeight};
        SceneRenderer::drawRegion(original, backdrop, scene, whole);
        // The stored colours are the original's: a change is measured as it will be stored.
        const std::vector<std::uint32_t> palette = SharedPalette::choose(original, original);
        auto diffs =
            DifferenceMaker::make(scene, original, backdrop, palette, rng, level.difficulty);
        // Having the variable set is enough; its value is not read.
        if (std::getenv("TS_LEVELGEN_DEBUG"))
            std::fprintf(stderr, "level %d attempt %d: %zu objects, %s\n", number, attempt,
                         scene.objects.size(), diffs ? "differences found" : "no differences");
        if (!diffs) continue;
        Scene after = DifferenceMaker::apply(scene, *diffs);
        // Both pictures must show every thing where it may be.
        PlacementReport before = Placement::check(scene, kPictureWidth, kPictureHeight);
        // Changes can move or add things, so the changed scene is checked as well as the first
        // one.
        PlacementReport changedReport = Placement::check(after, kPictureWidth, kPictureHeight);
        if (!before.clean() || !changedReport.clean()) {
            if (std::getenv("TS_LEVELGEN_DEBUG"))
                for (const auto* r : {&before, &changedReport})
                    for (const std::string& m : r->messages)
                        std::fprintf(stderr, "level %d: %s\n", number, m.c_str());
            continue;
        }
        // Both pictures start from the same backdrop, so the scene's objects are what sets them
        // apart.
        Image changed(kPictureWidth, kPictureHeight);
        SceneRenderer::drawRegion(changed, backdrop, after, whole);
        // Shipped as indexed PNGs; the checks below see the pixels exactly as stored.
        SharedPalette::apply(original, changed, palette);
        std::vector<HitArea> areas;
        // Keeps the order of the differences, which noteOf relies on.
        for (const Difference& d : *diffs) areas.push_back(d.area);
        // Changes measured one by one could still meet when all are applied; check the pair.
        auto pairFindings = LevelChecker::checkPair(original, changed, areas);
        if (!pairFindings.empty()) {
            if (std::getenv("TS_LEVELGEN_DEBUG"))
                for (const Finding& f : pairFindings)
                    std::fprintf(stderr, "level %d: %s\n", number, f.message.c_str());
            continue;
        }
        // Adds up the three fault counts of both pictures. The object count is left as it was, or
        // it would count the scene twice.
        level.placement = before;
        level.placement.floating += changedReport.floating;
        level.placement.sunk += changedReport.sunk;
        level.placement.overlapping += changedReport.overlapping;
        // The moves come last because the scene, the differences and the areas are still read by
        // the checks above.
        level.scene = std::move(scene);
        level.differences = std::move(*diffs);
        level.areas = std::move(areas);
        level.original = std::move(original);
        level.changed = std::move(changed);
        return level;
    }
    return std::nullopt;
}

LevelNote LevelGenerator::noteOf(const Level& level) {
    LevelNote note;
    note.setting = themeName(level.theme);
    for (const Difference& d : level.differences) {
        note.changes.push_back(changeName(d.type));
        note.subjects.push_back(d.subject(level.scene));
    }
    note.objects = level.placement.objects;
    note.floating = level.placement.floating;
    note.sunk = level.placement.sunk;
    note.overlapping = level.placement.overlapping;
    // The fingerprint is taken from the same text that LevelLine::format produces for the areas,
    // so any change to that format also changes the fingerprints.
    note.line = LevelNotes::fingerprint(LevelLine::format(level.areas));
    return note;
}

// The error code keeps create_directories from throwing; the result comes from the two picture
// writes. If the first fails, the second is not tried.
bool LevelGenerator::writePictures(const Level& level, const std::string& contentDir) {
    std::error_code ec;
    std::filesystem::create_directories(contentDir + "/resources/OriginalImg", ec);
    std::filesystem::create_directories(contentDir + "/resources/DiffrentImg", ec);
    return level.original.writePng(LevelChecker::originalPath(contentDir, level.number)) &&
           level.changed.writePng(LevelChecker::changedPath(contentDir, level.number));
}

bool LevelGenerator::writeLevelInfo(const std::vector<std::string>& lines,
                                    const std::string& contentDir) {
    // Binary mode keeps the line feeds as they are on every platform. If the file cannot be
    // opened, the stream stays failed and the result is false.
    std::ofstream out(contentDir + "/LevelInfo", std::ios::binary | std::ios::trunc);
    out << LevelLine::join(lines);
    return static_cast<bool>(out);
}

// With count 10, img_original_11.png goes and img_original_10.png stays. The whole name must
// match, so other files in the folders are left alone.
void LevelGenerator::removeStalePictures(const std::string& contentDir, int count) {
    const std::pair<const char*, const char*> folders[] = {{"OriginalImg", "img_original_"},
                                                           {"DiffrentImg", "img_different_"}};
    for (auto [folder, prefix] : folders) {
        std::error_code ec;
        std::regex pattern(std::string(prefix) + "([0-9]+)\\.png");
        // Names are collected first and removed after the loop, because deleting entries during a
        // directory walk may disturb it.
        std::vector<std::filesystem::path> stale;
        for (const auto& e :
             std::filesystem::directory_iterator(contentDir + "/resources/" + folder, ec)) {
            std::smatch m;
            std::string name = e.path().filename().string();
            if (std::regex_match(name, m, pattern) && std::stol(m[1].str()) > count)
                stale.push_back(e.path());
        }
        for (const auto& p : stale) std::filesystem::remove(p, ec);
    }
}

}  // namespace ts::levelgen
