// The stored defaults that the home screen creates, the display language fixed on a fresh
// install, and the per-level key names.
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <limits>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "platform/log/Log.h"
#include "screens/HomeManagerScript.h"
#include "state/Glob.h"
#include "state/SceneTable.h"
#include "state/StoredKeys.h"
#include "tests/state/StateFixture.h"

namespace state {
namespace {

// Must match the localization table's spelling exactly, because the tests hand it to
// setCurrentLanguage and compare currentLanguage with it as text.
const char* const kChinese = "Chinese (Simplified)";

// GoogleTest builds a new fixture, and so a new harness, for each test. Keys are put into
// ts::Prefs before the home scene is loaded, because that load is what fills in the defaults.
class StoredKeysTest : public ::testing::Test {
  protected:
    // The lookup result is dereferenced unchecked, so the home scene must be loaded first.
    HomeManagerScript& home() { return *h.find("Canvas/HomeManager")->get<HomeManagerScript>(); }
    ts::Harness h{options()};
};

TEST_F(StoredKeysTest, FreshInstallGetsEveryDefault) {
    h.loadScene(SceneTable::kHome);
    const std::pair<const char*, int32_t> expected[] = {
        {"Selectlang", 1}, {"IsVibrate", 0},   {"IsSound", 0},    {"IsMusic", 0},
        {"TipsCount", 5},  {"StarCount", 0},   {"LvlCount", 19},  {"Help", 0},
        {"RateUs", 20},    {"PlayGameLog", 0}, {"BackUpData", 0},
    };
    for (const auto& [key, value] : expected) {
        EXPECT_TRUE(ts::Prefs::hasKey(key)) << key;
        EXPECT_EQ(ts::Prefs::getInt(key), value) << key;
    }
    EXPECT_FALSE(ts::Prefs::hasKey("LCoin0"));
    EXPECT_EQ(Glob::TotalLevel, 8);
    EXPECT_EQ(ts::localization().currentLanguage(), kChinese);
    // The flags are not synchronised here.
    EXPECT_TRUE(Glob::isSound && Glob::isMusic && Glob::isVibrate);
}

TEST_F(StoredKeysTest, ExistingKeysKeepTheirValues) {
    // Each seeded value differs from its default (0 against 1, 0 against 5, 40 against 19, 1
    // against 0), so an overwrite would show. The stored zeros matter most: they count as present,
    // although an absent key also reads 0.
    ts::Prefs::setInt("Selectlang", 0);
    ts::Prefs::setInt("TipsCount", 0);
    ts::Prefs::setInt("LvlCount", 40);
    ts::Prefs::setInt("IsSound", 1);
    h.loadScene(SceneTable::kHome);
    EXPECT_EQ(ts::Prefs::getInt("Selectlang"), 0);  // the scene's Language 1 is ignored
    EXPECT_EQ(ts::Prefs::getInt("TipsCount"), 0);
    EXPECT_EQ(ts::Prefs::getInt("LvlCount"), 40);
    EXPECT_EQ(ts::Prefs::getInt("IsSound"), 1);
    // Not seeded above, so it shows that defaults are filled in key by key and not only into an
    // empty store.
    EXPECT_EQ(ts::Prefs::getInt("RateUs"), 20);
    // The language is only chosen by the run that creates "Selectlang".
    EXPECT_EQ(ts::localization().currentLanguage(), "English");
}

struct LanguageCase {
    int32_t configured;
    const char* languageBefore;
    const char* languageAfter;
};

TEST_F(StoredKeysTest, LanguageOfAFreshInstallFollowsTheConfiguredValue) {
    h.loadScene(SceneTable::kHome);
    // 0 selects English and 1 Chinese; for those two the language before is the opposite one, so
    // doing nothing would fail. The values 2 and -1 name no language and must leave either one in
    // place.
    for (LanguageCase c :
         {LanguageCase{0, kChinese, "English"}, LanguageCase{1, "English", kChinese},
          LanguageCase{2, kChinese, kChinese}, LanguageCase{2, "English", "English"},
          LanguageCase{-1, kChinese, kChinese}}) {
        SCOPED_TRACE(c.configured);
        // Removes "Selectlang" too; while that key exists the language would not be chosen again.
        ts::Prefs::deleteAll();
        ts::localization().setCurrentLanguage(c.languageBefore);
        home().Language = c.configured;
        home().SetDefultPrefs();
        // The configured number is stored as it is, even 2 or -1, which change no language.
        EXPECT_EQ(ts::Prefs::getInt("Selectlang"), c.configured);
        EXPECT_EQ(ts::localization().currentLanguage(), c.languageAfter);
        EXPECT_EQ(ts::Prefs::getInt("TipsCount"), 5);
    }
}

TEST_F(StoredKeysTest, ClearedStoreIsRefilledByTheNextHomeLoad) {
    h.loadScene(SceneTable::kHome);
    ts::Prefs::setInt("TipsCount", 1);
    ts::Prefs::deleteAll();
    EXPECT_EQ(ts::Prefs::getInt("TipsCount"), 0);
    // Loading the scene again in the same run is enough; the defaults do not wait for a new
    // process.
    h.loadScene(SceneTable::kHome);
    EXPECT_EQ(ts::Prefs::getInt("TipsCount"), 5);
}

// A localization table that lacks Chinese keeps its language; the key still says Chinese.
TEST(StoredKeysWithoutChinese, KeyIsWrittenButTheLanguageStays) {
    // Declared before the harness so that the folder is removed only after the harness is gone.
    ts::TempDir content;
    std::filesystem::create_directories(content.path() / "scenes");
    std::filesystem::copy_file(std::filesystem::path(TS_FIXTURES_DIR) / "scenes/1_home.json",
                               content.path() / "scenes/1_home.json");
    {
        // The temporary stream closes at the end of the statement, so the text is on disk before
        // the harness reads it.
        std::ofstream(content.path() / "localization.json")
            << R"({"languages": ["English"], "terms": {"Level": {"English": "Level"}}})";
    }
    ts::Harness h(options(content.path()));
    h.loadScene(SceneTable::kHome);
    EXPECT_EQ(ts::Prefs::getInt("Selectlang"), 1);
    EXPECT_EQ(ts::localization().currentLanguage(), "English");
}

// Real store and language files, reopened the way a second run of the app would.
TEST(StoredKeysAcrossRuns, SecondRunKeepsKeysAndLanguage) {
    ts::TempDir data;
    {
        // Lives in its own block so that the first run has ended before the second opens the same
        // folder.
        ts::Harness first(options(TS_FIXTURES_DIR, data.path()));
        first.loadScene(SceneTable::kHome);
        ts::Prefs::setInt("TipsCount", 2);
        first.step();
    }
    ts::Harness second(options(TS_FIXTURES_DIR, data.path()));
    // Read before the home scene loads, so the 2 can only come from the files and not from a
    // default, which would be 5.
    EXPECT_EQ(ts::Prefs::getInt("TipsCount"), 2);
    second.loadScene(SceneTable::kHome);
    EXPECT_EQ(ts::Prefs::getInt("TipsCount"), 2);
    EXPECT_EQ(ts::Prefs::getInt("Selectlang"), 1);
    EXPECT_EQ(ts::localization().currentLanguage(), kChinese);
}

// "StarCount" is the sum of the level stars; a stored sum that disagrees is rewritten at start.
TEST_F(StoredKeysTest, StarCountIsTheSumOfTheLevelStarsAtStart) {
    constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
    struct Case {
        const char* what;
        std::vector<std::pair<std::string, int32_t>> keys;
        int32_t starCount;
        int32_t expected;
    };
    // The first rows add 3 + 5 = 8 whatever sum was stored. Two stars values of kMax would
    // overflow int32_t, so the sum stops at kMax. "LCoinX" has the prefix but no level number, so
    // its 9 is left out and the sum stays 2.
    const std::vector<Case> cases = {
        {"agrees", {{"LCoin0", 3}, {"LCoin7", 5}}, 8, 8},
        {"too large", {{"LCoin0", 3}, {"LCoin7", 5}}, 100, 8},
        {"negative", {{"LCoin0", 3}}, -4, 3},
        {"stars but no levels", {}, 7, 0},
        {"sum beyond the range", {{"LCoin0", kMax}, {"LCoin1", kMax}}, 0, kMax},
        {"other keys do not count", {{"LCoin0", 2}, {"LCoinX", 9}, {"TipsCount", 4}}, 2, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Level keys left by the previous case would be added to this one's sum.
        ts::Prefs::deleteAll();
        for (const auto& [key, value] : c.keys) ts::Prefs::setInt(key, value);
        ts::Prefs::setInt("StarCount", c.starCount);
        ts::log::LogCapture capture;
        h.loadScene(SceneTable::kHome);
        EXPECT_EQ(ts::Prefs::getInt("StarCount"), c.expected);
        // The log names the key exactly when the stored sum had to be changed; a matching sum
        // passes silently.
        EXPECT_EQ(capture.contains("StarCount"), c.starCount != c.expected);
    }
}

// The scene's level count is bounded by the lines of LevelInfo (eight in the fixture), so a
// wrong value cannot build millions of level buttons; it is said once.
TEST(LevelCount, SceneValueIsBoundedByTheLevelList) {
    struct Case {
        int64_t configured;
        int32_t expected;
    };
    // The count is held between 0 and 8: 9 and 2147483647 become 8, -1 becomes 0, and 5 stays 5
    // because fewer levels than lines are allowed.
    for (const Case c : {Case{8, 8}, Case{5, 5}, Case{0, 0}, Case{9, 8}, Case{2147483647, 8},
                         Case{-1, 0}, Case{-2147483648LL, 0}}) {
        SCOPED_TRACE(c.configured);
        ts::TempDir content;
        // The scene is edited in a private copy, so the shared fixtures stay unchanged for other
        // tests.
        std::filesystem::copy(TS_FIXTURES_DIR, content.path(),
                              std::filesystem::copy_options::recursive);
        const auto scene = content.path() / "scenes/1_home.json";
        std::string text;
        {
            std::ifstream in(scene);
            std::stringstream s;
            s << in.rdbuf();
            text = s.str();
        }
        const std::string from = "\"totalLevel\": 8";
        // Stops here if the fixture's spelling or spacing changes; replace() at npos would throw
        // instead.
        ASSERT_NE(text.find(from), std::string::npos);
        text.replace(text.find(from), from.size(),
                     "\"totalLevel\": " + std::to_string(c.configured));
        std::ofstream(scene, std::ios::trunc) << text;

        ts::log::LogCapture capture;
        ts::Harness h(options(content.path()));
        h.loadScene(SceneTable::kHome);
        // The second load meets the same wrong value again and must not add a second log line.
        h.loadScene(SceneTable::kHome);
        EXPECT_EQ(Glob::TotalLevel, c.expected);
        size_t lines = 0;
        for (const auto& line : capture.lines())
            if (line.find("totalLevel " + std::to_string(c.configured) + " is out of range") !=
                std::string::npos)
                ++lines;
        EXPECT_EQ(lines, c.expected == c.configured ? 0u : 1u);
    }
}

TEST(StoredKeyNames, LevelStarsUseThe0BasedIndexInPlainDecimal) {
    // Saved stars are found by these exact names, so padding the number or counting from 1 would
    // lose touch with stored progress.
    for (auto [index, name] : {std::pair{0, "LCoin0"}, {11, "LCoin11"}, {119, "LCoin119"}})
        EXPECT_EQ(StoredKeys::levelStars(index), name);
}

}  // namespace
}  // namespace state
