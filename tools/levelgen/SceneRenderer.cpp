#include "tools/levelgen/SceneRenderer.h"

#include <cmath>

#include "tools/levelgen/ObjectPainter.h"
#include "tools/levelgen/Rng.h"

namespace ts::levelgen {

namespace {

constexpr double kPi = 3.14159265358979323846;

void fillRgb(cairo_t* cr, const Rgb& c) {
    cairo_set_source_rgb(cr, c.r, c.g, c.b);
    cairo_fill(cr);
}

void ellipse(cairo_t* cr, double x, double y, double rx, double ry) {
    cairo_save(cr);
    cairo_translate(cr, x, y);
    cairo_scale(cr, rx, ry);
    cairo_new_sub_path(cr);
    cairo_arc(cr, 0, 0, 1, 0, 2 * kPi);
    cairo_restore(cr);
}

// A band from `top` (a gentle wave) down to the bottom of the picture.
void wavyGround(cairo_t* cr, Rng& rng, double top, double amp, int w, int h, const Rgb& c) {
    cairo_move_to(cr, 0, h);
    cairo_line_to(cr, 0, top);
    double x = 0;
    while (x < w) {
        double step = rng.range(160, 260);
        double lift2 = rng.range(-1, 1);
        double lift1 = rng.range(-1, 1);
        cairo_curve_to(cr, x + step / 3, top - amp * lift1, x + 2 * step / 3, top - amp * lift2,
                       x + step, top);
        x += step;
    }
    cairo_line_to(cr, x, h);
    cairo_close_path(cr);
    fillRgb(cr, c);
}

void hills(cairo_t* cr, Rng& rng, double base, int w, const Rgb& c, int n, double height) {
    for (int i = 0; i < n; ++i) {
        double x = (i + rng.range(0.1, 0.9)) * w / n;
        double ry = height * rng.range(0.6, 1.0);
        double rx = rng.range(180, 320);
        ellipse(cr, x, base, rx, ry);
    }
    fillRgb(cr, c);
}

void countryside(cairo_t* cr, const Scene& s, Rng& rng, int w, int h) {
    double hz = s.horizon;
    cairo_rectangle(cr, 0, 0, w, h);
    fillRgb(cr, Rgb::hex(0xaedff7));
    hills(cr, rng, hz + 30, w, Rgb::hex(0xc3e6a0), 4, 150);
    hills(cr, rng, hz + 40, w, Rgb::hex(0xa6d77f), 5, 90);
    wavyGround(cr, rng, hz, 8, w, h, Rgb::hex(0x88c964));
    double x0 = rng.range(0.3, 0.7) * w;
    cairo_move_to(cr, x0 - 150, h);
    cairo_curve_to(cr, x0 - 60, h - 160, x0 + 90, hz + 120, x0 + 10, hz + 6);
    cairo_line_to(cr, x0 + 30, hz + 6);
    cairo_curve_to(cr, x0 + 130, hz + 120, x0 + 60, h - 160, x0 + 150, h);
    cairo_close_path(cr);
    fillRgb(cr, Rgb::hex(0xeadba8));
}

void beach(cairo_t* cr, const Scene& s, Rng& rng, int w, int h) {
    double hz = s.horizon;
    cairo_rectangle(cr, 0, 0, w, h);
    fillRgb(cr, Rgb::hex(0xa3daf3));
    cairo_rectangle(cr, 0, hz - 130, w, 140);
    fillRgb(cr, Rgb::hex(0x3fa3d6));
    cairo_rectangle(cr, 0, hz - 130, w, 12);
    fillRgb(cr, Rgb::hex(0x2f8cc2));
    cairo_set_source_rgb(cr, 0.62, 0.84, 0.95);
    cairo_set_line_width(cr, 3);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    for (int i = 0; i < 14; ++i) {
        double x = rng.range(20, w - 60), y = rng.range(hz - 105, hz - 15);
        cairo_move_to(cr, x, y);
        cairo_curve_to(cr, x + 10, y - 6, x + 20, y - 6, x + 30, y);
    }
    cairo_stroke(cr);
    wavyGround(cr, rng, hz, 10, w, h, Rgb::hex(0xf4dda5));
    wavyGround(cr, rng, hz + 14, 6, w, static_cast<int>(hz) + 20, Rgb::hex(0xe9cb8d));
}

void town(cairo_t* cr, const Scene& s, Rng& rng, int w, int h) {
    double hz = s.horizon;
    cairo_rectangle(cr, 0, 0, w, h);
    fillRgb(cr, Rgb::hex(0xc4e5f7));
    for (double x = -20; x < w;) {
        double bw = rng.range(60, 130), bh = rng.range(150, 300);
        cairo_rectangle(cr, x, hz - bh, bw, bh);
        x += bw + rng.range(-10, 20);
    }
    fillRgb(cr, Rgb::hex(0xa9c8dd));
    cairo_rectangle(cr, 0, hz, w, 80);
    fillRgb(cr, Rgb::hex(0xdcd6cc));
    for (double x = 30; x < w; x += 90) cairo_rectangle(cr, x, hz, 2, 80);
    fillRgb(cr, Rgb::hex(0xc6bfb3));
    cairo_rectangle(cr, 0, hz + 80, w, 10);
    fillRgb(cr, Rgb::hex(0xa39d93));
    cairo_rectangle(cr, 0, hz + 90, w, h - hz - 90);
    fillRgb(cr, Rgb::hex(0x6e727b));
    double lane = hz + 90 + (h - hz - 90) * 0.5;
    for (double x = 10; x < w; x += 110) cairo_rectangle(cr, x, lane - 4, 60, 8);
    fillRgb(cr, Rgb::hex(0xf1f1ec));
}

void underSea(cairo_t* cr, const Scene& s, Rng& rng, int w, int h) {
    const Rgb bands[4] = {Rgb::hex(0x6ec6ec), Rgb::hex(0x51b0e0), Rgb::hex(0x3b97d0),
                          Rgb::hex(0x2f80bd)};
    for (int i = 0; i < 4; ++i) {
        cairo_rectangle(cr, 0, i * h / 4.0, w, h / 4.0 + 1);
        fillRgb(cr, bands[i]);
    }
    for (int i = 0; i < 4; ++i) {
        double x = rng.range(0, w);
        cairo_move_to(cr, x, 0);
        cairo_line_to(cr, x + 70, 0);
        cairo_line_to(cr, x - 60, h);
        cairo_line_to(cr, x - 200, h);
        cairo_close_path(cr);
    }
    cairo_set_source_rgba(cr, 1, 1, 1, 0.08);
    cairo_fill(cr);
    wavyGround(cr, rng, s.horizon, 14, w, h, Rgb::hex(0xe6cf96));
    for (int i = 0; i < 25; ++i) {
        double rx = rng.range(3, 7);
        double y = rng.range(s.horizon + 25, h - 5);
        double x = rng.range(0, w);
        ellipse(cr, x, y, rx, 3);
    }
    fillRgb(cr, Rgb::hex(0xcdb27a));
}

void kitchen(cairo_t* cr, const Scene& s, Rng&, int w, int h) {
    double hz = s.horizon;
    cairo_rectangle(cr, 0, 0, w, h);
    fillRgb(cr, Rgb::hex(0xfbe8c8));
    for (int row = 0; row < 3; ++row) {
        for (int col = 0; col * 52 < w; ++col) {
            cairo_rectangle(cr, col * 52 + 2, hz - 156 + row * 52 + 2, 48, 48);
        }
    }
    fillRgb(cr, Rgb::hex(0xe6f3ef));
    cairo_rectangle(cr, 0, hz, w, 24);
    fillRgb(cr, Rgb::hex(0xb9825a));
    cairo_rectangle(cr, 0, hz + 24, w, h - hz - 24);
    fillRgb(cr, Rgb::hex(0xf2b77f));
    for (double x = 12; x + 150 < w + 40; x += 174) {
        cairo_rectangle(cr, x, hz + 40, 160, h - hz - 56);
        cairo_set_source_rgb(cr, 0.78, 0.55, 0.36);
        cairo_set_line_width(cr, 3);
        cairo_stroke(cr);
        cairo_rectangle(cr, x + 70, hz + 60, 20, 8);
        fillRgb(cr, Rgb::hex(0x8c6245));
    }
    for (const Shelf& shelf : s.shelves) {
        cairo_rectangle(cr, shelf.x0, shelf.top, shelf.x1 - shelf.x0, 14);
        fillRgb(cr, Rgb::hex(0xb9825a));
        for (double x : {shelf.x0 + 20, shelf.x1 - 35}) {
            cairo_move_to(cr, x, shelf.top + 14);
            cairo_line_to(cr, x + 15, shelf.top + 14);
            cairo_line_to(cr, x + 15, shelf.top + 40);
            cairo_close_path(cr);
        }
        fillRgb(cr, Rgb::hex(0x9c6b48));
    }
}

void space(cairo_t* cr, const Scene& s, Rng& rng, int w, int h) {
    cairo_rectangle(cr, 0, 0, w, h);
    fillRgb(cr, Rgb::hex(0x1d2150));
    for (int i = 0; i < 3; ++i) {
        double ry = rng.range(60, 110);
        double rx = rng.range(150, 260);
        double y = rng.range(100, s.horizon - 100);
        double x = rng.range(100, w - 100);
        ellipse(cr, x, y, rx, ry);
    }
    fillRgb(cr, Rgb::hex(0x272c64));
    for (int i = 0; i < 140; ++i) {
        double r = rng.range(0.8, 2.0);
        double y = rng.range(0, s.horizon);
        double x = rng.range(0, w);
        cairo_new_sub_path(cr);
        cairo_arc(cr, x, y, r, 0, 2 * kPi);
    }
    fillRgb(cr, Rgb::hex(0xfdf6d8));
    wavyGround(cr, rng, s.horizon, 18, w, h, Rgb::hex(0xa7abc4));
    for (int i = 0; i < 8; ++i) {
        double rx = rng.range(18, 40);
        double y = rng.range(s.horizon + 30, h - 20);
        double x = rng.range(30, w - 30);
        ellipse(cr, x, y, rx, 8);
    }
    fillRgb(cr, Rgb::hex(0x9094b0));
}

void garden(cairo_t* cr, const Scene& s, Rng& rng, int w, int h) {
    double hz = s.horizon;
    cairo_rectangle(cr, 0, 0, w, h);
    fillRgb(cr, Rgb::hex(0xb6e3f6));
    hills(cr, rng, hz - 40, w, Rgb::hex(0x9fd07b), 5, 80);
    cairo_rectangle(cr, 0, hz - 80, w, 14);
    cairo_rectangle(cr, 0, hz - 40, w, 14);
    for (double x = 4; x < w; x += 46) {
        cairo_move_to(cr, x, hz);
        cairo_line_to(cr, x, hz - 110);
        cairo_line_to(cr, x + 18, hz - 126);
        cairo_line_to(cr, x + 36, hz - 110);
        cairo_line_to(cr, x + 36, hz);
        cairo_close_path(cr);
    }
    fillRgb(cr, Rgb::hex(0xf6ecdb));
    wavyGround(cr, rng, hz, 6, w, h, Rgb::hex(0x8fcf69));
    wavyGround(cr, rng, h - 70, 10, w, h, Rgb::hex(0x9e7453));
}

void winter(cairo_t* cr, const Scene& s, Rng& rng, int w, int h) {
    double hz = s.horizon;
    cairo_rectangle(cr, 0, 0, w, h);
    fillRgb(cr, Rgb::hex(0xc2dff2));
    hills(cr, rng, hz + 30, w, Rgb::hex(0xdcebf7), 4, 160);
    hills(cr, rng, hz + 40, w, Rgb::hex(0xeaf3fb), 5, 90);
    wavyGround(cr, rng, hz, 8, w, h, Rgb::hex(0xf8fbff));
    for (int i = 0; i < 7; ++i) {
        double rx = rng.range(60, 140);
        double y = rng.range(hz + 40, h - 20);
        double x = rng.range(0, w);
        ellipse(cr, x, y, rx, 10);
    }
    fillRgb(cr, Rgb::hex(0xe3edf7));
    for (int i = 0; i < 60; ++i) {
        double r = rng.range(1.5, 3);
        double y = rng.range(0, hz - 40);
        double x = rng.range(0, w);
        cairo_new_sub_path(cr);
        cairo_arc(cr, x, y, r, 0, 2 * kPi);
    }
    fillRgb(cr, Rgb::hex(0xffffff));
}

}  // namespace

Image SceneRenderer::render(const Scene& scene, int width, int height) {
    Image img(width, height);
    {
        DrawContext ctx(img);
        cairo_t* cr = ctx.get();
        Rng rng(scene.backdropSeed);
        switch (scene.theme) {
            case Theme::Countryside:
                countryside(cr, scene, rng, width, height);
                break;
            case Theme::Beach:
                beach(cr, scene, rng, width, height);
                break;
            case Theme::Town:
                town(cr, scene, rng, width, height);
                break;
            case Theme::UnderSea:
                underSea(cr, scene, rng, width, height);
                break;
            case Theme::Kitchen:
                kitchen(cr, scene, rng, width, height);
                break;
            case Theme::Space:
                space(cr, scene, rng, width, height);
                break;
            case Theme::Garden:
                garden(cr, scene, rng, width, height);
                break;
            case Theme::Winter:
                winter(cr, scene, rng, width, height);
                break;
        }
        for (const SceneObject& o : scene.objects) ObjectPainter::paint(cr, o);
    }
    return img;
}

}  // namespace ts::levelgen
