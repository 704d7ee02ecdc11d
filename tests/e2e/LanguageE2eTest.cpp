// The language through the real player: picked in the Chinese home's own panel and in the
// settings, laid out at once, kept by the next run, and overridden for one run by --language.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/testing/Harness.h"
#include "tests/e2e/PlayerRun.h"

namespace {

namespace fs = std::filesystem;
using e2e::kRealContent;
using e2e::readJson;

constexpr const char* kChinaPanel = "Canvas/ChinaSettingCan";
constexpr const char* kSettingsTitle = "Canvas/SettingCan/Card/Ribbon/Title";
constexpr const char* kChinaPanelTitle = "Canvas/ChinaSettingCan/Card/Ribbon/Title";

class LanguageE2e : public ::testing::Test {
  protected:
    fs::path file(const std::string& name) const { return dir_.path() / name; }
    // One run over the same data folder; `extra` are more options (--language).
    void play(const std::string& script, const std::vector<std::string>& extra = {}) {
        fs::path p = file("script.txt");
        std::ofstream(p) << script;
        std::vector<std::string> args{"--headless", "--fast",    "--fixed-dt", "0.0166667",
                                      "--offline",  "--content", kRealContent, "--data-dir",
                                      file("data"), "--script",  p.string()};
        args.insert(args.end(), extra.begin(), extra.end());
        auto run = e2e::runProgram(TWINSIGHT_EXE, args, file("output.txt"));
        ASSERT_EQ(run.code, 0) << run.output;
    }
    std::string dump(double t, const std::string& name) const {
        return std::to_string(t) + " dump " + file(name).string() + "\n";
    }
    nlohmann::json read(const std::string& name) const { return readJson(file(name)); }
    // The home screen of the next run, as it first lays itself out.
    nlohmann::json homeOfARun(const std::vector<std::string>& extra = {}) {
        play(dump(5.5, "home.json") + "5.6 quit\n", extra);
        return read("home.json");
    }
    static bool chineseLayout(const nlohmann::json& d) {
        const bool chinese = e2e::isActive(d, "Canvas/ChinaButton");
        EXPECT_NE(chinese, e2e::isActive(d, "Canvas/EnglishButton"));
        EXPECT_EQ(chinese, e2e::isActive(d, "Canvas/TitleChina"));
        return chinese;
    }
    ts::TempDir dir_;
};

TEST_F(LanguageE2e, AChineseFirstRunSwitchesToEnglishAndBackAndTheNextRunKeepsIt) {
    play(dump(5.5, "zh.json") + "6 tap 270 -750\n" + dump(6.5, "panel.json") + "7 tap -170 100\n" +
             dump(7.1, "en.json") + "7.5 tap 170 100\n" + dump(7.6, "back.json") +
             "8 tap -170 100\n8.5 quit\n",
         {"--language", "zh"});
    auto zh = read("zh.json");
    EXPECT_TRUE(chineseLayout(zh));
    EXPECT_EQ(zh["store"]["Selectlang"], 1);
    // The Chinese home's small button opens its panel: language, statistics, help.
    auto panel = read("panel.json");
    EXPECT_TRUE(e2e::isActive(panel, kChinaPanel));
    EXPECT_EQ(panel["labels"].value(kChinaPanelTitle, ""), "设置");
    for (const char* part :
         {"/Card/LanguageRow/EnglishChoice", "/Card/StatisticsButton", "/Card/HelpButton"})
        EXPECT_TRUE(e2e::isActive(panel, std::string(kChinaPanel) + part)) << part;
    // English at once: the panel stays open, its texts and the home behind it change.
    auto en = read("en.json");
    EXPECT_FALSE(chineseLayout(en));
    EXPECT_EQ(en["store"]["Selectlang"], 0);
    EXPECT_TRUE(e2e::isActive(en, kChinaPanel));
    EXPECT_EQ(en["labels"].value(kChinaPanelTitle, ""), "Settings");
    EXPECT_EQ(en["labels"].value("Canvas/PlayCaption", ""), "Play");
    auto back = read("back.json");
    EXPECT_TRUE(chineseLayout(back));
    EXPECT_EQ(back["labels"].value("Canvas/PlayCaption", ""), "开始游戏");

    // The run ended in English: the next starts in English without any option.
    auto next = homeOfARun();
    EXPECT_FALSE(chineseLayout(next));
    EXPECT_EQ(next["labels"].value("Canvas/PlayCaption", ""), "Play");

    // Chinese again from the English settings panel, kept by the run after.
    play("6 click HomeManagerScript.SettingBtnClick\n6.5 tap 170 -325\n" + dump(6.6, "set.json") +
         "7 quit\n");
    auto set = read("set.json");
    EXPECT_TRUE(chineseLayout(set));
    EXPECT_EQ(set["labels"].value(kSettingsTitle, ""), "设置");
    EXPECT_TRUE(chineseLayout(homeOfARun()));
}

TEST_F(LanguageE2e, TheOptionOverridesTheStoredChoiceForOneRunOnly) {
    EXPECT_TRUE(chineseLayout(homeOfARun({"--language", "zh"})));
    auto en = homeOfARun({"--language", "en"});
    EXPECT_FALSE(chineseLayout(en));
    EXPECT_EQ(en["labels"].value("Canvas/PlayCaption", ""), "Play");
    EXPECT_EQ(en["store"]["Selectlang"], 1);  // the stored choice is not touched
    auto stored = homeOfARun();
    EXPECT_TRUE(chineseLayout(stored));
    EXPECT_EQ(stored["labels"].value("Canvas/PlayCaption", ""), "开始游戏");
}

// Older versions kept the label language in a file of its own: a store that lost its language
// (set aside, or new) takes it from there, and nothing writes that file any more.
TEST_F(LanguageE2e, AnOlderVersionsLanguageFileSeedsAStoreWithoutOne) {
    fs::create_directories(file("data"));
    std::ofstream(file("data") / "language.txt") << "Chinese (Simplified)\n";
    auto home = homeOfARun();
    EXPECT_TRUE(chineseLayout(home));
    EXPECT_EQ(home["store"]["Selectlang"], 1);
    play("6 tap 270 -750\n6.5 tap -170 100\n7 quit\n");
    EXPECT_FALSE(chineseLayout(homeOfARun()));
    std::ifstream old(file("data") / "language.txt");
    std::string name;
    std::getline(old, name);
    EXPECT_EQ(name, "Chinese (Simplified)");
}

}  // namespace
