// Languages, translation with its fallbacks, and bad tables.
#include "platform/l10n/Localization.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/log/Log.h"

namespace ts {
namespace {

namespace fs = std::filesystem;

// Must match the spelling in kTable, where this language comes first and so also supplies the
// fallback texts.
constexpr const char* kEnglish = "English";
constexpr const char* kChinese = "Chinese (Simplified)";

// Each term shows a different state of a translation: complete, missing, empty, present in the
// second language alone, of the wrong type, or not an object at all. The tests expect this table
// to load, so a faulty term must not cause the whole table to be refused.
constexpr const char* kTable = R"json({
  "languages": ["English", "Chinese (Simplified)"],
  "terms": {
    "Level": {"English": "Level", "Chinese (Simplified)": "关卡"},
    "Shop": {"English": "Shop"},
    "Blank": {"English": "Blank", "Chinese (Simplified)": ""},
    "OnlyChinese": {"Chinese (Simplified)": "只有中文"},
    "Numeric": {"English": "Numeric", "Chinese (Simplified)": 5},
    "NotAnEntry": "Level"
  }
})json";

// Keeps each test's log state and files apart from the others. Log output to stderr is turned off
// because many of these tests provoke complaints on purpose.
class LocalizationTest : public ::testing::Test {
  protected:
    void SetUp() override {
        log::reset();
        log::setStderrEnabled(false);
        // The process id and test name keep tests that run in parallel out of each other's folder.
        // The path is only chosen and cleared here; a test that writes files has to create the
        // folder first.
        dir_ = fs::temp_directory_path() /
               ("ts_l10n_" + std::to_string(::getpid()) + "_" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir_);
    }
    void TearDown() override {
        // Does nothing when the test never created the folder, as remove_all accepts a path that
        // does not exist.
        fs::remove_all(dir_);
        log::reset();
    }

    fs::path dir_;
};

TEST_F(LocalizationTest, FirstLanguageIsCurrentUntilOneIsChosen) {
    Localization l10n;
    ASSERT_TRUE(l10n.loadText(kTable));
    EXPECT_EQ(l10n.languages(), (std::vector<std::string>{kEnglish, kChinese}));
    EXPECT_EQ(l10n.currentLanguage(), kEnglish);
    EXPECT_EQ(l10n.translate("Level"), "Level");

    // The revision tells users of the texts when to fetch them again. The tests compare it for
    // equal or different, so they do not rely on how far it moves.
    const uint64_t before = l10n.revision();
    EXPECT_TRUE(l10n.setCurrentLanguage(kChinese));
    EXPECT_EQ(l10n.currentLanguage(), kChinese);
    EXPECT_EQ(l10n.translate("Level"), "关卡");
    EXPECT_NE(l10n.revision(), before);

    const uint64_t chosen = l10n.revision();
    EXPECT_TRUE(l10n.setCurrentLanguage(kChinese));  // already current: labels need no refresh
    EXPECT_EQ(l10n.revision(), chosen);
}

TEST_F(LocalizationTest, LanguageNamesMatchExactlyElseIgnoringCase) {
    Localization l10n;
    // Two names that differ only in case are both kept, whereas an exact repeat makes a table bad.
    // The table also has no "terms" and still loads.
    ASSERT_TRUE(
        l10n.loadText(R"json({"languages":["English","english","Chinese (Simplified)"]})json"));
    struct Case {
        const char* name;
        bool offered;
    };
    // Ignoring case is the only freedom allowed: a leading part such as "Chinese" or a trailing
    // space does not match.
    for (const Case& c : std::vector<Case>{{"English", true},
                                           {"english", true},
                                           {"ENGLISH", true},
                                           {"chinese (simplified)", true},
                                           {"Chinese", false},
                                           {"English ", false},
                                           {"", false},
                                           {"Français", false}})
        EXPECT_EQ(l10n.hasLanguage(c.name), c.offered) << c.name;

    EXPECT_TRUE(l10n.setCurrentLanguage("CHINESE (SIMPLIFIED)"));
    EXPECT_EQ(l10n.currentLanguage(), kChinese);  // the table's spelling
    EXPECT_TRUE(l10n.setCurrentLanguage("english"));
    EXPECT_EQ(l10n.currentLanguage(), "english");  // an exact match wins over a looser one
    EXPECT_TRUE(l10n.setCurrentLanguage("ENGLISH"));
    EXPECT_EQ(l10n.currentLanguage(), "English");  // else the first that matches
}

TEST_F(LocalizationTest, UnknownLanguageIsRefusedAndChangesNothing) {
    Localization l10n;
    ASSERT_TRUE(l10n.loadText(kTable));
    // Chinese is not the first language, so a refusal that fell back to the default would show up
    // below.
    ASSERT_TRUE(l10n.setCurrentLanguage(kChinese));
    const uint64_t revision = l10n.revision();

    log::LogCapture capture;
    EXPECT_FALSE(l10n.setCurrentLanguage("Klingon"));
    EXPECT_FALSE(l10n.setCurrentLanguage(""));
    EXPECT_EQ(l10n.currentLanguage(), kChinese);
    EXPECT_EQ(l10n.revision(), revision);
    // The refused name has to appear in the log, so that a wrong setting can be traced.
    EXPECT_TRUE(capture.contains("Klingon"));
}

// The order is the current language's text, then the first language's, then the term itself.
// "Shop" under Chinese takes the second step, and "OnlyChinese" under English takes the last one:
// the Chinese text is not borrowed for it.
TEST_F(LocalizationTest, MissingTranslationsFallBack) {
    Localization l10n;
    ASSERT_TRUE(l10n.loadText(kTable));
    ASSERT_TRUE(l10n.setCurrentLanguage(kChinese));
    struct Case {
        const char* term;
        const char* chinese;
        const char* english;
    };
    const std::vector<Case> cases = {
        {"Level", "关卡", "Level"},
        {"Shop", "Shop", "Shop"},                    // no Chinese text: the first language's
        {"Blank", "Blank", "Blank"},                 // an empty text counts as none
        {"Numeric", "Numeric", "Numeric"},           // nor does a number
        {"OnlyChinese", "只有中文", "OnlyChinese"},  // no text in the first: the term itself
        {"NotAnEntry", "NotAnEntry", "NotAnEntry"},
        {"Unknown term", "Unknown term", "Unknown term"},
        {"", "", ""},
        {"level", "level", "level"},  // terms are case-sensitive
    };
    for (const Case& c : cases) EXPECT_EQ(l10n.translate(c.term), c.chinese) << c.term;
    ASSERT_TRUE(l10n.setCurrentLanguage(kEnglish));
    // The same terms again with the first language current, where the first two steps look at the
    // same text.
    for (const Case& c : cases) EXPECT_EQ(l10n.translate(c.term), c.english) << c.term;
}

// Code may ask for texts before a table is loaded, or after loading failed, and still gets
// something to show. Choosing a language is refused, since none is offered yet.
TEST_F(LocalizationTest, WithoutATableTermsReadAsThemselves) {
    Localization l10n;
    EXPECT_EQ(l10n.currentLanguage(), "");
    EXPECT_TRUE(l10n.languages().empty());
    EXPECT_FALSE(l10n.hasLanguage(kEnglish));
    EXPECT_FALSE(l10n.setCurrentLanguage(kEnglish));
    EXPECT_EQ(l10n.translate("Level"), "Level");
}

TEST_F(LocalizationTest, BadTablesAreRefusedAndTheLoadedOneStays) {
    // Besides broken syntax, a table is refused when its root is not an object, when "languages"
    // is missing, empty, not a list, or holds a non-string, a blank or a repeated name, and when
    // "terms" is present but not an object. The 2000 nested arrays must end in a refusal, not in
    // an exhausted stack.
    const std::vector<std::string> bad = {
        "",
        "not json",
        R"json({"languages": ["English"],})json",
        "[]",
        R"json({"terms": {}})json",
        R"json({"languages": []})json",
        R"json({"languages": "English"})json",
        R"json({"languages": [1, 2]})json",
        R"json({"languages": ["English", ""]})json",
        R"json({"languages": ["English", "  "]})json",
        R"json({"languages": ["English", "English"]})json",
        R"json({"languages": ["English"], "terms": ["Level"]})json",
        R"json({"languages": ["English"], "terms": "Level"})json",
        std::string(2000, '[') + std::string(2000, ']'),
    };
    Localization l10n;
    ASSERT_TRUE(l10n.loadText(kTable));
    ASSERT_TRUE(l10n.setCurrentLanguage(kChinese));
    const uint64_t revision = l10n.revision();
    for (const std::string& text : bad) {
        // A new capture for each text, so a message from an earlier refusal cannot satisfy the
        // check.
        log::LogCapture capture;
        EXPECT_FALSE(l10n.loadText(text)) << text;
        EXPECT_TRUE(capture.contains("not loaded")) << text;
    }
    // An unchanged revision, language and text together show that a refused table replaces
    // nothing, not even in part.
    EXPECT_EQ(l10n.revision(), revision);
    EXPECT_EQ(l10n.currentLanguage(), kChinese);
    EXPECT_EQ(l10n.translate("Level"), "关卡");
}

TEST_F(LocalizationTest, BadTableFilesNameTheFile) {
    fs::create_directories(dir_);
    const fs::path broken = dir_ / "localization.json";
    // The temporary stream closes at the end of the statement, so the text is on disk before
    // loadFile() reads it. The text stops in the middle of an object, as after an interrupted
    // write.
    std::ofstream(broken) << R"json({"languages": ["English"], "terms": {"Level": )json";
    const fs::path missing = dir_ / "absent.json";

    Localization l10n;
    log::LogCapture capture;
    EXPECT_FALSE(l10n.loadFile(broken));
    EXPECT_TRUE(capture.contains(broken.string()));
    EXPECT_FALSE(l10n.loadFile(missing));
    // One capture serves both failures, because the two paths differ and each check looks for its
    // own.
    EXPECT_TRUE(capture.contains(missing.string()));
    EXPECT_FALSE(l10n.loadFile(dir_));  // a folder
    EXPECT_TRUE(l10n.languages().empty());

    const fs::path good = dir_ / "good.json";
    std::ofstream(good) << kTable;
    EXPECT_TRUE(l10n.loadFile(good));
    EXPECT_EQ(l10n.currentLanguage(), kEnglish);
}

TEST_F(LocalizationTest, ReloadKeepsTheCurrentLanguageWhileOffered) {
    Localization l10n;
    ASSERT_TRUE(l10n.loadText(kTable));
    ASSERT_TRUE(l10n.setCurrentLanguage(kChinese));
    uint64_t revision = l10n.revision();

    // This table drops the English text of "Level" and changes the Chinese one, so the old entry
    // must be replaced, not merged.
    ASSERT_TRUE(l10n.loadText(
        R"json({"languages":["English","Chinese (Simplified)"],"terms":{"Level":{"Chinese (Simplified)":"新关卡"}}})json"));
    EXPECT_EQ(l10n.currentLanguage(), kChinese);
    EXPECT_EQ(l10n.translate("Level"), "新关卡");
    EXPECT_NE(l10n.revision(), revision);  // the texts changed
    revision = l10n.revision();

    // Chinese is no longer offered, so the new first language takes over, although English was
    // first before and is still in the list. With no terms here, "Level" reads as itself, which
    // shows that the earlier texts are gone.
    ASSERT_TRUE(l10n.loadText(R"json({"languages":["Deutsch","English"]})json"));
    EXPECT_EQ(l10n.currentLanguage(), "Deutsch");
    EXPECT_EQ(l10n.translate("Level"), "Level");
    EXPECT_NE(l10n.revision(), revision);
}

}  // namespace
}  // namespace ts
