// Every text a player can see is in both of the game's languages: each term that a scene or
// template label names, and the terms the code shows itself.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <set>
#include <string>

namespace {

namespace fs = std::filesystem;
using Json = nlohmann::json;

const fs::path kContent = TS_CONTENT_DIR;

Json readJson(const fs::path& file) {
    std::ifstream in(file);
    return Json::parse(in, nullptr, false);
}

std::set<std::string> labelTerms() {
    std::set<std::string> terms;
    std::function<void(const Json&)> visit = [&](const Json& o) {
        if (o.is_object()) {
            if (o.value("type", "") == "Label" && o.contains("term"))
                terms.insert(o["term"].get<std::string>());
            for (const auto& [key, value] : o.items()) visit(value);
        } else if (o.is_array()) {
            for (const auto& v : o) visit(v);
        }
    };
    for (const fs::path& dir : {kContent / "scenes", kContent / "resources"})
        for (const auto& e : fs::directory_iterator(dir))
            if (e.path().extension() == ".json") visit(readJson(e.path()));
    return terms;
}

TEST(Terms, EveryShownTermIsInBothLanguages) {
    std::set<std::string> terms = labelTerms();
    // The lose panel's "Show me" and the desktop's video card must be among them or below.
    EXPECT_TRUE(terms.contains("ShowMissed"));
    // Shown by the code itself: headers, the daily's phrases, the messages, the window title.
    terms.insert({"Level", "LevelNumber", "LocalVideoThanks", "DailyHeader", "DailyDate",
                  "MonthNames", "DailyStreakOne", "DailyStreakMany", "LinkCopied", "NoBrowser",
                  "NoMailProgram", "WindowTitle"});
    Json l10n = readJson(kContent / "localization.json");
    ASSERT_TRUE(l10n.is_object());
    for (const std::string& term : terms) {
        SCOPED_TRACE(term);
        ASSERT_TRUE(l10n["terms"].contains(term));
        for (const char* language : {"English", "Chinese (Simplified)"}) {
            const Json& text = l10n["terms"][term][language];
            EXPECT_TRUE(text.is_string() && !text.get<std::string>().empty()) << language;
        }
    }
    EXPECT_EQ(l10n["terms"]["ShowMissed"]["English"], "Show me");
    EXPECT_EQ(l10n["terms"]["ShowMissed"]["Chinese (Simplified)"], "看答案");
}

}  // namespace
