// The committed UI sprites: present, of their catalog size, drawn inside their bounds, the
// on/off toggles told apart by colour, and byte for byte what the generator draws today.
#include <cairo.h>
#include <fontconfig/fontconfig.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "tools/artgen/Canvas.h"
#include "tools/artgen/SpriteCatalog.h"

namespace ts::artgen {
// Test names and failure messages show the entry's name rather than its bytes.
void PrintTo(const SpriteEntry& entry, std::ostream* os) {
    *os << entry.name;
}
}  // namespace ts::artgen

namespace {

namespace fs = std::filesystem;
using ts::artgen::SpriteEntry;

const fs::path kUiDir = fs::path(TS_ART_CONTENT_DIR) / "resources" / "ui";

struct SurfaceDeleter {
    void operator()(cairo_surface_t* s) const { cairo_surface_destroy(s); }
};
using Surface = std::unique_ptr<cairo_surface_t, SurfaceDeleter>;

struct Pixel {
    double r, g, b, a;  // straight (not premultiplied) colour, 0..1
};

class Image {
  public:
    explicit Image(const fs::path& path)
        : surface_(cairo_image_surface_create_from_png(path.c_str())) {}

    bool ok() const { return cairo_surface_status(surface_.get()) == CAIRO_STATUS_SUCCESS; }
    int width() const { return cairo_image_surface_get_width(surface_.get()); }
    int height() const { return cairo_image_surface_get_height(surface_.get()); }

    Pixel at(int x, int y) const {
        const unsigned char* data = cairo_image_surface_get_data(surface_.get());
        const int stride = cairo_image_surface_get_stride(surface_.get());
        uint32_t v;
        std::memcpy(&v, data + y * stride + x * 4, 4);
        const double a = ((v >> 24) & 0xff) / 255.0;
        if (a == 0) return {0, 0, 0, 0};
        return {((v >> 16) & 0xff) / 255.0 / a, ((v >> 8) & 0xff) / 255.0 / a,
                (v & 0xff) / 255.0 / a, a};
    }

    double maxAlpha() const {
        double m = 0;
        for (int y = 0; y < height(); ++y) {
            for (int x = 0; x < width(); ++x) m = std::max(m, at(x, y).a);
        }
        return m;
    }

    double minAlpha() const {
        double m = 1;
        for (int y = 0; y < height(); ++y) {
            for (int x = 0; x < width(); ++x) m = std::min(m, at(x, y).a);
        }
        return m;
    }

    // Highest alpha on the outermost ring of pixels: a drawing cut off by its canvas edge
    // shows up here as a hard, opaque border.
    double borderAlpha() const {
        double m = 0;
        for (int x = 0; x < width(); ++x) {
            m = std::max({m, at(x, 0).a, at(x, height() - 1).a});
        }
        for (int y = 0; y < height(); ++y) {
            m = std::max({m, at(0, y).a, at(width() - 1, y).a});
        }
        return m;
    }

    // Mean chroma (max - min channel) over clearly visible pixels: grey art scores low.
    double meanChroma() const {
        double sum = 0, weight = 0;
        for (int y = 0; y < height(); ++y) {
            for (int x = 0; x < width(); ++x) {
                const Pixel p = at(x, y);
                if (p.a < 0.9) continue;
                sum += std::max({p.r, p.g, p.b}) - std::min({p.r, p.g, p.b});
                weight += 1;
            }
        }
        return weight > 0 ? sum / weight : 0;
    }

  private:
    Surface surface_;
};

std::vector<unsigned char> readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Sprites meant to fill their whole rectangle; every other sprite floats on what is behind.
const std::set<std::string> kFullBleed = {"menu_bg", "splash", "dim"};
// Sprites that run to their edges on purpose (a bar under the screen's top, a veil).
const std::set<std::string> kEdgeToEdge = {"header_bar", "intro_card"};

class SpriteFiles : public ::testing::TestWithParam<SpriteEntry> {};

TEST_P(SpriteFiles, FileHasCatalogSizeAndVisibleContent) {
    const SpriteEntry& entry = GetParam();
    const Image image(kUiDir / (entry.name + ".png"));
    ASSERT_TRUE(image.ok()) << entry.name << ".png is missing or not a PNG";
    EXPECT_EQ(image.width(), entry.width);
    EXPECT_EQ(image.height(), entry.height);
    EXPECT_GT(image.maxAlpha(), 0.5) << entry.name << " is blank";
}

TEST_P(SpriteFiles, DrawingStaysInsideItsCanvas) {
    const SpriteEntry& entry = GetParam();
    const Image image(kUiDir / (entry.name + ".png"));
    ASSERT_TRUE(image.ok());
    if (kFullBleed.contains(entry.name)) {
        EXPECT_GT(image.minAlpha(), 0.5) << entry.name << " must cover its whole rectangle";
    } else if (!kEdgeToEdge.contains(entry.name)) {
        EXPECT_LT(image.borderAlpha(), 0.25) << entry.name << " is cut off at its edge";
    }
}

TEST_P(SpriteFiles, CommittedFileMatchesTheGenerator) {
    const SpriteEntry& entry = GetParam();
    EXPECT_TRUE(ts::artgen::renderSprite(entry) == readFile(kUiDir / (entry.name + ".png")))
        << entry.name << ".png is stale: rebuild the ui_art target";
}

INSTANTIATE_TEST_SUITE_P(Catalog, SpriteFiles, ::testing::ValuesIn(ts::artgen::spriteCatalog()),
                         [](const auto& info) { return info.param.name; });

TEST(SpriteCatalog, HoldsTheSpritesTheScenesUse) {
    for (const char* name : {"btn_green",    "btn_blue",       "btn_grey",       "btn_red",
                             "btn_round",    "panel_large",    "panel_small",    "dim",
                             "header_bar",   "heart_red",      "heart_white",    "dot_black",
                             "dot_white",    "star",           "star_empty",     "btn_hint",
                             "icon_plus",    "btn_back",       "btn_settings",   "btn_shop",
                             "btn_share",    "btn_mail",       "btn_sound_on",   "btn_sound_off",
                             "btn_music_on", "btn_music_off",  "btn_vibrate_on", "btn_vibrate_off",
                             "btn_play",     "btn_close",      "btn_rate",       "icon_lock",
                             "btn_video",    "icon_hint_coin", "ring_marker",    "wrong_cross",
                             "spark",        "level_card",     "intro_card",     "title_en",
                             "title_zh",     "splash",         "menu_bg"}) {
        EXPECT_NE(ts::artgen::findSprite(name), nullptr) << name;
    }
}

TEST(SpriteCatalog, FolderHoldsExactlyTheCatalogAndReadme) {
    std::set<std::string> expected = {"README.md"};
    for (const SpriteEntry& s : ts::artgen::spriteCatalog()) {
        EXPECT_TRUE(expected.insert(s.name + ".png").second) << "duplicate " << s.name;
    }
    std::set<std::string> found;
    for (const auto& entry : fs::directory_iterator(kUiDir)) {
        found.insert(entry.path().filename().string());
    }
    EXPECT_EQ(found, expected);
    const auto readme = readFile(kUiDir / "README.md");
    const std::string text(readme.begin(), readme.end());
    EXPECT_EQ(text, ts::artgen::spriteReadme());
}

TEST(SpriteCatalog, OffTogglesAreGreyerThanOnToggles) {
    for (const char* what : {"sound", "music", "vibrate"}) {
        const std::string base = std::string("btn_") + what;
        const Image on(kUiDir / (base + "_on.png"));
        const Image off(kUiDir / (base + "_off.png"));
        ASSERT_TRUE(on.ok() && off.ok()) << base;
        EXPECT_LT(off.meanChroma() * 2, on.meanChroma()) << base;
    }
}

// A panel is stretched by its middle slices: across the middle columns every row must be
// one colour, or stretching would smear whatever sits there.
TEST(SpriteCatalog, PanelsStretchCleanlyAcrossTheirMiddle) {
    for (const char* name : {"panel_large", "panel_small"}) {
        const Image image(kUiDir / (std::string(name) + ".png"));
        ASSERT_TRUE(image.ok()) << name;
        constexpr int kBorder = 100;
        for (int y = 0; y < image.height(); ++y) {
            const Pixel first = image.at(kBorder, y);
            for (int x = kBorder; x < image.width() - kBorder; ++x) {
                const Pixel p = image.at(x, y);
                ASSERT_NEAR(p.a, first.a, 1.5 / 255) << name << " at " << x << "," << y;
                ASSERT_NEAR(p.r * p.a, first.r * first.a, 1.5 / 255)
                    << name << " at " << x << "," << y;
            }
        }
    }
}

TEST(SpriteCatalog, DrawingTwiceGivesTheSameBytes) {
    for (const char* name : {"btn_music_off", "title_zh", "menu_bg"}) {
        const SpriteEntry* entry = ts::artgen::findSprite(name);
        ASSERT_NE(entry, nullptr);
        EXPECT_TRUE(ts::artgen::renderSprite(*entry) == ts::artgen::renderSprite(*entry)) << name;
    }
}

// Cairo keeps the toy-text font faces (and fontconfig's patterns under them) for the life of
// the process; drop them at the end so the leak checker sees only real leaks.
class CairoStaticData : public ::testing::Environment {
  public:
    void TearDown() override {
        cairo_debug_reset_static_data();
        FcFini();
    }
};
const auto* const kCairoStaticData =
    ::testing::AddGlobalTestEnvironment(std::make_unique<CairoStaticData>().release());

// The generator writes its PNGs itself (unfiltered rows, which decode far faster); what they
// hold must be exactly what Cairo's own writer would have stored, transparency included.
TEST(SpriteCatalog, FilesHoldThePixelsCairosOwnWriterWould) {
    auto decode = [](const std::vector<unsigned char>& bytes) {
        struct Reader {
            const std::vector<unsigned char>* bytes;
            size_t at = 0;
        } reader{&bytes};
        Surface s(cairo_image_surface_create_from_png_stream(
            [](void* closure, unsigned char* data, unsigned int length) {
                auto* r = static_cast<Reader*>(closure);
                if (r->at + length > r->bytes->size()) return CAIRO_STATUS_READ_ERROR;
                std::memcpy(data, r->bytes->data() + r->at, length);
                r->at += length;
                return CAIRO_STATUS_SUCCESS;
            },
            &reader));
        return s;
    };
    for (const char* name : {"splash", "dim", "btn_green", "star", "ring_marker"}) {
        const SpriteEntry* entry = ts::artgen::findSprite(name);
        ASSERT_NE(entry, nullptr) << name;
        ts::artgen::Canvas canvas(entry->width, entry->height);
        entry->draw(canvas);
        std::vector<unsigned char> cairos;
        cairo_surface_write_to_png_stream(
            canvas.surface(),
            [](void* closure, const unsigned char* data, unsigned int length) {
                auto* out = static_cast<std::vector<unsigned char>*>(closure);
                out->insert(out->end(), data, data + length);
                return CAIRO_STATUS_SUCCESS;
            },
            &cairos);
        Surface ours = decode(canvas.pngBytes());
        Surface theirs = decode(cairos);
        ASSERT_EQ(cairo_surface_status(ours.get()), CAIRO_STATUS_SUCCESS) << name;
        ASSERT_EQ(cairo_surface_status(theirs.get()), CAIRO_STATUS_SUCCESS) << name;
        EXPECT_EQ(cairo_image_surface_get_format(ours.get()),
                  cairo_image_surface_get_format(theirs.get()))
            << name << ": opaque art is stored without alpha, and only it";
        const int stride = cairo_image_surface_get_stride(theirs.get());
        ASSERT_EQ(cairo_image_surface_get_stride(ours.get()), stride);
        EXPECT_EQ(std::memcmp(cairo_image_surface_get_data(ours.get()),
                              cairo_image_surface_get_data(theirs.get()),
                              static_cast<size_t>(stride) * entry->height),
                  0)
            << name;
    }
}

}  // namespace

namespace {

// The APK's launcher icons are committed (the Android build cannot run artgen): each density
// is what `artgen --android-icons android/app/src/main/res` draws today, at its size.
TEST(AndroidLauncherIcons, CommittedMipmapsMatchTheGenerator) {
    const fs::path res = fs::path(TS_ART_CONTENT_DIR) / ".." / "android/app/src/main/res";
    int previous = 0;
    for (const auto& icon : ts::artgen::androidLauncherIcons()) {
        SCOPED_TRACE(icon.folder);
        EXPECT_GT(icon.size, previous) << "densities from the lowest up";
        previous = icon.size;
        const auto committed = readFile(res / icon.folder / "ic_launcher.png");
        ASSERT_FALSE(committed.empty());
        EXPECT_TRUE(ts::artgen::renderAppIcon(icon.size) == committed)
            << "run: artgen --android-icons android/app/src/main/res";
    }
}

}  // namespace
