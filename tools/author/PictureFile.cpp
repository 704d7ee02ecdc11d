#include "tools/author/PictureFile.h"

#include <SDL_image.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>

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

std::optional<RgbRaster> PictureFile::load(const std::string& path, std::string& error) {
    SurfacePtr raw(IMG_Load(path.c_str()));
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
            for (int k = 0; k < 3; ++k)
                r.rgb[(static_cast<size_t>(y) * r.width + x) * 3 + k] =
                    static_cast<unsigned char>((row[x * 4 + k] * a + 255 * (255 - a) + 127) / 255);
        }
    }
    return r;
}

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
    double scale =
        std::min(static_cast<double>(width) / p.width, static_cast<double>(height) / p.height);
    double w = p.width * scale, h = p.height * scale;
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
