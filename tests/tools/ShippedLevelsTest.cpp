// Runs the level checker over every level shipped in the content folder.
#include <gtest/gtest.h>

#include <iostream>
#include <map>

#include "tools/levelgen/LevelChecker.h"
#include "tools/levelgen/LevelLine.h"
#include "tools/levelgen/LevelNotes.h"
#include "tools/levelgen/SceneObject.h"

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

TEST_P(ShippedLevelTest, MixesAtLeastTwoKindsOfChange) {
    int n = GetParam();
    static const auto notes = LevelNotes::read(TS_CONTENT_DIR);
    ASSERT_TRUE(notes.has_value()) << "no readable " << LevelNotes::path(TS_CONTENT_DIR);
    ASSERT_LE(static_cast<std::size_t>(n), notes->size());
    const LevelNote& note = (*notes)[static_cast<std::size_t>(n - 1)];
    const std::string line = shippedLines()[static_cast<std::size_t>(n - 1)];
    EXPECT_EQ(note.line, LevelNotes::fingerprint(line)) << "the note was written for another level";
    auto areas = LevelLine::parse(line);
    ASSERT_TRUE(areas.has_value());
    auto findings = LevelChecker::checkChanges(n, &note, areas->size());
    EXPECT_TRUE(findings.empty()) << messages(findings);
    std::cout << LevelChecker::summary(n, *areas, &note) << "\n";
}

// The content is many places, none worn out: every setting has its levels, none more than 12,
// and the notes name as many levels as the level file.
TEST(ShippedContentTest, LevelsSpreadOverManySettings) {
    auto notes = LevelNotes::read(TS_CONTENT_DIR);
    ASSERT_TRUE(notes.has_value());
    EXPECT_EQ(notes->size(), shippedLines().size());
    EXPECT_GE(notes->size(), 200u);
    std::map<std::string, int> perSetting;
    for (const LevelNote& n : *notes) ++perSetting[n.setting];
    EXPECT_GE(perSetting.size(), 24u);
    for (const auto& [setting, count] : perSetting) EXPECT_LE(count, 12) << setting;
}

INSTANTIATE_TEST_SUITE_P(Levels, ShippedLevelTest, ::testing::ValuesIn(shippedLevels()),
                         [](const auto& info) { return "Level" + std::to_string(info.param); });

}  // namespace
}  // namespace ts::levelgen
