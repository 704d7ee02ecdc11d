// The generator is reproducible: the same seed gives byte-identical files, and the shipped
// levels are what it draws.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

#include "tools/levelgen/LevelChecker.h"
#include "tools/levelgen/LevelGenerator.h"
#include "tools/levelgen/LevelLine.h"

namespace ts::levelgen {
namespace {

namespace fs = std::filesystem;

// A file that cannot be opened yields an empty string rather than an error, the same result as an
// empty file, so callers must rule out emptiness before they treat two equal results as a match.
std::string bytesOf(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// The process id in the folder name keeps test processes running side by side apart. Within one
// process each live instance needs its own name, because the constructor wipes whatever already
// stands at that path.
class TempDir {
  public:
    explicit TempDir(const std::string& name)
        : path_(fs::temp_directory_path() /
                ("levelgen_" + name + "_" + std::to_string(::getpid()))) {
        fs::remove_all(path_);
        fs::create_directories(path_);
    }
    ~TempDir() {
        // The overload taking an error code does not throw on a failed deletion; an exception
        // leaving a destructor would end the whole test run.
        std::error_code ec;
        fs::remove_all(path_, ec);
    }
    std::string str() const { return path_.string(); }

  private:
    fs::path path_;
};

TEST(LevelGeneratorTest, SameSeedGivesByteIdenticalFiles) {
    TempDir first("a"), second("b");
    std::string lines[2];
    // Both draws happen in one process, so generator state carried over from the first call would
    // show up as a difference in the second.
    for (int run = 0; run < 2; ++run) {
        auto level = LevelGenerator::generate(1, LevelGenerator::kDefaultSeed);
        ASSERT_TRUE(level.has_value());
        const std::string& dir = run == 0 ? first.str() : second.str();
        ASSERT_TRUE(LevelGenerator::writePictures(*level, dir));
        lines[run] = LevelLine::format(level->areas);
    }
    EXPECT_EQ(lines[0], lines[1]);
    // Both path functions share one signature, so a single loop body can check the original and
    // the changed picture through a function pointer.
    for (auto path : {&LevelChecker::originalPath, &LevelChecker::changedPath}) {
        std::string a = bytesOf(path(first.str(), 1)), b = bytesOf(path(second.str(), 1));
        // Two missing files would compare equal below, so emptiness has to fail separately.
        EXPECT_FALSE(a.empty());
        // Comparing inside EXPECT_TRUE keeps a mismatch from dumping two whole binary files into
        // the log, as EXPECT_EQ would.
        EXPECT_TRUE(a == b) << path(first.str(), 1);
    }
}

// The shipped pictures are the generator's output, whichever compiler built it: a sample of
// levels over every theme and the whole difficulty ramp is drawn again and compared by bytes.
class RegeneratedLevelTest : public ::testing::TestWithParam<int> {};

TEST_P(RegeneratedLevelTest, MatchesTheShippedFilesByteForByte) {
    const int n = GetParam();
    bool ok = false;
    auto lines = LevelChecker::readLevelLines(TS_CONTENT_DIR, ok);
    ASSERT_TRUE(ok) << "no LevelInfo in " << TS_CONTENT_DIR;
    // Levels count from 1 and lines from 0, so level 200 needs at least 200 lines and reads index
    // 199 below.
    ASSERT_LE(n, static_cast<int>(lines.size()));
    auto level = LevelGenerator::generate(n, LevelGenerator::kDefaultSeed);
    ASSERT_TRUE(level.has_value());
    EXPECT_EQ(LevelLine::format(level->areas), lines[static_cast<std::size_t>(n - 1)]);
    TempDir dir("regen" + std::to_string(n));
    ASSERT_TRUE(LevelGenerator::writePictures(*level, dir.str()));
    for (auto path : {&LevelChecker::originalPath, &LevelChecker::changedPath}) {
        std::string made = bytesOf(path(dir.str(), n)), shipped = bytesOf(path(TS_CONTENT_DIR, n));
        ASSERT_FALSE(shipped.empty()) << path(TS_CONTENT_DIR, n);
        EXPECT_TRUE(made == shipped) << path(TS_CONTENT_DIR, n) << " differs from a fresh draw";
    }
}

// The parameter becomes a name suffix such as Level113, so one level can be picked with a test
// filter.
INSTANTIATE_TEST_SUITE_P(Sample, RegeneratedLevelTest,
                         ::testing::Values(1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16,
                                           17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 30,
                                           31, 32, 33, 34, 35, 36, 37, 38, 39, 40, 113, 200),
                         [](const auto& info) { return "Level" + std::to_string(info.param); });

TEST(LevelGeneratorTest, LevelFileHasNoFinalLineFeedAndStalePicturesGo) {
    TempDir dir("info");
    // An ofstream does not create missing folders. Without this the writes would fail silently,
    // and the check that level 3 is gone would pass for nothing.
    fs::create_directories(dir.str() + "/resources/OriginalImg");
    std::ofstream(LevelChecker::originalPath(dir.str(), 3)) << "old";
    std::ofstream(LevelChecker::originalPath(dir.str(), 2)) << "kept";
    ASSERT_TRUE(LevelGenerator::writeLevelInfo({"{\"pos\":[]}", "{\"pos\":[]}"}, dir.str()));
    // With two levels in the file, picture 2 sits on the boundary and must stay, while picture 3
    // is the first one past it.
    LevelGenerator::removeStalePictures(dir.str(), 2);
    EXPECT_EQ(bytesOf(dir.str() + "/LevelInfo"), "{\"pos\":[]}\n{\"pos\":[]}");
    EXPECT_FALSE(fs::exists(LevelChecker::originalPath(dir.str(), 3)));
    EXPECT_TRUE(fs::exists(LevelChecker::originalPath(dir.str(), 2)));
}

// Difficulty must climb strictly from 0 at level 1 to 1 at kRampLevels, then stay at 1; level 500
// stands for the flat part.
TEST(LevelGeneratorTest, DifficultyRisesAndThemesComeRound) {
    EXPECT_DOUBLE_EQ(LevelGenerator::difficultyFor(1), 0.0);
    EXPECT_DOUBLE_EQ(LevelGenerator::difficultyFor(LevelGenerator::kRampLevels), 1.0);
    EXPECT_DOUBLE_EQ(LevelGenerator::difficultyFor(500), 1.0);
    for (int n = 2; n <= LevelGenerator::kRampLevels; ++n)
        EXPECT_GT(LevelGenerator::difficultyFor(n), LevelGenerator::difficultyFor(n - 1));
    std::set<Theme> themes;
    for (int n = 1; n <= kThemeCount; ++n) themes.insert(LevelGenerator::themeFor(n));
    // The set reaches this size only if no theme repeats within the first kThemeCount levels.
    EXPECT_EQ(themes.size(), static_cast<std::size_t>(kThemeCount));
}

}  // namespace
}  // namespace ts::levelgen
