/*
 * Turns a PNG or JPEG file into plain RGB pixels and draws such pixels into a picture of a wanted
 * size. load goes from cheap checks to costly ones: the kind and size of the file, then the format
 * and pixel count that readHeader finds, and only then the decoding by SDL_image, whose surface it
 * flattens onto white. borderColour and fit need only the resulting raster and touch no file. The
 * methods share no state, and the surfaces sit in unique_ptrs, so the early returns release them
 * too.
 */
#include "tools/author/PictureFile.h"

#include <SDL_image.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <system_error>

namespace ts::author {

namespace {

struct SurfaceDeleter {
    void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
using SurfacePtr = std::unique_ptr<SDL_Surface, SurfaceDeleter>;

struct CairoSurfaceDeleter {
    void operator()(cairo_surface_t* s) const { cairo_surface_destroy(s); }
};

}  // namespace

std::optional<PictureFile::Header> PictureFile::readHeader(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    // At the end of the file get() fails and this gives -1, which no real byte can be, so the code
    // below can tell a cut-off file from data.
    auto byte = [&]() -> int {
        const int c = in.get();
        return in ? c : -1;
    };
    // Most significant byte first: 00 00 07 80 builds up 0, 0, 7 and then 7 * 256 + 128 = 1920.
    // Four bytes can exceed an int, so long long keeps 0xffffffff apart from the -1 that marks the
    // end of the file.
    auto bigEndian = [&](int bytes) -> long long {
        long long v = 0;
        for (int i = 0; i < bytes; ++i) {
            const int c = byte();
            if (c < 0) return -1;
            v = (v << 8) | c;
        }
        return v;
    };
    unsigned char start[8] = {};
    if (!in.read(reinterpret_cast<char*>(start), 8)) return std::nullopt;
    static const unsigned char kPng[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    if (std::memcmp(start, kPng, 8) == 0) {
        // The first chunk is IHDR: length, type, then width and height.
        char type[4];
        if (bigEndian(4) != 13 || !in.read(type, 4) || std::memcmp(type, "IHDR", 4) != 0)
            return std::nullopt;
        const long long w = bigEndian(4), h = bigEndian(4);
        if (w <= 0 || h <= 0 || w > 0x7fffffff || h > 0x7fffffff) return std::nullopt;
        return Header{true, static_cast<int>(w), static_cast<int>(h)};
    }
    if (start[0] != 0xff || start[1] != 0xd8) return std::nullopt;
    // JPEG: segments follow one another, each a marker and a length, up to the frame header.
    in.seekg(2);
    for (;;) {
        int c = byte();
        if (c != 0xff) return std::nullopt;
        int marker = byte();
        while (marker == 0xff) marker = byte();  // fill bytes
        if (marker < 0 || marker == 0xd9 || marker == 0xda) return std::nullopt;
        if (marker == 0x01 || (marker >= 0xd0 && marker <= 0xd7)) continue;  // no length
        const long long length = bigEndian(2);
        if (length < 2) return std::nullopt;
        // The frame headers lie in 0xc0 to 0xcf, but 0xc4, 0xc8 and 0xcc in that range mark other
        // segments, whose bytes must not be taken for a size.
        const bool frame =
            marker >= 0xc0 && marker <= 0xcf && marker != 0xc4 && marker != 0xc8 && marker != 0xcc;
        if (frame) {
            byte();  // sample precision
            const long long h = bigEndian(2), w = bigEndian(2);
            if (w <= 0 || h <= 0) return std::nullopt;
            return Header{false, static_cast<int>(w), static_cast<int>(h)};
        }
        // The length counts its own two bytes, already read: a length of 16 leaves 14 to skip. A
        // skip beyond the end is caught by the next byte(), which gives -1.
        in.seekg(length - 2, std::ios::cur);
        if (!in) return std::nullopt;
    }
}

std::optional<RgbRaster> PictureFile::load(const std::string& path, std::string& error) {
    std::error_code ec;
    const auto status = std::filesystem::status(path, ec);
    if (std::filesystem::exists(status) && !std::filesystem::is_regular_file(status)) {
        error = "cannot read " + path + ": it is not a regular file";
        return std::nullopt;
    }
    if (const auto bytes = std::filesystem::file_size(path, ec); !ec && bytes > kMaxFileBytes) {
        error = "cannot read " + path + ": it is larger than the " +
                std::to_string(kMaxFileBytes >> 20) + " MB a picture may take";
        return std::nullopt;
    }
    const auto header = std::filesystem::exists(status) ? readHeader(path) : std::nullopt;
    if (std::filesystem::exists(status) && !header) {
        error = "cannot read " + path + " as a PNG or JPEG picture (it is neither)";
        return std::nullopt;
    }
    // Multiplied as long long, since the product of two int sides can overflow an int. 8000 x 6000
    // is 48,000,000 and passes; 8000 x 6500 is 52,000,000 and is refused.
    if (header && static_cast<long long>(header->width) * header->height > kMaxPixels) {
        error = "cannot read " + path + ": it is " + std::to_string(header->width) + " x " +
                std::to_string(header->height) + " pixels, more than the " +
                std::to_string(kMaxPixels / 1'000'000) + " million a picture may have";
        return std::nullopt;
    }
    SurfacePtr raw(header ? IMG_LoadTyped_RW(SDL_RWFromFile(path.c_str(), "rb"), 1,
                                             header->png ? "PNG" : "JPG")
                          : IMG_Load(path.c_str()));
    if (!raw) {
        error = "cannot read " + path + " as a PNG or JPEG picture (" + IMG_GetError() + ")";
        return std::nullopt;
    }
    SurfacePtr s(SDL_ConvertSurfaceFormat(raw.get(), SDL_PIXELFORMAT_RGBA32, 0));
    if (!s || s->w <= 0 || s->h <= 0) {
        error = "cannot convert " + path + " to RGB";
        return std::nullopt;
    }
    RgbRaster r;
    r.width = s->w;
    r.height = s->h;
    r.rgb.resize(static_cast<size_t>(r.width) * r.height * 3);
    for (int y = 0; y < r.height; ++y) {
        const auto* row = static_cast<const uint8_t*>(s->pixels) + y * s->pitch;
        for (int x = 0; x < r.width; ++x) {
            // A see-through pixel shows the white a player would see behind it.
            int a = row[x * 4 + 3];
            // Adding 127 rounds the division to the nearest value: black at alpha 128 gives (0 +
            // 32385 + 127) / 255 = 127, and an opaque pixel keeps its exact value.
            for (int k = 0; k < 3; ++k)
                r.rgb[(static_cast<size_t>(y) * r.width + x) * 3 + k] =
                    static_cast<unsigned char>((row[x * 4 + k] * a + 255 * (255 - a) + 127) / 255);
        }
    }
    return r;
}

// Each ring pixel counts once: the first loop takes the whole top and bottom rows, corners
// included, the second only the rows between. A 4 x 3 picture gives 8 + 2 = 10 pixels. The picture
// must have at least one pixel, as n divides the sums.
levelgen::Pixel PictureFile::borderColour(const RgbRaster& p) {
    long sum[3] = {0, 0, 0};
    long n = 0;
    auto add = [&](int x, int y) {
        const unsigned char* px = &p.rgb[(static_cast<size_t>(y) * p.width + x) * 3];
        for (int k = 0; k < 3; ++k) sum[k] += px[k];
        ++n;
    };
    for (int x = 0; x < p.width; ++x) {
        add(x, 0);
        if (p.height > 1) add(x, p.height - 1);
    }
    for (int y = 1; y + 1 < p.height; ++y) {
        add(0, y);
        if (p.width > 1) add(p.width - 1, y);
    }
    return {static_cast<int>((sum[0] + n / 2) / n), static_cast<int>((sum[1] + n / 2) / n),
            static_cast<int>((sum[2] + n / 2) / n)};
}

levelgen::Image PictureFile::fit(const RgbRaster& p, int width, int height, levelgen::Pixel fill) {
    std::unique_ptr<cairo_surface_t, CairoSurfaceDeleter> src(
        cairo_image_surface_create(CAIRO_FORMAT_RGB24, p.width, p.height));
    cairo_surface_flush(src.get());
    unsigned char* data = cairo_image_surface_get_data(src.get());
    int stride = cairo_image_surface_get_stride(src.get());
    for (int y = 0; y < p.height; ++y)
        for (int x = 0; x < p.width; ++x) {
            const unsigned char* px = &p.rgb[(static_cast<size_t>(y) * p.width + x) * 3];
            uint32_t v = 0xff000000u | (uint32_t{px[0]} << 16) | (uint32_t{px[1]} << 8) | px[2];
            std::memcpy(data + static_cast<ptrdiff_t>(y) * stride + x * 4, &v, 4);
        }
    cairo_surface_mark_dirty(src.get());

    levelgen::Image out(width, height);
    levelgen::DrawContext dc(out);
    cairo_t* cr = dc.get();
    cairo_set_source_rgb(cr, fill.r / 255.0, fill.g / 255.0, fill.b / 255.0);
    cairo_paint(cr);
    // The smaller ratio makes both sides fit: 4000 x 3000 into 800 x 800 gives min(0.2, 0.267) =
    // 0.2, so 800 x 600 with 100 rows of `fill` above and below.
    double scale =
        std::min(static_cast<double>(width) / p.width, static_cast<double>(height) / p.height);
    double w = p.width * scale, h = p.height * scale;
    // The translation comes before the scaling, so it is in output pixels; the rectangle filled
    // below is in source pixels.
    cairo_translate(cr, (width - w) / 2, (height - h) / 2);
    cairo_scale(cr, scale, scale);
    cairo_set_source_surface(cr, src.get(), 0, 0);
    cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_GOOD);
    // Pad, not repeat: the picture's own edge pixels, never the far side, at its border.
    cairo_pattern_set_extend(cairo_get_source(cr), CAIRO_EXTEND_PAD);
    cairo_rectangle(cr, 0, 0, p.width, p.height);
    cairo_fill(cr);
    return out;
}

}  // namespace ts::author
