#include "tools/levelgen/LevelGenerator.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <regex>

#include "tools/levelgen/LevelChecker.h"
#include "tools/levelgen/LevelLine.h"
#include "tools/levelgen/SceneRenderer.h"
#include "tools/levelgen/SharedPalette.h"
#include "tools/levelgen/ThemeBuilder.h"

namespace ts::levelgen {

namespace {

constexpr int kAttempts = 10;

// The order settings come round in, so neighbouring levels look different: indoors and
// outdoors, day and night, warm and cold take turns.
constexpr Theme kThemeOrder[kThemeCount] = {
    Theme::Countryside,  Theme::Beach,        Theme::Kitchen,   Theme::UnderSea,
    Theme::Town,         Theme::Space,        Theme::Garden,    Theme::Winter,
    Theme::ToyShelf,     Theme::AutumnForest, Theme::NightCity, Theme::Bakery,
    Theme::Farmyard,     Theme::Bathroom,     Theme::Desert,    Theme::SpaceStation,
    Theme::Pond,         Theme::Classroom,    Theme::Harbour,   Theme::Bedroom,
    Theme::MountainLake, Theme::MarketStall,  Theme::Jungle,    Theme::Playground,
    Theme::WinterFarm,
};

std::uint64_t levelSeed(std::uint64_t seed, int number, int attempt) {
    Rng mix(seed ^ (static_cast<std::uint64_t>(number) << 20) ^
            (static_cast<std::uint64_t>(attempt) << 44));
    mix.next();
    return mix.next();
}

}  // namespace

Theme LevelGenerator::themeFor(int number) {
    return kThemeOrder[(number - 1) % kThemeCount];
}

int LevelGenerator::occurrenceOf(int number) {
    return (number - 1) / kThemeCount;
}

double LevelGenerator::difficultyFor(int number) {
    return std::clamp((number - 1) / static_cast<double>(kRampLevels - 1), 0.0, 1.0);
}

std::optional<Level> LevelGenerator::generate(int number, std::uint64_t seed) {
    Level level;
    level.number = number;
    level.theme = themeFor(number);
    level.difficulty = difficultyFor(number);
    for (int attempt = 0; attempt < kAttempts; ++attempt) {
        Rng rng(levelSeed(seed, number, attempt));
        Scene scene = ThemeBuilder::build(level.theme, rng, level.difficulty, occurrenceOf(number),
                                          kPictureWidth, kPictureHeight);
        Image original = SceneRenderer::render(scene, kPictureWidth, kPictureHeight);
        auto diffs = DifferenceMaker::make(scene, original, rng, level.difficulty);
        if (!diffs) continue;
        Image changed = SceneRenderer::render(DifferenceMaker::apply(scene, *diffs), kPictureWidth,
                                              kPictureHeight);
        // Shipped as indexed PNGs; the checks below see the pixels exactly as stored.
        SharedPalette::apply(original, changed);
        std::vector<HitArea> areas;
        for (const Difference& d : *diffs) areas.push_back(d.area);
        // Changes measured one by one could still meet when all are applied; check the pair.
        if (!LevelChecker::checkPair(original, changed, areas).empty()) continue;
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
    for (const Difference& d : level.differences) note.changes.push_back(changeName(d.type));
    note.line = LevelNotes::fingerprint(LevelLine::format(level.areas));
    return note;
}

bool LevelGenerator::writePictures(const Level& level, const std::string& contentDir) {
    std::error_code ec;
    std::filesystem::create_directories(contentDir + "/resources/OriginalImg", ec);
    std::filesystem::create_directories(contentDir + "/resources/DiffrentImg", ec);
    return level.original.writePng(LevelChecker::originalPath(contentDir, level.number)) &&
           level.changed.writePng(LevelChecker::changedPath(contentDir, level.number));
}

bool LevelGenerator::writeLevelInfo(const std::vector<std::string>& lines,
                                    const std::string& contentDir) {
    std::ofstream out(contentDir + "/LevelInfo", std::ios::binary | std::ios::trunc);
    out << LevelLine::join(lines);
    return static_cast<bool>(out);
}

void LevelGenerator::removeStalePictures(const std::string& contentDir, int count) {
    const std::pair<const char*, const char*> folders[] = {{"OriginalImg", "img_original_"},
                                                           {"DiffrentImg", "img_different_"}};
    for (auto [folder, prefix] : folders) {
        std::error_code ec;
        std::regex pattern(std::string(prefix) + "([0-9]+)\\.png");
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
