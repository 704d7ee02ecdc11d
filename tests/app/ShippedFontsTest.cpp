// The fonts shipped in content draw every text the game ships: a glyph left out of the
// subsets shows as a box on a phone, which has no other fonts.
#include <gtest/gtest.h>

#include <algorithm>

#include <fstream>
#include <nlohmann/json.hpp>
#include <set>

#include "SdlTestSupport.h"
#include "platform/resources/ContentSource.h"
#include "platform/sdl/SdlFonts.h"
#include "platform/sdl/SystemFonts.h"

namespace {

namespace fs = std::filesystem;
using Json = nlohmann::json;

const fs::path kContent = TS_CONTENT_DIR;

// Gathers string values at any depth. Iterating a JSON object this way visits its values, so keys
// are not collected.
void allStrings(const Json& j, std::vector<std::string>& out) {
    if (j.is_string()) out.push_back(j.get<std::string>());
    if (j.is_structured())
        for (const auto& v : j) allStrings(v, out);
}

// Takes only strings stored under a "text" key, since names, paths and other strings in a scene
// are not drawn. {"name": "Title", "text": "Hi"} yields just "Hi". A "text" that holds an object
// or array is searched like any other value.
void labelTexts(const Json& j, std::vector<std::string>& out) {
    if (j.is_object()) {
        for (const auto& [k, v] : j.items()) {
            if (k == "text" && v.is_string())
                out.push_back(v.get<std::string>());
            else
                labelTexts(v, out);
        }
    } else if (j.is_array()) {
        for (const auto& v : j) labelTexts(v, out);
    }
}

// A missing, empty or malformed file makes Json::parse throw, which fails the test rather than
// passing with no texts.
Json readJson(const fs::path& file) {
    std::ifstream in(file);
    return Json::parse(in);
}

// Decodes UTF-8. The bytes E5 85 B3 give n = 3; the lead byte leaves 5, the second makes 0x145 and
// the third 0x5173. The input is taken to be well formed, which the JSON parser has already
// checked for texts read from files.
std::vector<uint32_t> codePoints(const std::string& s) {
    std::vector<uint32_t> out;
    for (size_t i = 0; i < s.size();) {
        unsigned char c = static_cast<unsigned char>(s[i]);
        int n = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : 4;
        // The shifted mask drops the length bits of the lead byte: 0x1F remains for two bytes,
        // 0x0F for three and 0x07 for four.
        uint32_t cp = n == 1 ? c : c & (0x7F >> n);
        // The size check keeps a sequence cut off at the end of the string from being read past
        // it.
        for (int k = 1; k < n && i + static_cast<size_t>(k) < s.size(); ++k)
            cp = (cp << 6) | (static_cast<unsigned char>(s[i + static_cast<size_t>(k)]) & 0x3F);
        out.push_back(cp);
        i += static_cast<size_t>(n);
    }
    return out;
}

// Adds SDL_ttf and the shipped font chain to the SDL fixture. SDL starts first and stops last,
// with SDL_ttf's lifetime inside it.
class ShippedFontsTest : public SdlTest {
  protected:
    void SetUp() override {
        SdlTest::SetUp();
        ASSERT_EQ(TTF_Init(), 0);
    }
    void TearDown() override {
        // The member itself is destroyed only after TearDown has finished. Replacing it here lets
        // go of the opened fonts while SDL_ttf is still running.
        fonts_ = ts::SdlFonts({});
        TTF_Quit();
        SdlTest::TearDown();
    }
    // Built with the fixture, before SetUp calls TTF_Init, so the fonts have to be opened later,
    // through font().
    ts::SdlFonts fonts_{ts::SdlFonts::shipped(),
                        std::make_shared<ts::ContentSource>(kContent, true)};
};

TEST_F(ShippedFontsTest, EveryShippedTextHasEveryGlyph) {
    std::vector<std::string> texts;
    allStrings(readJson(kContent / "localization.json")["terms"], texts);
    for (const char* folder : {"scenes", "resources"})
        for (const auto& e : fs::directory_iterator(kContent / folder))
            if (e.path().extension() == ".json") labelTexts(readJson(e.path()), texts);
    // Numbers, counts and messages are put together in code from printable ASCII.
    std::string ascii;
    // Covers 0x20 to 0x7E, which is 95 characters; 0x7F is the delete control code.
    for (char c = 0x20; c < 0x7F; ++c) ascii += c;
    texts.push_back(ascii);
    // Guards against an empty success: with few or no texts collected, the glyph loop would find
    // nothing missing.
    ASSERT_GT(texts.size(), 50u);

    const size_t n = fonts_.chain().size();
    ASSERT_EQ(n, 2u);
    // Opened up front because the loops below pass these pointers straight to SDL_ttf.
    for (size_t i = 0; i < n; ++i) ASSERT_NE(fonts_.font(i, 32, false), nullptr) << i;
    std::set<std::string> missing;
    for (const std::string& text : texts)
        for (uint32_t cp : codePoints(text)) {
            // Line breaks and tabs are layout, so no glyph is demanded for them.
            if (cp == '\n' || cp == '\t') continue;
            bool found = false;
            // One font of the chain having the glyph is enough, and the search ends there.
            for (size_t i = 0; i < n && !found; ++i)
                found = TTF_GlyphIsProvided32(fonts_.font(i, 32, false), cp) != 0;
            // The whole text is stored, so a failure shows where the glyph is used, and the set
            // lists a text once however many glyphs it lacks.
            if (!found) missing.insert(text);
        }
    EXPECT_TRUE(missing.empty()) << "texts with a glyph no shipped font has: "
                                 << ::testing::PrintToString(missing)
                                 << "; run tools/fonts/subset_fonts.py content";
    // A space keeps the font of the character before it, so every font needs one.
    for (size_t i = 0; i < n; ++i)
        EXPECT_NE(TTF_GlyphIsProvided32(fonts_.font(i, 32, false), ' '), 0) << fonts_.chain()[i];
}

TEST_F(ShippedFontsTest, ChineseComesFromTheChineseFontAndLatinFromTheLatinOne) {
    // The chain's order decides the roles: index 0 is Latin and index 1 Chinese.
    TTF_Font* latin = fonts_.font(0, 32, false);
    TTF_Font* chinese = fonts_.font(1, 32, false);
    ASSERT_NE(latin, nullptr);
    ASSERT_NE(chinese, nullptr);
    EXPECT_NE(TTF_GlyphIsProvided32(latin, 'L'), 0);
    EXPECT_NE(TTF_GlyphIsProvided32(chinese, 0x5173), 0);  // 关
    // The Latin font must lack this character, or text drawn through the chain would take it from
    // there.
    EXPECT_EQ(TTF_GlyphIsProvided32(latin, 0x5173), 0);
    // The subsets are small enough to ship in an app.
    for (const auto& f : ts::SdlFonts::shipped())
        EXPECT_LT(fs::file_size(kContent / f), 512u * 1024) << f;
    for (const char* licence :
         {"fonts/DejaVuSans.LICENSE.txt", "fonts/DroidSansFallback.LICENSE.txt"})
        EXPECT_TRUE(fs::exists(kContent / licence)) << licence;
}

// The desktop's own fonts, as fontconfig ranks them for a language, cover that language.
TEST_F(ShippedFontsTest, FontconfigsChoiceForALanguageCoversIt) {
    struct Case {
        const char* language;
        uint32_t glyph;
    };
    for (const Case& c : {Case{"en", 'L'}, Case{"zh-cn", 0x5173}}) {
        auto file = ts::SystemFonts::forLanguage(c.language);
        // GTEST_SKIP returns from the test function, so the checks after the loop are skipped as
        // well.
        if (!file) GTEST_SKIP() << "no system font for " << c.language;
        TTF_Font* f = TTF_OpenFont(file->c_str(), 20);
        ASSERT_NE(f, nullptr) << *file;
        EXPECT_NE(TTF_GlyphIsProvided32(f, c.glyph), 0) << *file;
        // Opened by hand and not held by fonts_, so it must be closed here, before TearDown calls
        // TTF_Quit.
        TTF_CloseFont(f);
    }
    EXPECT_EQ(ts::SystemFonts::forLanguage("tlh"), std::nullopt) << "no font covers it";
    // Asked together (one reading of fontconfig's configuration), the same files, each once.
    std::vector<std::filesystem::path> each;
    // Builds the expected list one language at a time: the second "en" adds nothing, "tlh" has no
    // file, and the order is that of first appearance. If both languages share a file, it is
    // listed once.
    for (const char* language : {"en", "zh-cn", "en", "tlh"})
        if (auto file = ts::SystemFonts::forLanguage(language);
            file && std::find(each.begin(), each.end(), *file) == each.end())
            each.push_back(*file);
    EXPECT_EQ(ts::SystemFonts::forLanguages({"en", "zh-cn", "en", "tlh"}), each);
}

}  // namespace
