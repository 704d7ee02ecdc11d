#include "tools/levelgen/SceneRenderer.h"

#include <cmath>
#include <tuple>
#include <vector>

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

// The sky of an outdoor setting: its own colour by day, a warm glow in the evening.
Rgb sky(const Scene& s, const Rgb& day) {
    return s.mood == 1 ? day.mix(Rgb::hex(0xf7b27a), 0.7) : day;
}

void paintSky(cairo_t* cr, const Scene& s, const Rgb& day, int w, int h) {
    cairo_rectangle(cr, 0, 0, w, h);
    fillRgb(cr, sky(s, day));
    if (s.mood == 1) {  // a low band of sunset light above the horizon
        cairo_rectangle(cr, 0, s.horizon - 140, w, 140);
        cairo_set_source_rgba(cr, 1, 0.85, 0.6, 0.35);
        cairo_fill(cr);
    }
}

void shelves(cairo_t* cr, const Scene& s, const Rgb& wood) {
    for (const Shelf& shelf : s.shelves) {
        cairo_rectangle(cr, shelf.x0, shelf.top, shelf.x1 - shelf.x0, 14);
        fillRgb(cr, wood);
        for (double x : {shelf.x0 + 20, shelf.x1 - 35}) {
            cairo_move_to(cr, x, shelf.top + 14);
            cairo_line_to(cr, x + 15, shelf.top + 14);
            cairo_line_to(cr, x + 15, shelf.top + 40);
            cairo_close_path(cr);
        }
        fillRgb(cr, wood.shade(0.8));
    }
}

// A room: a wall, a floor from the horizon down, and the shelves of the scene.
void room(cairo_t* cr, const Scene& s, const Rgb& wall, const Rgb& floor, const Rgb& shelfWood,
          int w, int h) {
    cairo_rectangle(cr, 0, 0, w, h);
    fillRgb(cr, wall);
    cairo_rectangle(cr, 0, s.horizon, w, h - s.horizon);
    fillRgb(cr, floor);
    cairo_rectangle(cr, 0, s.horizon - 6, w, 10);
    fillRgb(cr, floor.shade(0.75));
    shelves(cr, s, shelfWood);
}

void floorBoards(cairo_t* cr, const Scene& s, int w, int h, const Rgb& c) {
    for (double y = s.horizon + 30; y < h; y += 44) cairo_rectangle(cr, 0, y, w, 3);
    fillRgb(cr, c);
}

void nightCity(cairo_t* cr, const Scene& s, Rng& rng, int w, int h) {
    double hz = s.horizon;
    cairo_rectangle(cr, 0, 0, w, h);
    fillRgb(cr, Rgb::hex(0x1c2448));
    std::vector<std::pair<double, double>> towers;
    for (double x = -20; x < w;) {
        double bw = rng.range(70, 140);
        double bh = rng.range(170, 320);
        towers.push_back({x, bw});
        cairo_rectangle(cr, x, hz - bh, bw, bh);
        for (double wy = hz - bh + 16; wy < hz - 20; wy += 26)
            for (double wx = x + 10; wx < x + bw - 14; wx += 22)
                if (rng.chance(0.35)) cairo_rectangle(cr, wx, wy, 10, 12);
        x += bw + rng.range(-10, 16);
    }
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
    fillRgb(cr, Rgb::hex(0x2d3866));
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
    cairo_rectangle(cr, 0, hz, w, 80);
    fillRgb(cr, Rgb::hex(0x6b6f80));
    cairo_rectangle(cr, 0, hz + 80, w, h - hz - 80);
    fillRgb(cr, Rgb::hex(0x33363f));
    double lane = hz + 80 + (h - hz - 80) * 0.5;
    for (double x = 10; x < w; x += 110) cairo_rectangle(cr, x, lane - 4, 60, 8);
    fillRgb(cr, Rgb::hex(0xd8d2a0));
}

void autumnForest(cairo_t* cr, const Scene& s, Rng& rng, int w, int h) {
    double hz = s.horizon;
    paintSky(cr, s, Rgb::hex(0xf6e2bd), w, h);
    for (int i = 0; i < 9; ++i) {
        double x = (i + rng.range(0.2, 0.8)) * w / 9;
        cairo_rectangle(cr, x - 9, hz - 230, 18, 240);
    }
    fillRgb(cr, Rgb::hex(0x8a6a55));
    hills(cr, rng, hz - 200, w, Rgb::hex(0xe0a060), 6, 70);
    hills(cr, rng, hz - 170, w, Rgb::hex(0xd7844a), 7, 50);
    wavyGround(cr, rng, hz, 8, w, h, Rgb::hex(0xc98f55));
    for (int i = 0; i < 40; ++i) {
        double y = rng.range(hz + 20, h - 5);
        double x = rng.range(0, w);
        ellipse(cr, x, y, 7, 3.5);
    }
    fillRgb(cr, Rgb::hex(0xb06a35));
}

void classroom(cairo_t* cr, const Scene& s, Rng& rng, int w, int h) {
    room(cr, s, Rgb::hex(0xe4eed2), Rgb::hex(0xd8a86e), Rgb::hex(0x9b6a43), w, h);
    floorBoards(cr, s, w, h, Rgb::hex(0xc4925a));
    double bx = s.water.x0, bw = s.water.x1 - s.water.x0;
    cairo_rectangle(cr, bx - 12, 48, bw + 24, 214);
    fillRgb(cr, Rgb::hex(0x9b6a43));
    cairo_rectangle(cr, bx, 60, bw, 190);
    fillRgb(cr, Rgb::hex(0x2f5243));
    cairo_set_source_rgb(cr, 0.93, 0.95, 0.9);
    cairo_set_line_width(cr, 3);
    for (int i = 0; i < 4; ++i) {
        double y = 90 + i * 38;
        double len = rng.range(0.4, 0.85) * bw;
        cairo_move_to(cr, bx + 30, y);
        for (double x = bx + 30; x < bx + 30 + len; x += 16)
            cairo_line_to(cr, x + 8, y + ((static_cast<int>(x) / 16) % 2 ? -6 : 6));
    }
    cairo_stroke(cr);
}

void spaceStation(cairo_t* cr, const Scene& s, Rng&, int w, int h) {
    room(cr, s, Rgb::hex(0x9aa6bb), Rgb::hex(0x5d667a), Rgb::hex(0x6f7a90), w, h);
    for (double x = 0; x < w; x += 130) cairo_rectangle(cr, x, 0, 4, s.horizon);
    cairo_rectangle(cr, 0, 36, w, 4);
    fillRgb(cr, Rgb::hex(0x7d889e));
    cairo_rectangle(cr, 0, 0, w, 30);
    fillRgb(cr, Rgb::hex(0x6f7a90));
    for (double x = 40; x < w; x += 130) cairo_rectangle(cr, x, 10, 60, 10);
    fillRgb(cr, Rgb::hex(0xdff6ff));
    for (double x = 0; x < w; x += 36) cairo_rectangle(cr, x, s.horizon + 4, 3, h - s.horizon);
    fillRgb(cr, Rgb::hex(0x4e566a));
}

void winterFarm(cairo_t* cr, const Scene& s, Rng& rng, int w, int h) {
    double hz = s.horizon;
    paintSky(cr, s, Rgb::hex(0xcfdcec), w, h);
    hills(cr, rng, hz + 20, w, Rgb::hex(0xe6eef7), 4, 120);
    wavyGround(cr, rng, hz, 6, w, h, Rgb::hex(0xfafcff));
    for (double x = 10; x < w; x += 60) cairo_rectangle(cr, x, hz - 34, 8, 40);
    cairo_rectangle(cr, 0, hz - 26, w, 6);
    cairo_rectangle(cr, 0, hz - 12, w, 6);
    fillRgb(cr, Rgb::hex(0xa77b5a));
    for (int i = 0; i < 50; ++i) {
        double r = rng.range(1.5, 3);
        double y = rng.range(0, hz - 60);
        double x = rng.range(0, w);
        cairo_new_sub_path(cr);
        cairo_arc(cr, x, y, r, 0, 2 * kPi);
    }
    fillRgb(cr, Rgb::hex(0xffffff));
}

void toyShelf(cairo_t* cr, const Scene& s, Rng&, int w, int h) {
    cairo_rectangle(cr, 0, 0, w, h);
    fillRgb(cr, Rgb::hex(0xf7e1ea));
    for (double y = 20; y < s.horizon; y += 48)
        for (double x = (static_cast<int>(y) / 48 % 2) * 24 + 12; x < w; x += 48) {
            cairo_new_sub_path(cr);
            cairo_arc(cr, x, y, 5, 0, 2 * kPi);
        }
    fillRgb(cr, Rgb::hex(0xf0c9d8));
    cairo_rectangle(cr, 0, s.horizon, w, h - s.horizon);
    fillRgb(cr, Rgb::hex(0xb6d7e8));
    cairo_rectangle(cr, 0, s.horizon - 6, w, 10);
    fillRgb(cr, Rgb::hex(0x8fb4c8));
    shelves(cr, s, Rgb::hex(0xe7a35b));
}

void marketStall(cairo_t* cr, const Scene& s, Rng&, int w, int h) {
    double hz = s.horizon;
    cairo_rectangle(cr, 0, 0, w, h);
    fillRgb(cr, Rgb::hex(0xf0dcc0));
    for (double y = 160; y < hz; y += 30)
        for (double x = (static_cast<int>(y) / 30 % 2) * 30; x < w; x += 60)
            cairo_rectangle(cr, x, y, 56, 26);
    fillRgb(cr, Rgb::hex(0xe8cba6));
    const Rgb awning = s.mood == 1 ? Rgb::hex(0x3f8fd8) : Rgb::hex(0xe85d5d);
    for (int i = 0; i * 87 < w; ++i) {
        cairo_rectangle(cr, i * 87, 0, 87, 120);
        fillRgb(cr, i % 2 ? Rgb::hex(0xffffff) : awning);
        cairo_new_sub_path(cr);
        cairo_arc(cr, i * 87 + 43.5, 120, 43.5, 0, kPi);
        fillRgb(cr, i % 2 ? Rgb::hex(0xffffff) : awning);
    }
    shelves(cr, s, Rgb::hex(0x9b6a43));
    cairo_rectangle(cr, 0, hz, w, h - hz);
    fillRgb(cr, Rgb::hex(0xb9825a));
    cairo_rectangle(cr, 0, hz, w, 18);
    fillRgb(cr, Rgb::hex(0x8c6245));
    for (double x = 0; x < w; x += 64) cairo_rectangle(cr, x, hz + 18, 3, h - hz);
    fillRgb(cr, Rgb::hex(0x9c6b48));
}

void bathroom(cairo_t* cr, const Scene& s, Rng&, int w, int h) {
    double hz = s.horizon;
    cairo_rectangle(cr, 0, 0, w, h);
    fillRgb(cr, Rgb::hex(0xbfe3ea));
    for (double y = 0; y < hz; y += 50)
        for (double x = 0; x < w; x += 50) cairo_rectangle(cr, x + 2, y + 2, 46, 46);
    fillRgb(cr, Rgb::hex(0xdaf1f5));
    cairo_rectangle(cr, 0, hz, w, h - hz);
    fillRgb(cr, Rgb::hex(0xc9d5e2));
    for (double y = hz; y < h; y += 60)
        for (double x = (static_cast<int>((y - hz) / 60) % 2) * 60; x < w; x += 120)
            cairo_rectangle(cr, x, y, 60, 60);
    fillRgb(cr, Rgb::hex(0xa9b8c9));
    shelves(cr, s, Rgb::hex(0xf4f7fa));
    // The bath along the back wall, its rim the ledge for ducks and bottles.
    cairo_new_sub_path(cr);
    cairo_move_to(cr, s.water.x0, s.water.y0);
    cairo_line_to(cr, s.water.x1, s.water.y0);
    cairo_curve_to(cr, s.water.x1, s.water.y1 + 40, s.water.x1 - 60, s.water.y1 + 60,
                   s.water.x1 - 120, s.water.y1 + 60);
    cairo_line_to(cr, s.water.x0 + 120, s.water.y1 + 60);
    cairo_curve_to(cr, s.water.x0 + 60, s.water.y1 + 60, s.water.x0, s.water.y1 + 40, s.water.x0,
                   s.water.y0);
    cairo_close_path(cr);
    fillRgb(cr, Rgb::hex(0xfbfdff));
    cairo_rectangle(cr, s.water.x0 - 10, s.water.y0 - 10, s.water.x1 - s.water.x0 + 20, 14);
    fillRgb(cr, Rgb::hex(0xe3ebf2));
}

void mountainLake(cairo_t* cr, const Scene& s, Rng& rng, int w, int h) {
    double hz = s.horizon;
    paintSky(cr, s, Rgb::hex(0xb4def5), w, h);
    for (int i = 0; i < 4; ++i) {
        double x = (i + rng.range(0.2, 0.8)) * w / 4;
        double top = rng.range(90, 160);
        double half = rng.range(200, 280);
        cairo_move_to(cr, x - half, s.water.y0);
        cairo_line_to(cr, x, top);
        cairo_line_to(cr, x + half, s.water.y0);
        cairo_close_path(cr);
        fillRgb(cr, i % 2 ? Rgb::hex(0x7f8fb0) : Rgb::hex(0x6d7da0));
        cairo_move_to(cr, x - 0.3 * half * (1 - (top - 60) / 200), top + 60);
        cairo_line_to(cr, x, top);
        cairo_line_to(cr, x + 0.3 * half * (1 - (top - 60) / 200), top + 60);
        cairo_close_path(cr);
        fillRgb(cr, Rgb::hex(0xf6f9fc));
    }
    cairo_rectangle(cr, 0, s.water.y0 - 20, w, 24);
    fillRgb(cr, Rgb::hex(0x4e8f5a));
    cairo_rectangle(cr, 0, s.water.y0, w, hz - s.water.y0 + 4);
    fillRgb(cr, Rgb::hex(0x4f9fd0));
    cairo_set_source_rgb(cr, 0.7, 0.87, 0.96);
    cairo_set_line_width(cr, 3);
    for (int i = 0; i < 10; ++i) {
        double y = rng.range(s.water.y0 + 10, hz - 10);
        double x = rng.range(20, w - 60);
        cairo_move_to(cr, x, y);
        cairo_line_to(cr, x + 40, y);
    }
    cairo_stroke(cr);
    wavyGround(cr, rng, hz, 8, w, h, Rgb::hex(0x8cc46a));
}

void desert(cairo_t* cr, const Scene& s, Rng& rng, int w, int h) {
    double hz = s.horizon;
    paintSky(cr, s, Rgb::hex(0xf8e6b8), w, h);
    double px = rng.range(0.55, 0.8) * w;
    for (auto [dx, half, top] : {std::tuple{0.0, 120.0, 150.0}, {170.0, 80.0, 100.0}}) {
        cairo_move_to(cr, px + dx - half, hz + 10);
        cairo_line_to(cr, px + dx, hz + 10 - top);
        cairo_line_to(cr, px + dx + half, hz + 10);
        cairo_close_path(cr);
    }
    fillRgb(cr, Rgb::hex(0xdcb170));
    hills(cr, rng, hz + 30, w, Rgb::hex(0xf0cf8e), 4, 80);
    wavyGround(cr, rng, hz, 14, w, h, Rgb::hex(0xeac27c));
    wavyGround(cr, rng, hz + 140, 20, w, h, Rgb::hex(0xe4b86e));
}

void farmyard(cairo_t* cr, const Scene& s, Rng& rng, int w, int h) {
    double hz = s.horizon;
    paintSky(cr, s, Rgb::hex(0xaedcf5), w, h);
    hills(cr, rng, hz + 20, w, Rgb::hex(0xd7d27a), 4, 110);
    cairo_rectangle(cr, 0, hz - 30, w, 34);
    fillRgb(cr, Rgb::hex(0xb98a55));
    for (double y = hz - 26; y < hz; y += 8) cairo_rectangle(cr, 0, y, w, 3);
    fillRgb(cr, Rgb::hex(0x9c7245));
    wavyGround(cr, rng, hz, 6, w, h, Rgb::hex(0x9ccf68));
    double x0 = rng.range(0.3, 0.7) * w;
    cairo_move_to(cr, x0 - 120, h);
    cairo_line_to(cr, x0 - 10, hz + 4);
    cairo_line_to(cr, x0 + 10, hz + 4);
    cairo_line_to(cr, x0 + 120, h);
    cairo_close_path(cr);
    fillRgb(cr, Rgb::hex(0xcfa978));
}

void playground(cairo_t* cr, const Scene& s, Rng& rng, int w, int h) {
    double hz = s.horizon;
    paintSky(cr, s, Rgb::hex(0xbde6f8), w, h);
    for (int i = 0; i < 8; ++i) {
        double x = (i + rng.range(0.1, 0.9)) * w / 8;
        double r = rng.range(50, 80);
        cairo_new_sub_path(cr);
        cairo_arc(cr, x, hz - r * 0.6, r, 0, 2 * kPi);
    }
    fillRgb(cr, Rgb::hex(0x7fb866));
    wavyGround(cr, rng, hz, 5, w, h, Rgb::hex(0x96d16e));
    ellipse(cr, w * 0.5, hz + 190, 330, 90);
    fillRgb(cr, Rgb::hex(0xf0dca2));
}

void harbour(cairo_t* cr, const Scene& s, Rng& rng, int w, int h) {
    double hz = s.horizon;
    paintSky(cr, s, Rgb::hex(0xa9d8f2), w, h);
    cairo_rectangle(cr, 0, s.water.y0 - 10, w, hz - s.water.y0 + 20);
    fillRgb(cr, Rgb::hex(0x2f86bd));
    cairo_set_source_rgb(cr, 0.55, 0.78, 0.92);
    cairo_set_line_width(cr, 3);
    for (int i = 0; i < 16; ++i) {
        double y = rng.range(s.water.y0, hz - 10);
        double x = rng.range(20, w - 60);
        cairo_move_to(cr, x, y);
        cairo_curve_to(cr, x + 10, y - 6, x + 20, y - 6, x + 30, y);
    }
    cairo_stroke(cr);
    cairo_rectangle(cr, 0, hz, w, h - hz);
    fillRgb(cr, Rgb::hex(0xb98a5e));
    for (double y = hz + 28; y < h; y += 30) cairo_rectangle(cr, 0, y, w, 3);
    fillRgb(cr, Rgb::hex(0x94694a));
    for (double x = 30; x < w; x += 150) cairo_rectangle(cr, x, hz - 6, 16, 40);
    fillRgb(cr, Rgb::hex(0x6e4c36));
}

void bedroom(cairo_t* cr, const Scene& s, Rng& rng, int w, int h) {
    room(cr, s, Rgb::hex(0x37407a), Rgb::hex(0x8a6450), Rgb::hex(0xb9825a), w, h);
    floorBoards(cr, s, w, h, Rgb::hex(0x74523f));
    for (int i = 0; i < 30; ++i) {
        double y = rng.range(20, s.horizon - 40);
        double x = rng.range(0, w);
        cairo_new_sub_path(cr);
        cairo_arc(cr, x, y, 2.2, 0, 2 * kPi);
    }
    fillRgb(cr, Rgb::hex(0x6c76b8));
    // The bed along the left wall.
    const double bx = s.water.x0, bx1 = s.water.x1, top = s.water.y0;
    cairo_rectangle(cr, bx, top - 120, 26, 200);
    fillRgb(cr, Rgb::hex(0x8c5e3c));
    cairo_rectangle(cr, bx + 20, top, bx1 - bx - 20, 60);
    fillRgb(cr, Rgb::hex(0xf2ede4));
    cairo_rectangle(cr, bx + 110, top - 6, bx1 - bx - 110, 70);
    fillRgb(cr, Rgb::hex(0x5bb8a8));
    ellipse(cr, bx + 70, top - 4, 45, 22);
    fillRgb(cr, Rgb::hex(0xffffff));
    cairo_rectangle(cr, bx1 - 20, top - 40, 20, 120);
    fillRgb(cr, Rgb::hex(0x8c5e3c));
}

void bakery(cairo_t* cr, const Scene& s, Rng&, int w, int h) {
    double hz = s.horizon;
    cairo_rectangle(cr, 0, 0, w, h);
    fillRgb(cr, Rgb::hex(0xfbe5d3));
    for (double x = 0; x < w; x += 60) cairo_rectangle(cr, x, 0, 30, hz);
    fillRgb(cr, Rgb::hex(0xf7d9c4));
    shelves(cr, s, Rgb::hex(0xa8744e));
    cairo_rectangle(cr, 0, hz, w, 22);
    fillRgb(cr, Rgb::hex(0xf4f0ea));
    cairo_rectangle(cr, 0, hz + 22, w, h - hz - 22);
    fillRgb(cr, Rgb::hex(0xe58f8f));
    for (double x = 20; x < w; x += 200) {
        cairo_rectangle(cr, x, hz + 50, 170, h - hz - 70);
        cairo_set_source_rgb(cr, 0.96, 0.75, 0.75);
        cairo_set_line_width(cr, 4);
        cairo_stroke(cr);
    }
}

void pond(cairo_t* cr, const Scene& s, Rng& rng, int w, int h) {
    double hz = s.horizon;
    paintSky(cr, s, Rgb::hex(0xbfe6f5), w, h);
    hills(cr, rng, hz - 10, w, Rgb::hex(0x86bf6a), 6, 90);
    wavyGround(cr, rng, hz, 6, w, h, Rgb::hex(0x9dd374));
    const Water& wa = s.water;
    double cx = (wa.x0 + wa.x1) / 2, cy = (wa.y0 + wa.y1) / 2;
    ellipse(cr, cx, cy, (wa.x1 - wa.x0) / 2 + 90, (wa.y1 - wa.y0) / 2 + 50);
    fillRgb(cr, Rgb::hex(0x7fb2c9));
    ellipse(cr, cx, cy, (wa.x1 - wa.x0) / 2 + 80, (wa.y1 - wa.y0) / 2 + 42);
    fillRgb(cr, Rgb::hex(0x5aaed6));
}

void jungle(cairo_t* cr, const Scene& s, Rng& rng, int w, int h) {
    double hz = s.horizon;
    cairo_rectangle(cr, 0, 0, w, h);
    fillRgb(cr, Rgb::hex(0xc9ecc4));
    for (int layer = 0; layer < 2; ++layer) {
        for (int i = 0; i < 14; ++i) {
            double x = rng.range(0, w);
            double y = rng.range(0, hz - 60);
            double r = rng.range(50, 110);
            ellipse(cr, x, y, r, r * 0.6);
        }
        fillRgb(cr, layer == 0 ? Rgb::hex(0x9fd69a) : Rgb::hex(0x7cc27a));
    }
    cairo_set_source_rgb(cr, 0.3, 0.55, 0.3);
    cairo_set_line_width(cr, 5);
    for (int i = 0; i < 7; ++i) {
        double x = rng.range(0, w);
        double len = rng.range(100, 260);
        cairo_move_to(cr, x, 0);
        cairo_curve_to(cr, x - 20, len / 3, x + 20, 2 * len / 3, x, len);
    }
    cairo_stroke(cr);
    wavyGround(cr, rng, hz, 10, w, h, Rgb::hex(0x6f9b45));
    wavyGround(cr, rng, hz + 150, 12, w, h, Rgb::hex(0x638c3d));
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
            case Theme::NightCity:
                nightCity(cr, scene, rng, width, height);
                break;
            case Theme::AutumnForest:
                autumnForest(cr, scene, rng, width, height);
                break;
            case Theme::Classroom:
                classroom(cr, scene, rng, width, height);
                break;
            case Theme::SpaceStation:
                spaceStation(cr, scene, rng, width, height);
                break;
            case Theme::WinterFarm:
                winterFarm(cr, scene, rng, width, height);
                break;
            case Theme::ToyShelf:
                toyShelf(cr, scene, rng, width, height);
                break;
            case Theme::MarketStall:
                marketStall(cr, scene, rng, width, height);
                break;
            case Theme::Bathroom:
                bathroom(cr, scene, rng, width, height);
                break;
            case Theme::MountainLake:
                mountainLake(cr, scene, rng, width, height);
                break;
            case Theme::Desert:
                desert(cr, scene, rng, width, height);
                break;
            case Theme::Farmyard:
                farmyard(cr, scene, rng, width, height);
                break;
            case Theme::Playground:
                playground(cr, scene, rng, width, height);
                break;
            case Theme::Harbour:
                harbour(cr, scene, rng, width, height);
                break;
            case Theme::Bedroom:
                bedroom(cr, scene, rng, width, height);
                break;
            case Theme::Bakery:
                bakery(cr, scene, rng, width, height);
                break;
            case Theme::Pond:
                pond(cr, scene, rng, width, height);
                break;
            case Theme::Jungle:
                jungle(cr, scene, rng, width, height);
                break;
        }
        for (const SceneObject& o : scene.objects) ObjectPainter::paint(cr, o);
    }
    return img;
}

}  // namespace ts::levelgen
