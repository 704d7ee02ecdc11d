// Picture pairs for the level maker's tests: a photo-like picture painted from a seed, and
// changes painted on a copy of it, saved as PNG or as JPEG.
#pragma once

#include <SDL_image.h>
#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <numbers>
#include <random>

#include "tools/levelgen/Image.h"

namespace painted {

namespace fs = std::filesystem;
using ts::levelgen::Image;

struct Spot {
    double x, y;  // centre, as a fraction of the picture's width and height
    bool box;     // a wide bar instead of a disc
};

// Five places far apart, and a sixth.
inline const Spot kSpots[] = {{0.18, 0.22, false}, {0.78, 0.2, true},  {0.5, 0.7, false},
                              {0.2, 0.8, false},   {0.8, 0.78, false}, {0.5, 0.15, false}};

// A photo-like picture: soft gradients, many blurred blobs and fine grain, all from a seed.
inline Image paintPhoto(int w, int h) {
    Image img(w, h);
    std::mt19937 rng(12345);
    std::uniform_real_distribution<double> u(0, 1);
    {
        ts::levelgen::DrawContext dc(img);
        cairo_t* cr = dc.get();
        cairo_pattern_t* sky = cairo_pattern_create_linear(0, 0, 0, h);
        cairo_pattern_add_color_stop_rgb(sky, 0, 0.45, 0.62, 0.85);
        cairo_pattern_add_color_stop_rgb(sky, 0.55, 0.78, 0.84, 0.9);
        cairo_pattern_add_color_stop_rgb(sky, 0.56, 0.38, 0.55, 0.3);
        cairo_pattern_add_color_stop_rgb(sky, 1, 0.3, 0.42, 0.22);
        cairo_set_source(cr, sky);
        cairo_paint(cr);
        cairo_pattern_destroy(sky);
        for (int i = 0; i < 300; ++i) {
            double x = u(rng) * w, y = u(rng) * h, r = 4 + u(rng) * 30;
            cairo_pattern_t* p = cairo_pattern_create_radial(x, y, 0, x, y, r);
            cairo_pattern_add_color_stop_rgba(p, 0, u(rng), u(rng), u(rng), 0.5);
            cairo_pattern_add_color_stop_rgba(p, 1, u(rng), u(rng), u(rng), 0);
            cairo_set_source(cr, p);
            cairo_arc(cr, x, y, r, 0, 2 * std::numbers::pi);
            cairo_fill(cr);
            cairo_pattern_destroy(p);
        }
    }
    // Grain, as a camera sensor leaves it.
    cairo_surface_flush(img.surface());
    unsigned char* d = cairo_image_surface_get_data(img.surface());
    int stride = cairo_image_surface_get_stride(img.surface());
    std::uniform_int_distribution<int> grain(-10, 10);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            for (int k = 0; k < 3; ++k) {
                unsigned char& c = d[y * stride + x * 4 + k];
                c = static_cast<unsigned char>(std::clamp(c + grain(rng), 0, 255));
            }
    cairo_surface_mark_dirty(img.surface());
    return img;
}

inline Image copyOf(const Image& src) {
    Image out(src.width(), src.height());
    ts::levelgen::DrawContext dc(out);
    cairo_set_source_surface(dc.get(), src.surface(), 0, 0);
    cairo_paint(dc.get());
    return out;
}

inline void paintChange(Image& img, const Spot& s) {
    ts::levelgen::DrawContext dc(img);
    cairo_t* cr = dc.get();
    double x = s.x * img.width(), y = s.y * img.height(), k = img.width() / 1042.0;
    // Dark on the bright sky, bright on the dark ground: visible without colour vision too.
    if (s.y < 0.5)
        cairo_set_source_rgb(cr, 0.15, 0.05, 0.3);
    else
        cairo_set_source_rgb(cr, 1.0, 0.95, 0.2);
    if (s.box)
        cairo_rectangle(cr, x - 70 * k, y - 14 * k, 140 * k, 28 * k);
    else
        cairo_arc(cr, x, y, 24 * k, 0, 2 * std::numbers::pi);
    cairo_fill(cr);
}

inline void paintSpeck(Image& img) {
    ts::levelgen::DrawContext dc(img);
    cairo_set_source_rgb(dc.get(), 1, 1, 1);
    cairo_rectangle(dc.get(), img.width() * 0.62, img.height() * 0.4, 2, 1);
    cairo_fill(dc.get());
}

inline bool saveJpeg(const Image& img, const fs::path& file, int quality) {
    cairo_surface_flush(img.surface());
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(
        cairo_image_surface_get_data(img.surface()), img.width(), img.height(), 32,
        cairo_image_surface_get_stride(img.surface()), SDL_PIXELFORMAT_ARGB8888);
    if (s == nullptr) return false;
    bool ok = IMG_SaveJPG(s, file.c_str(), quality) == 0;
    SDL_FreeSurface(s);
    return ok;
}

}  // namespace painted
