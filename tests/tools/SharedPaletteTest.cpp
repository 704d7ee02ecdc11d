// Pictures are stored as indexed PNGs with one palette for the pair: what was equal between the
// two pictures stays equal, a change stays visible, and the file reads back pixel for pixel.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <set>

#include "tools/levelgen/HitArea.h"
#include "tools/levelgen/Image.h"
#include "tools/levelgen/LevelChecker.h"
#include "tools/levelgen/SharedPalette.h"

namespace ts::levelgen {
namespace {

constexpr int kPaletteW = 320, kPaletteH = 240;

// Far more than 256 colours: a smooth ramp, antialiased circles, and a flat square.
Image busyPicture(bool changed) {
    Image img(kPaletteW, kPaletteH);
    DrawContext ctx(img);
    cairo_t* cr = ctx.get();
    cairo_pattern_t* ramp = cairo_pattern_create_linear(0, 0, kPaletteW, kPaletteH);
    cairo_pattern_add_color_stop_rgb(ramp, 0, 0.9, 0.3, 0.2);
    cairo_pattern_add_color_stop_rgb(ramp, 1, 0.1, 0.5, 0.9);
    cairo_set_source(cr, ramp);
    cairo_paint(cr);
    cairo_pattern_destroy(ramp);
    for (int i = 0; i < 12; ++i) {
        cairo_arc(cr, 20 + i * 25.3, 60 + (i % 3) * 11.7, 9.5, 0, 6.2832);
        cairo_set_source_rgb(cr, (i * 37 % 255) / 255.0, 0.8, (i * 91 % 255) / 255.0);
        cairo_fill(cr);
    }
    cairo_rectangle(cr, 150, 140, 60, 60);
    if (changed)
        cairo_set_source_rgb(cr, 0.1, 0.1, 0.1);
    else
        cairo_set_source_rgb(cr, 0.95, 0.9, 0.2);
    cairo_fill(cr);
    return img;
}

std::set<std::uint32_t> coloursOf(const Image& img) {
    std::set<std::uint32_t> c;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) c.insert(img.rgb(x, y));
    return c;
}

TEST(SharedPaletteTest, KeepsEqualPixelsEqualAndTheChangeVisible) {
    Image a = busyPicture(false), b = busyPicture(true);
    ASSERT_GT(coloursOf(a).size(), SharedPalette::kMaxColours);
    const std::uint32_t flatBefore = a.rgb(180, 170), changedBefore = b.rgb(180, 170);
    SharedPalette::apply(a, b);
    std::set<std::uint32_t> all = coloursOf(a);
    for (std::uint32_t c : coloursOf(b)) all.insert(c);
    EXPECT_LE(all.size(), SharedPalette::kMaxColours);
    // Only the square differs, and it differs as much as before.
    PictureFrame f{kPaletteW, kPaletteH};
    HitArea square{static_cast<int>(f.toLayoutX(180)), static_cast<int>(f.toLayoutY(170)), 104,
                   104};
    auto findings = LevelChecker::checkPair(a, b, {square});
    std::string messages;
    for (const Finding& fd : findings) messages += fd.message + "\n";
    EXPECT_TRUE(findings.empty()) << messages;
    // The flat colours survive exactly.
    EXPECT_EQ(a.rgb(180, 170), flatBefore);
    EXPECT_EQ(b.rgb(180, 170), changedBefore);
}

TEST(SharedPaletteTest, IndexedFileReadsBackExactlyAndIsSmaller) {
    Image a = busyPicture(false), b = busyPicture(true);
    namespace fs = std::filesystem;
    fs::path dir = fs::temp_directory_path() / ("palette_" + std::to_string(::getpid()));
    fs::create_directories(dir);
    const std::string full = (dir / "full.png").string(), indexed = (dir / "indexed.png").string();
    ASSERT_TRUE(a.writePng(full));  // too many colours: stored as true colour
    SharedPalette::apply(a, b);
    ASSERT_TRUE(a.writePng(indexed));
    auto back = Image::loadPng(indexed);
    std::uintmax_t fullSize = fs::file_size(full), indexedSize = fs::file_size(indexed);
    std::ifstream in(indexed, std::ios::binary);
    char header[26] = {};
    in.read(header, sizeof header);
    fs::remove_all(dir);
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(header[25], 3) << "colour type of the IHDR chunk: 3 is indexed";
    for (int y = 0; y < kPaletteH; ++y)
        for (int x = 0; x < kPaletteW; ++x)
            ASSERT_EQ(back->rgb(x, y), a.rgb(x, y)) << x << "," << y;
    EXPECT_LT(indexedSize, fullSize);
}

}  // namespace
}  // namespace ts::levelgen
