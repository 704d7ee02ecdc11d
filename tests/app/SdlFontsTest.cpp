#include "platform/sdl/SdlFonts.h"

#include <fstream>

#include "SdlTestSupport.h"
#include "platform/testing/Harness.h"

namespace {

namespace fs = std::filesystem;

void touch(const fs::path& p) {
    fs::create_directories(p.parent_path());
    std::ofstream(p) << "x";
}

TEST(SdlFontsLocate, SearchOrder) {
    ts::TempDir dir;
    fs::path mine = dir.path() / "mine.ttf";
    fs::path latin = dir.path() / "sys/latin.ttf";
    fs::path cjk = dir.path() / "sys/cjk.ttf";
    touch(mine);
    touch(latin);
    touch(cjk);
    std::vector<fs::path> known{latin, dir.path() / "absent.ttf", cjk};
    // The setting first, then the known files that exist, in their order.
    EXPECT_EQ(ts::SdlFonts::locate(mine, known, {}), (std::vector<fs::path>{mine, latin, cjk}));
    EXPECT_EQ(ts::SdlFonts::locate({}, known, {}), (std::vector<fs::path>{latin, cjk}));
    // A setting naming a missing file falls back to the system.
    EXPECT_EQ(ts::SdlFonts::locate(dir.path() / "nope.ttf", known, {}),
              (std::vector<fs::path>{latin, cjk}));
    // No known file: a scan of the folders, Chinese-looking names first, other files ignored.
    fs::path scan = dir.path() / "scan";
    touch(scan / "a/Alpha.ttf");
    touch(scan / "b/NotoSansCJK-Regular.ttc");
    touch(scan / "b/readme.txt");
    EXPECT_EQ(ts::SdlFonts::locate({}, {dir.path() / "absent.ttf"}, {scan, dir.path() / "none"}),
              (std::vector<fs::path>{scan / "b/NotoSansCJK-Regular.ttc", scan / "a/Alpha.ttf"}));
    EXPECT_TRUE(ts::SdlFonts::locate({}, {}, {dir.path() / "none"}).empty());
}

class SdlFontsTest : public SdlTest {
  protected:
    void SetUp() override {
        SdlTest::SetUp();
        ASSERT_EQ(TTF_Init(), 0);
        ASSERT_FALSE(fonts_.chain().empty()) << "no font found (scripts/deps.sh installs them)";
    }
    void TearDown() override {
        fonts_ = ts::SdlFonts({});
        TTF_Quit();
        SdlTest::TearDown();
    }
    int widthOf(const std::string& s) {
        TTF_Font* f = fonts_.font(0, 20, false);
        int w = 0;
        TTF_SizeUTF8(f, s.c_str(), &w, nullptr);
        return w;
    }
    ts::SdlFonts fonts_{ts::SdlFonts::locate({})};
};

TEST_F(SdlFontsTest, WrapsAtSpacesBetweenChineseCharactersAndAtLineBreaks) {
    int two = widthOf("Find the");
    using V = std::vector<std::string>;
    EXPECT_EQ(fonts_.wrap("Find the five changes", 20, false, 0), V{"Find the five changes"});
    EXPECT_EQ(fonts_.wrap("Find the five changes", 20, false, two + 2),
              (V{"Find the", "five", "changes"}));
    EXPECT_EQ(fonts_.wrap("one\ntwo", 20, false, 0), (V{"one", "two"}));
    EXPECT_EQ(fonts_.wrap("one\n\ntwo", 20, false, 0), (V{"one", "", "two"}));
    // A word wider than the line is kept whole on a line of its own.
    EXPECT_EQ(fonts_.wrap("a extraordinarily b", 20, false, widthOf("a b")),
              (V{"a", "extraordinarily", "b"}));
    // Chinese breaks between any two characters; 20 px glyphs, 50 px lines hold two.
    V cjk = fonts_.wrap("\xe6\x89\xbe\xe4\xb8\x8d\xe5\x90\x8c\xe7\x82\xb9", 20, false, 50);
    EXPECT_EQ(cjk.size(), 2u);
}

TEST_F(SdlFontsTest, EachCharacterComesFromAFontThatHasIt) {
    ASSERT_GE(fonts_.chain().size(), 2u) << "a Latin and a Chinese font are needed";
    // Mixed text renders wider than its Latin part alone, with no box for the Chinese part:
    // the same text with a character no font has draws the first font's box instead.
    auto latin = fonts_.render("Level", 30, false, {255, 255, 255, 255}, 0, ts::TextAlign::Center);
    auto mixed = fonts_.render("Level \xe5\x85\xb3", 30, false, {255, 255, 255, 255}, 0,
                               ts::TextAlign::Center);
    ASSERT_NE(latin, nullptr);
    ASSERT_NE(mixed, nullptr);
    EXPECT_GT(mixed->w, latin->w + 20);
    TTF_Font* chinese = nullptr;
    for (size_t i = 0; i < fonts_.chain().size(); ++i)
        if (TTF_Font* f = fonts_.font(i, 30, false); TTF_GlyphIsProvided32(f, 0x5173)) chinese = f;
    EXPECT_NE(chinese, nullptr);
}

TEST_F(SdlFontsTest, EmptyAndMalformedTextsAreSafe) {
    EXPECT_EQ(fonts_.render("", 20, false, {0, 0, 0, 255}, 0, ts::TextAlign::Left), nullptr);
    auto bad =
        fonts_.render("\xff\xfe ok \xe6\x89", 20, true, {0, 0, 0, 255}, 30, ts::TextAlign::Right);
    EXPECT_NE(bad, nullptr);
}

}  // namespace
