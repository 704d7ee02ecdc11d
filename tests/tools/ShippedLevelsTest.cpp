// Runs the level checker over every level shipped in the content folder.
#include <gtest/gtest.h>

#include "tools/levelgen/LevelChecker.h"
#include "tools/levelgen/LevelLine.h"

namespace ts::levelgen {
namespace {

std::vector<std::string> shippedLines() {
    bool ok = false;
    return LevelChecker::readLevelLines(TS_CONTENT_DIR, ok);
}

std::vector<int> shippedLevels() {
    std::vector<int> numbers;
    for (int n = 1; n <= static_cast<int>(shippedLines().size()); ++n) numbers.push_back(n);
    return numbers;
}

std::string messages(const std::vector<Finding>& findings) {
    std::string s;
    for (const Finding& f : findings) s += f.message + "\n";
    return s;
}

TEST(ShippedContentTest, EveryLevelLineHasBothPictures) {
    bool ok = false;
    auto lines = LevelChecker::readLevelLines(TS_CONTENT_DIR, ok);
    ASSERT_TRUE(ok) << "no LevelInfo in " << TS_CONTENT_DIR;
    EXPECT_GE(lines.size(), 40u);
    // A line feed after the last line would add an empty level.
    EXPECT_FALSE(lines.back().empty());
    auto findings = LevelChecker::checkFileCounts(TS_CONTENT_DIR);
    EXPECT_TRUE(findings.empty()) << messages(findings);
}

class ShippedLevelTest : public ::testing::TestWithParam<int> {};

TEST_P(ShippedLevelTest, PassesTheChecker) {
    int n = GetParam();
    std::string line = shippedLines()[static_cast<std::size_t>(n - 1)];
    auto findings = LevelChecker::checkLevel(TS_CONTENT_DIR, n, line);
    EXPECT_TRUE(findings.empty()) << messages(findings);
    // Exactly the game's format: integers only, nothing but "pos".
    auto areas = LevelLine::parse(line);
    ASSERT_TRUE(areas.has_value());
    EXPECT_EQ(LevelLine::format(*areas), line);
}

INSTANTIATE_TEST_SUITE_P(Levels, ShippedLevelTest, ::testing::ValuesIn(shippedLevels()),
                         [](const auto& info) { return "Level" + std::to_string(info.param); });

}  // namespace
}  // namespace ts::levelgen
