/*
 * Paints a scene in two stages: a backdrop made from the setting, the mood and a seed, then the
 * shown objects over it in list order. The backdrop hands one random generator through its layers
 * from back to front, so an added or removed roll changes what is rolled after it. Both stages
 * take their colours of air and tint from the same light, which keeps objects and surroundings in
 * tune. A region can be redrawn alone from a finished backdrop, and a full render is that same
 * step with the whole picture as its region.
 */
#include "tools/levelgen/SceneRenderer.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "tools/levelgen/Catalogue.h"
#include "tools/levelgen/ObjectPainter.h"
#include "tools/levelgen/PartPainter.h"
#include "tools/levelgen/Pen.h"
#include "tools/levelgen/Rng.h"

namespace ts::levelgen {

namespace {

void source(cairo_t* cr, const Rgb& c, double alpha = 1) {
    cairo_set_source_rgba(cr, c.r, c.g, c.b, alpha);
}

void fillRgb(cairo_t* cr, const Rgb& c, double alpha = 1) {
    source(cr, c, alpha);
    cairo_fill(cr);
}

// Adds the outline to the current path and leaves the filling to the caller, so many ellipses can
// share one fill. The new sub-path keeps a line from running over from the previous shape. The
// scale is undone before returning, but the outline keeps its place. Neither radius may be zero,
// because cairo rejects a scale of zero.
void ellipse(cairo_t* cr, double x, double y, double rx, double ry) {
    cairo_save(cr);
    cairo_translate(cr, x, y);
    cairo_scale(cr, rx, ry);
    cairo_new_sub_path(cr);
    cairo_arc(cr, 0, 0, 1, 0, 2 * kPi);
    cairo_restore(cr);
}

// A gradient in flat bands: few enough colours that the stored palette keeps each exactly.
void gradient(cairo_t* cr, double x0, double y0, double x1, double y1, const Rgb& a, const Rgb& b,
              int bands = 12) {
    // Fills the path the caller has laid out. Beyond the two end points the first and last colours
    // carry on, so the path may be larger than the span.
    cairo_pattern_t* g = cairo_pattern_create_linear(x0, y0, x1, y1);
    for (int i = 0; i < bands; ++i) {
        // The mix runs from 0 in the first band to 1 in the last; a single band would divide by
        // zero, hence the check.
        const Rgb c = a.mix(b, bands > 1 ? i / (bands - 1.0) : 0);
        // Two stops of the same colour, one at each end of the band, make it flat with a hard edge
        // to the next. With 12 bands the first covers 0 to 1/12 of the span.
        cairo_pattern_add_color_stop_rgb(g, static_cast<double>(i) / bands, c.r, c.g, c.b);
        cairo_pattern_add_color_stop_rgb(g, static_cast<double>(i + 1) / bands, c.r, c.g, c.b);
    }
    cairo_set_source(cr, g);
    cairo_fill(cr);
    cairo_pattern_destroy(g);
}

// A shade from a small set, so many stones or bricks share a few colours.
double step(Rng& rng, double lo, double hi) {
    // The roll counts thirds of the span: between 0.9 and 1.06, a roll of 2 gives about 1.007.
    return lo + (hi - lo) * rng.between(0, 3) / 3.0;
}

// The light of a scene: the colour of the air (what far things fade to) and the sky.
struct Light {
    Rgb skyTop, skyLow, haze, tint;
    // Zero by day, which lets drawObject leave the tint out.
    double tintAlpha;
};

// Underwater and orbit settings have a light of their own whatever the mood. Elsewhere, a mood
// other than 1 or 2 counts as day.
Light lightOf(const Scene& s, const SettingSpec& def) {
    if (def.space == Space::Underwater)
        return {Rgb::hex(0x4fb4e4), Rgb::hex(0x1f6fa8), Rgb::hex(0x3a90c0), Rgb::hex(0x1a5080),
                0.10};
    if (def.space == Space::Orbit)
        return {Rgb::hex(0x060a20), Rgb::hex(0x2a2050), Rgb::hex(0x303060), Rgb::hex(0x102040),
                0.08};
    switch (s.mood) {
        case 1:
            return {Rgb::hex(0x4a5a9a), Rgb::hex(0xf4b078), Rgb::hex(0xe8a888), Rgb::hex(0xff9040),
                    0.14};
        case 2:
            return {Rgb::hex(0x0a1030), Rgb::hex(0x2c3c70), Rgb::hex(0x3a4a78), Rgb::hex(0x101a48),
                    0.24};
        default:
            return {Rgb::hex(0x5a9ede), Rgb::hex(0xcfe8f8), Rgb::hex(0xd8e8f4), Rgb::hex(0xfff4e0),
                    0.0};
    }
}

// How near the eye a row lies: 0 at the horizon and above, 1 at the bottom edge. With the horizon
// at 380 and a height of 600, row 490 gives 0.5. The lower limit of 1 on the divisor covers a
// horizon at or below the bottom edge.
double groundT(const Scene& s, double y, int h) {
    return std::clamp((y - s.horizon) / std::max(1.0, h - s.horizon), 0.0, 1.0);
}

void sky(cairo_t* cr, const Scene& s, const Light& l, Rng& rng, int w, int h) {
    cairo_rectangle(cr, 0, 0, w, h);
    // The limit of 40 keeps the bands from collapsing when the horizon is very high in the
    // picture.
    gradient(cr, 0, 0, 0, std::max(40.0, s.horizon), l.skyTop, l.skyLow);
    // The sun or moon stands on the side the light comes from, in agreement with the shading in
    // drawObject.
    const double sunX = s.light > 0 ? w * 0.84 : w * 0.16;
    if (s.mood == 2) {
        for (int i = 0; i < 160; ++i) {
            // The rolls in one declaration run from left to right, so x, y and r take them in a
            // fixed order.
            double x = rng.range(0, w), y = rng.range(0, s.horizon - 20), r = rng.range(0.7, 1.8);
            ellipse(cr, x, y, r, r);
        }
        fillRgb(cr, Rgb::hex(0xf4f0d8));
        ellipse(cr, sunX, 70, 30, 30);
        fillRgb(cr, Rgb::hex(0xf6f0d0));
        ellipse(cr, sunX + 10, 64, 8, 8);
        fillRgb(cr, Rgb::hex(0xd8d0b0));
    } else if (s.mood == 1) {
        // The glow goes down before the disc. It reaches 20 pixels below the horizon, where the
        // ground painted later covers it.
        ellipse(cr, sunX, s.horizon - 50, 70, 70);
        fillRgb(cr, Rgb::hex(0xffd890), 0.35);
        ellipse(cr, sunX, s.horizon - 50, 40, 40);
        fillRgb(cr, Rgb::hex(0xffb060));
    } else {
        ellipse(cr, sunX, 64, 64, 64);
        fillRgb(cr, Rgb::hex(0xffffff), 0.3);
        ellipse(cr, sunX, 64, 36, 36);
        fillRgb(cr, Rgb::hex(0xfff2a0));
    }
    // Thin high streaks of cloud, part of the sky itself.
    for (int i = 0; i < 5; ++i) {
        // The limit of 60 keeps the range the right way round when the horizon is high, as its
        // lower end is 30.
        double x = rng.range(-100, w), y = rng.range(30, std::max(60.0, s.horizon * 0.6));
        double len = rng.range(160, 340);
        ellipse(cr, x + len / 2, y, len / 2, rng.range(4, 9));
    }
    // One fill for the five streaks, so where two overlap the half-clear colour is laid down once
    // and not twice.
    fillRgb(cr, l.skyLow.mix(Rgb::hex(0xffffff), 0.5), 0.45);
}

// Rows of shapes on the horizon, each row paler and bluer the farther it stands.
void farLayers(cairo_t* cr, const Scene& s, const SettingSpec& def, const Light& l, Rng& rng,
               int w) {
    const double hz = s.horizon;
    const Rgb base = def.groundColour;
    for (int row = 0; row < 3; ++row) {
        // The share of haze falls from 0.75 to 0.53 to 0.31, so the rows are painted from the
        // farthest to the nearest, each over the one before.
        const double fade = 0.75 - row * 0.22;
        const Rgb c = base.shade(0.8).mix(l.haze, fade);
        // Two pixels below the horizon, so the ground painted afterwards overlaps the base and no
        // gap shows.
        const double baseY = hz + 2;
        switch (def.far) {
            case Far::Hills:
            case Far::Dunes: {
                double x = -80;
                cairo_move_to(cr, -10, baseY);
                while (x < w + 100) {
                    // The height factor is 1.2, 0.9 and 0.6 for the three rows, so nearer hills
                    // tend to be lower and leave the farther ones in view. Dunes are flattened
                    // further.
                    double step = rng.range(140, 260), lift = rng.range(30, 90) * (1.2 - row * 0.3);
                    if (def.far == Far::Dunes) lift *= 0.6;
                    cairo_curve_to(cr, x + step * 0.3, baseY - lift, x + step * 0.7, baseY - lift,
                                   x + step, baseY - lift * 0.2);
                    x += step;
                }
                cairo_line_to(cr, w + 10, baseY);
                cairo_close_path(cr);
                fillRgb(cr, c);
                break;
            }
            case Far::Mountains: {
                double x = -60;
                cairo_move_to(cr, -10, baseY);
                // Filling the ridge uses up its path, so the summits are kept aside for the snow
                // caps drawn after it.
                std::vector<std::pair<double, double>> peaks;
                while (x < w + 80) {
                    double step = rng.range(90, 200), top = rng.range(80, 200) * (1.1 - row * 0.3);
                    cairo_line_to(cr, x + step / 2, baseY - top);
                    peaks.push_back({x + step / 2, baseY - top});
                    cairo_line_to(cr, x + step, baseY - top * rng.range(0.2, 0.5));
                    x += step;
                }
                cairo_line_to(cr, w + 10, baseY);
                cairo_close_path(cr);
                fillRgb(cr, c);
                // Snow lies on the farthest row alone, before the nearer rows are painted over it.
                if (row == 0) {
                    for (auto [px, py] : peaks) {
                        cairo_move_to(cr, px, py);
                        cairo_line_to(cr, px + 22, py + 26);
                        cairo_line_to(cr, px + 6, py + 20);
                        cairo_line_to(cr, px - 8, py + 30);
                        cairo_line_to(cr, px - 20, py + 24);
                        cairo_close_path(cr);
                    }
                    fillRgb(cr, Rgb::hex(0xffffff).mix(l.haze, 0.3));
                }
                break;
            }
            case Far::City: {
                for (double x = -20; x < w;) {
                    double bw = rng.range(40, 110), bh = rng.range(60, 200) * (1.1 - row * 0.25);
                    cairo_rectangle(cr, x, baseY - bh, bw, bh);
                    // The step may be up to 8 pixels short of the building's width or 14 beyond
                    // it, so some buildings overlap and others leave a gap.
                    x += bw + rng.range(-8, 14);
                }
                Rgb city = Rgb::hex(0x8a96a8).mix(l.haze, fade);
                if (s.mood == 2) city = Rgb::hex(0x1a2040).mix(l.haze, fade * 0.4);
                fillRgb(cr, city);
                if (row == 2) {
                    Rgb win = s.mood == 2 ? Rgb::hex(0xf7d860) : city.shade(1.15);
                    for (int i = 0; i < 220; ++i) {
                        double x = std::floor(rng.range(0, w) / 9) * 9;
                        double y = std::floor(rng.range(hz - 150, hz - 12) / 11) * 11;
                        cairo_rectangle(cr, x, y, 4, 5);
                    }
                    cairo_save(cr);
                    cairo_rectangle(cr, 0, hz - 200, w, 200);
                    cairo_clip(cr);
                    fillRgb(cr, win, s.mood == 2 ? 0.9 : 0.5);
                    cairo_restore(cr);
                }
                break;
            }
            case Far::Forest: {
                for (double x = -30; x < w + 30;) {
                    double r = rng.range(18, 40) * (1.1 - row * 0.2);
                    ellipse(cr, x, baseY - r * rng.range(0.6, 1.8), r, r * 1.3);
                    // The block below the crown closes the space down to the ground. A crown set
                    // 1.8 radii up ends half a radius above the base, and sky would show under it
                    // otherwise.
                    cairo_rectangle(cr, x - r, baseY - r * 1.2, 2 * r, r * 1.2 + 2);
                    x += r * rng.range(0.9, 1.5);
                }
                fillRgb(cr, Rgb::hex(0x3d7a4a).mix(l.haze, fade));
                break;
            }
            case Far::Sea:
            case Far::None:
                // Neither of these has rows of shapes, so the whole function ends here. The sea
                // itself is painted by water().
                return;
        }
    }
}

// Short strokes scattered over a band, bigger and sparser lower down (nearer the eye).
// Ground textures repeat across the picture every kTile pixels, a whole number, so their rows
// repeat exactly and the stored picture stays small; things standing on the ground hide the
// repeat.
constexpr int kTile = 131;

void strokes(cairo_t* cr, const Scene& s, Rng& rng, int w, int h, double top, int count,
             const Rgb& dark, const Rgb& light, double len, double lean) {
    // The count is meant for the full width and is cut down to one tile's share: 2400 strokes on a
    // width of 800 give 393. The division is in whole numbers, so a small count on a wide picture
    // can come to none.
    const int perTile = count * kTile / w;
    // The dark strokes go down first and the thinner light ones over them, with fresh positions
    // for each pass.
    for (int pass = 0; pass < 2; ++pass) {
        for (int i = 0; i < perTile; ++i) {
            // A power below one pushes the rolls towards 1, that is, down the picture: 0.5 becomes
            // about 0.57.
            double t = std::pow(rng.uniform(), 0.8);
            double y = top + (h - top) * t;
            double x = rng.range(0, kTile);
            // The factor grows from 0.4 at the horizon to 1.6 at the bottom, so a length of 9 runs
            // from 3.6 to 14.4 before the random share.
            double l = len * (0.4 + 1.2 * groundT(s, y, h)) * rng.range(0.6, 1.3);
            double dx = lean * l * rng.range(-1, 1);
            // The copies start one tile left of the picture, so that strokes leaning in over the
            // left edge are there as well.
            for (double off = -kTile; off < w + kTile; off += kTile) {
                cairo_move_to(cr, x + off, y);
                cairo_line_to(cr, x + off + dx, y - l);
            }
        }
        source(cr, pass == 0 ? dark : light);
        cairo_set_line_width(cr, pass == 0 ? 1.6 : 1.1);
        cairo_stroke(cr);
    }
}

void dots(cairo_t* cr, Rng& rng, double x0, double y0, double x1, double y1, int count,
          const Rgb& c, double r0, double r1) {
    // A band wider than four tiles, 524 pixels, repeats its dots as the strokes do. A narrower one
    // would show the repeat too plainly, so its dots are spread over the full width.
    const bool tiled = x1 - x0 > 4 * kTile;
    // For the repeated case this is one tile's share: 1800 dots over 800 pixels give 294.
    const int n = tiled ? static_cast<int>(count * kTile / (x1 - x0)) : count;
    for (int i = 0; i < n; ++i) {
        double x = tiled ? x0 + rng.range(0, kTile) : rng.range(x0, x1);
        double y = rng.range(y0, y1), r = rng.range(r0, r1);
        if (!tiled) {
            ellipse(cr, x, y, r * 1.4, r);
            continue;
        }
        for (double off = -kTile; off < x1 - x0 + kTile; off += kTile)
            ellipse(cr, x + off, y, r * 1.4, r);
    }
    // The dots share one path and one colour, so a single fill does for them all.
    fillRgb(cr, c);
}

// Little waves: wind ripples in sand and snow.
void ripples(cairo_t* cr, const Scene& s, Rng& rng, int w, int h, double top, int count,
             double len0, double len1, double lift) {
    // Adds the curves to the path and draws nothing. The caller must set the colour and line width
    // and stroke before it starts another shape, or the curves would become part of that shape's
    // fill.
    const int n = count * kTile / w;
    for (int i = 0; i < n; ++i) {
        double y = rng.range(top + 6, h), x = rng.range(0, kTile);
        double len = len0 + len1 * groundT(s, y, h);
        for (double off = -kTile; off < w + kTile; off += kTile) {
            cairo_move_to(cr, x + off, y);
            cairo_curve_to(cr, x + off + len / 3, y - lift, x + off + 2 * len / 3, y - lift,
                           x + off + len, y);
        }
    }
}

// Courses of stones or tiles in perspective: rows grow taller towards the eye.
void courses(cairo_t* cr, const Scene& s, Rng& rng, double top, int w, int h, const Rgb& c,
             double rowH, bool offsetRows) {
    double y = top;
    int row = 0;
    while (y < h) {
        double t = groundT(s, y, h);
        // The factor runs from 0.35 at the horizon to 1.45 at the bottom, so with a row height of
        // 26 the rows grow from about 9 to nearly 38 pixels. The row height must be above zero or
        // the loop would not end.
        double rh = rowH * (0.35 + 1.1 * t);
        // Rolled once for the row, so the stones in it are equally wide while the rows differ.
        double sw = rh * rng.range(1.6, 2.4);
        // Odd rows start half a stone to the left, which staggers the joints as in a laid
        // pavement.
        double x = offsetRows && row % 2 ? -sw / 2 : 0;
        while (x < w) {
            double shade = step(rng, 0.9, 1.06);
            // Each stone is drawn a pixel short on its sides, so what was painted beneath shows
            // through as the joints.
            cairo_rectangle(cr, x + 1, y + 1, sw - 2, rh - 2);
            fillRgb(cr, c.shade(shade));
            x += sw;
        }
        y += rh;
        ++row;
    }
}

void ground(cairo_t* cr, const Scene& s, const SettingSpec& def, const Light& l, Rng& rng, int w,
            int h, double top) {
    const Rgb g = def.groundColour;
    cairo_rectangle(cr, 0, top, w, h - top);
    // The far edge is mixed with haze so that the ground melts into the distance. Textures without
    // a case below keep this plain fill.
    gradient(cr, 0, top, 0, h, g.mix(l.haze, 0.35), g.shade(0.92), 8);
    switch (def.ground) {
        case Texture::Grass:
            // Large faint patches come first and fine marks after them, so the patches do not blot
            // out the detail.
            dots(cr, rng, 0, top + 20, w, h, 40, g.shade(0.95), 10, 30);
            strokes(cr, s, rng, w, h, top + 4, 2400, g.shade(0.6), g.mix(Rgb::hex(0xf0ffd0), 0.35),
                    9, 0.35);
            break;
        case Texture::Sand:
        case Texture::Seabed:
            dots(cr, rng, 0, top + 10, w, h, 40, g.shade(0.96), 12, 34);
            ripples(cr, s, rng, w, h, top, 800, 14, 40, 3);
            // Strokes the path that ripples() left; this has to come before the next dots, which
            // would fill it.
            source(cr, g.shade(0.72));
            cairo_set_line_width(cr, 1.5);
            cairo_stroke(cr);
            dots(cr, rng, 0, top + 4, w, h, 1800, g.shade(0.62), 0.8, 1.8);
            dots(cr, rng, 0, top + 4, w, h, 1000, g.mix(Rgb::hex(0xffffff), 0.5), 0.8, 1.6);
            break;
        case Texture::Snow:
            ripples(cr, s, rng, w, h, top, 800, 20, 60, 4);
            // As with sand, the curves from ripples() are stroked here before more dots are added.
            source(cr, Rgb::hex(0xa8b8d0));
            cairo_set_line_width(cr, 1.6);
            cairo_stroke(cr);
            dots(cr, rng, 0, top + 4, w, h, 1800, Rgb::hex(0xa8b8d0), 0.8, 1.8);
            strokes(cr, s, rng, w, h, top + 4, 900, Rgb::hex(0x98a8c4), Rgb::hex(0xffffff), 6, 0.8);
            break;
        case Texture::Dirt:
            dots(cr, rng, 0, top + 10, w, h, 50, g.shade(0.95), 8, 26);
            strokes(cr, s, rng, w, h, top + 4, 2600, g.shade(0.55).mix(Rgb::hex(0x3d6a2a), 0.4),
                    g.mix(Rgb::hex(0xd8f0a0), 0.4), 8, 0.4);
            dots(cr, rng, 0, top + 4, w, h, 900, g.shade(0.6), 0.8, 2.4);
            dots(cr, rng, 0, top + 4, w, h, 500, g.mix(Rgb::hex(0xffffff), 0.4), 0.8, 2.0);
            break;
        case Texture::Paving:
        case Texture::Tiles:
        case Texture::Rock:
            cairo_rectangle(cr, 0, top, w, h - top);
            // The darker ground becomes the joints between the stones that courses() lays over it.
            fillRgb(cr, g.shade(0.6));
            courses(cr, s, rng, top, w, h, g, 26, true);
            break;
        case Texture::Moon:
            dots(cr, rng, 0, top + 10, w, h, 60, g.shade(0.85), 10, 40);
            // Each crater is filled on its own, so later ones lie over earlier ones. The paler
            // inner ellipse sits a little right and down, which leaves the dark rim widest at the
            // upper left. The base radius grows from about 6 near the horizon to 36 at the bottom.
            for (int i = 0; i < 60; ++i) {
                double y = rng.range(top + 10, h - 10), x = rng.range(0, w);
                double r = (6 + 30 * groundT(s, y, h)) * rng.range(0.6, 1.3);
                ellipse(cr, x, y, r, r * 0.4);
                fillRgb(cr, g.shade(0.62));
                ellipse(cr, x + r * 0.12, y + r * 0.05, r * 0.8, r * 0.3);
                fillRgb(cr, g.shade(0.8));
            }
            dots(cr, rng, 0, top + 4, w, h, 1800, g.shade(0.55), 0.8, 1.8);
            dots(cr, rng, 0, top + 4, w, h, 900, g.mix(Rgb::hex(0xffffff), 0.4), 0.8, 1.6);
            break;
        default:
            break;
    }
}

// The sea or a lake, with ripples.
void water(cairo_t* cr, const Scene& s, Rng& rng, bool sea) {
    // The stretch must not be empty, as its width and height are divided by below; backdrop checks
    // this with any().
    const Water& wt = s.water;
    const Rgb deep = Rgb::hex(s.mood == 2 ? 0x1a3060 : 0x2f86c2);
    const Rgb shallow = Rgb::hex(s.mood == 2 ? 0x2a4a80 : 0x6ec0e8);
    if (sea) {
        cairo_rectangle(cr, wt.x0, wt.y0, wt.x1 - wt.x0, wt.y1 - wt.y0);
    } else {
        double cx = (wt.x0 + wt.x1) / 2, cy = (wt.y0 + wt.y1) / 2;
        // The bank is an ellipse 8 pixels wider on each side and 6 taller above and below than the
        // water laid over it, so a rim of earth stays visible.
        ellipse(cr, cx, cy, (wt.x1 - wt.x0) / 2 + 30, (wt.y1 - wt.y0) / 2 + 14);
        fillRgb(cr, Rgb::hex(0x8a7a5a));
        ellipse(cr, cx, cy, (wt.x1 - wt.x0) / 2 + 22, (wt.y1 - wt.y0) / 2 + 8);
    }
    // Fills whichever outline was laid last, the rectangle of the sea or the ellipse of the lake.
    gradient(cr, 0, wt.y0, 0, wt.y1, deep, shallow, 6);
    for (int pass = 0; pass < 2; ++pass) {
        for (int i = 0; i < 140; ++i) {
            double y = rng.range(wt.y0 + 3, wt.y1 - 3);
            double t = (y - wt.y0) / std::max(1.0, wt.y1 - wt.y0);
            double x = rng.range(wt.x0, wt.x1), len = 8 + 26 * t;
            if (!sea) {
                double cx = (wt.x0 + wt.x1) / 2, cy = (wt.y0 + wt.y1) / 2;
                double ex = (x - cx) / ((wt.x1 - wt.x0) / 2), ey = (y - cy) / ((wt.y1 - wt.y0) / 2);
                // Waves starting beyond about 0.84 of the way to the shore are dropped, as a wave
                // runs up to 34 pixels to the right and would cross the bank. The test comes after
                // the rolls, so a dropped wave uses as many as a kept one.
                if (ex * ex + ey * ey > 0.7) continue;
            }
            cairo_move_to(cr, x, y);
            cairo_curve_to(cr, x + len / 3, y - 2, x + 2 * len / 3, y - 2, x + len, y);
        }
        source(cr, pass == 0 ? deep.shade(0.7) : Rgb::hex(0xe8f6ff));
        cairo_set_line_width(cr, 1.6);
        cairo_stroke(cr);
    }
}

void wallTexture(cairo_t* cr, const SettingSpec& def, Rng& rng, double y0, double y1, int w) {
    const Rgb c = def.wallColour;
    cairo_rectangle(cr, 0, y0, w, y1 - y0);
    fillRgb(cr, c);
    switch (def.wall) {
        case Texture::Stripes:
            for (double x = 0; x < w; x += 36) cairo_rectangle(cr, x, y0, 14, y1 - y0);
            fillRgb(cr, c.shade(0.86));
            // A thin line at 25 falls in the gap between two bands, which take up 0 to 14 of each
            // 36 pixels.
            for (double x = 25; x < w; x += 36) cairo_rectangle(cr, x, y0, 2, y1 - y0);
            fillRgb(cr, c.shade(0.7));
            break;
        case Texture::Dots:
            for (double y = y0 + 14; y < y1; y += 28)
                for (double x = (static_cast<int>((y - y0) / 28) % 2) * 14 + 7; x < w; x += 28) {
                    cairo_new_sub_path(cr);
                    cairo_arc(cr, x, y, 4, 0, 2 * kPi);
                }
            fillRgb(cr, c.shade(0.72));
            break;
        case Texture::Tiles:
            for (double y = y0; y < y1; y += 34) cairo_rectangle(cr, 0, y, w, 2);
            for (double x = 0; x < w; x += 34) cairo_rectangle(cr, x, y0, 2, y1 - y0);
            fillRgb(cr, c.shade(0.68));
            for (double y = y0; y < y1; y += 34)
                for (double x = 0; x < w; x += 34)
                    if (rng.chance(0.08)) cairo_rectangle(cr, x + 2, y + 2, 32, 32);
            fillRgb(cr, c.shade(0.88));
            break;
        case Texture::Bricks:
            cairo_rectangle(cr, 0, y0, w, y1 - y0);
            // The darker wall stays visible between the bricks as mortar, since each brick is 45
            // by 19 in a cell of 48 by 22.
            fillRgb(cr, c.shade(0.66));
            for (double y = y0; y < y1; y += 22) {
                int row = static_cast<int>((y - y0) / 22);
                // Odd rows begin half a brick to the left of the edge, so the upright joints do
                // not line up.
                for (double x = row % 2 ? -24 : 0; x < w; x += 48) {
                    cairo_rectangle(cr, x + 1.5, y + 1.5, 45, 19);
                    // Bricks are filled one by one because each gets its own shade.
                    fillRgb(cr, c.shade(step(rng, 0.86, 1.04)));
                }
            }
            break;
        case Texture::Panels:
        case Texture::Boards:
            for (double x = 0; x < w; x += 58) {
                cairo_rectangle(cr, x, y0, 2, y1 - y0);
                for (int i = 0; i < 3; ++i) {
                    // The grain keeps 8 pixels clear of both seams of a board 58 wide, enough for
                    // its bend of a few pixels.
                    double gx = x + rng.range(8, 50);
                    cairo_move_to(cr, gx, y0);
                    cairo_curve_to(cr, gx + 4, y0 + (y1 - y0) * 0.3, gx - 4, y0 + (y1 - y0) * 0.6,
                                   gx + 2, y1);
                }
            }
            source(cr, c.shade(0.66));
            cairo_set_line_width(cr, 1.2);
            cairo_stroke(cr);
            // The stroke above used up the path, so the seams are laid out again to be filled
            // darker over the grain.
            for (double x = 0; x < w; x += 58) cairo_rectangle(cr, x, y0, 2, y1 - y0);
            fillRgb(cr, c.shade(0.55));
            break;
        default:
            break;
    }
}

// A floor of boards running away from the eye, or a carpet.
void floorTexture(cairo_t* cr, const Scene& s, const SettingSpec& def, Rng& rng, double top, int w,
                  int h) {
    const Rgb c = def.groundColour;
    cairo_rectangle(cr, 0, top, w, h - top);
    // Dark by the wall and lighter towards the eye; where tiles follow, this shows through as
    // their joints.
    gradient(cr, 0, top, 0, h, c.shade(0.82), c, 6);
    if (def.ground == Texture::Carpet) {
        dots(cr, rng, 0, top, w, h, 1400, c.shade(0.7), 0.8, 1.6);
        dots(cr, rng, 0, top, w, h, 900, c.mix(Rgb::hex(0xffffff), 0.35), 0.8, 1.4);
        return;
    }
    if (def.ground == Texture::Tiles) {
        courses(cr, s, rng, top, w, h, c, 30, false);
        return;
    }
    // The seams aim at a point 400 pixels above the far edge of the floor, which makes the boards
    // narrow with distance.
    const double vx = w / 2.0, vy = top - 400;
    for (int i = -30; i <= 30; ++i) {
        double xb = vx + i * 64.0;
        // The seam's offset from the middle shrinks in proportion to the distance from that point.
        // With the floor from 380 to 600, the factor is 400/620, so a seam 64 pixels out at the
        // bottom starts about 41 out at the wall.
        double xt = vx + (xb - vx) * (top - vy) / (h - vy);
        cairo_move_to(cr, xt, top);
        cairo_line_to(cr, xb, h);
    }
    source(cr, c.shade(0.6));
    cairo_set_line_width(cr, 1.6);
    cairo_stroke(cr);
    // Short marks on the boards, longer towards the eye: 20 pixels at the wall and 70 at the
    // bottom edge.
    for (int i = 0; i < 160; ++i) {
        double y = rng.range(top + 4, h), x = rng.range(0, w), len = 20 + 50 * groundT(s, y, h);
        cairo_move_to(cr, x, y);
        cairo_line_to(cr, x + len * 0.1, y + 2);
    }
    source(cr, c.shade(0.75));
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
}

void shelf(cairo_t* cr, const Shelf& sh, const Rgb& wood, int light) {
    // The shadow on the wall goes down first and is 6 pixels shorter at both ends, so it peeps out
    // below the board.
    cairo_rectangle(cr, sh.x0 + 6, sh.top + sh.depth, sh.x1 - sh.x0 - 12, 10);
    fillRgb(cr, Rgb::hex(0x000000), 0.16);
    cairo_rectangle(cr, sh.x0, sh.top - 4, sh.x1 - sh.x0, 4);
    fillRgb(cr, wood.shade(1.12));
    cairo_rectangle(cr, sh.x0, sh.top, sh.x1 - sh.x0, sh.depth);
    // The bands run from the end away from the light to the end near it, so the near end has the
    // full colour of the wood.
    gradient(cr, light > 0 ? sh.x0 : sh.x1, 0, light > 0 ? sh.x1 : sh.x0, 0, wood.shade(0.85), wood,
             4);
    cairo_rectangle(cr, sh.x0, sh.top, sh.x1 - sh.x0, 1.5);
    fillRgb(cr, wood.shade(0.6));
    // The brackets are three-cornered, 8 wide at the board and 22 deep, and hang from its lower
    // edge.
    for (double x : {sh.x0 + 18, sh.x1 - 26}) {
        cairo_move_to(cr, x, sh.top + sh.depth);
        cairo_line_to(cr, x + 8, sh.top + sh.depth);
        cairo_line_to(cr, x + 8, sh.top + sh.depth + 22);
        cairo_close_path(cr);
    }
    fillRgb(cr, wood.shade(0.7));
}

void counter(cairo_t* cr, const SettingSpec& def, Rng& rng, double top, int w, int h) {
    const Rgb wood = def.groundColour;
    // The lighter strip of the worktop lies above the given row and the cupboard fronts below it.
    cairo_rectangle(cr, 0, top - 14, w, 14);
    fillRgb(cr, wood.shade(1.12));
    cairo_rectangle(cr, 0, top, w, h - top);
    fillRgb(cr, wood.shade(0.88));
    for (double x = 0; x < w; x += 130) {
        // Door and frame are made long enough to run past the bottom of the picture, so no lower
        // edge shows.
        cairo_rectangle(cr, x + 10, top + 16, 110, h - top - 10);
        fillRgb(cr, wood.shade(0.78));
        cairo_rectangle(cr, x + 14, top + 20, 102, h - top - 18);
        fillRgb(cr, wood.shade(0.9));
        // Centred on the door: both middles lie 65 pixels into the cell of 130.
        cairo_rectangle(cr, x + 58, top + 34, 14, 4);
        fillRgb(cr, Rgb::hex(0xd9c27a));
    }
    for (int i = 0; i < 60; ++i) {
        double x = rng.range(0, w), y = rng.range(top + 22, h);
        cairo_move_to(cr, x, y);
        // Drawn into locals: the order a call's arguments are evaluated in is unspecified.
        const double len = rng.range(10, 40);
        const double drop = rng.range(-1, 1);
        cairo_line_to(cr, x + len, y + drop);
    }
    source(cr, wood.shade(0.7));
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
    cairo_rectangle(cr, 0, top, w, 2);
    fillRgb(cr, wood.shade(0.55));
}

void underwater(cairo_t* cr, const Scene& s, const SettingSpec& def, const Light& l, Rng& rng,
                int w, int h) {
    cairo_rectangle(cr, 0, 0, w, h);
    // The bands end at the horizon and the last colour carries on to the bottom, where the seabed
    // covers it.
    gradient(cr, 0, 0, 0, s.horizon, l.skyTop, l.skyLow);
    for (int i = 0; i < 5; ++i) {
        // Each beam slants to the left and widens from 60 pixels at the top to 120 at the bottom.
        // The five share one fill, so crossing beams do not add up to a brighter patch.
        double x = rng.range(0, w);
        cairo_move_to(cr, x, 0);
        cairo_line_to(cr, x + 60, 0);
        cairo_line_to(cr, x - 60, h);
        cairo_line_to(cr, x - 180, h);
        cairo_close_path(cr);
    }
    fillRgb(cr, Rgb::hex(0xffffff), 0.08);
    for (int row = 0; row < 2; ++row) {
        for (double x = -40; x < w + 40;) {
            double r = rng.range(30, 70);
            // The second row is flatter and less hazed, so it reads as nearer while the first
            // still rises behind it. The lower halves vanish under the seabed.
            ellipse(cr, x, s.horizon + 6, r * 1.5, r * (0.8 - row * 0.25));
            x += r * 1.6;
        }
        fillRgb(cr, Rgb::hex(0x3a6a7a).mix(l.haze, 0.7 - row * 0.25));
    }
    dots(cr, rng, 0, 0, w, s.horizon, 260, Rgb::hex(0xdff4ff), 1, 2.5);
    // Comes last because it must cover the beams and the feet of the mounds.
    ground(cr, s, def, l, rng, w, h, s.horizon);
}

void orbit(cairo_t* cr, const Scene& s, const SettingSpec& def, const Light& l, Rng& rng, int w,
           int h) {
    cairo_rectangle(cr, 0, 0, w, h);
    // The end points lie in opposite corners, so the bands cross the sky at a slant.
    gradient(cr, 0, 0, w, s.horizon, l.skyTop, l.skyLow);
    dots(cr, rng, 0, 0, w, s.horizon, 1200, Rgb::hex(0xf4f0ff), 0.6, 1.5);
    dots(cr, rng, 0, 0, w, s.horizon, 40, Rgb::hex(0xfff0b0), 1.2, 2.2);
    ellipse(cr, rng.range(0.2, 0.8) * w, s.horizon * 0.45, 260, 60);
    fillRgb(cr, Rgb::hex(0x8070c0), 0.12);
    // The planet in the sky takes the side opposite the light.
    const double ex = s.light > 0 ? w * 0.12 : w * 0.88;
    ellipse(cr, ex, 90, 62, 62);
    fillRgb(cr, Rgb::hex(0x3f7fd8));
    ellipse(cr, ex - 14, 80, 26, 18);
    ellipse(cr, ex + 22, 104, 18, 12);
    fillRgb(cr, Rgb::hex(0x4caf6a));
    ground(cr, s, def, l, rng, w, h, s.horizon);
}

void backdrop(cairo_t* cr, const Scene& s, int w, int h) {
    // The theme must be a valid index here; the fallback that themeName has does not apply.
    const SettingSpec& def = Catalogue::settings()[static_cast<std::size_t>(s.theme)];
    const Light l = lightOf(s, def);
    // Seeded from the scene, so the same scene at the same size gives the same backdrop each time.
    Rng rng(s.backdropSeed);
    switch (def.space) {
        case Space::Underwater:
            underwater(cr, s, def, l, rng, w, h);
            break;
        case Space::Orbit:
            orbit(cr, s, def, l, rng, w, h);
            break;
        case Space::Outdoor:
            // The order is from far to near: the ground hides the feet of the far rows, and the
            // water lies on the ground.
            sky(cr, s, l, rng, w, h);
            farLayers(cr, s, def, l, rng, w);
            ground(cr, s, def, l, rng, w, h, s.horizon);
            if (s.water.any()) water(cr, s, rng, def.far == Far::Sea);
            break;
        case Space::Room:
        case Space::Counter: {
            wallTexture(cr, def, rng, 0, s.horizon, w);
            // The window light falls across the wall from the light's side.
            cairo_rectangle(cr, 0, 0, w, s.horizon);
            // The gradient starts on the light's side and runs to the opposite wall edge.
            cairo_pattern_t* g =
                cairo_pattern_create_linear(s.light > 0 ? w : 0, 0, s.light > 0 ? 0 : w, 0);
            for (int i = 0; i < 6; ++i) {
                // Falls from 0.16 through 0.096 and 0.032 to -0.16 over the six bands. A positive
                // value is white laid on at that strength and a negative one is black, so the wall
                // goes from lit to shaded with one fill.
                const double a = 0.16 - 0.32 * i / 5.0;
                const double v = a > 0 ? 1 : 0;
                cairo_pattern_add_color_stop_rgba(g, i / 6.0, v, v, v * 0.95, std::abs(a));
                cairo_pattern_add_color_stop_rgba(g, (i + 1) / 6.0, v, v, v * 0.95, std::abs(a));
            }
            cairo_set_source(cr, g);
            cairo_fill(cr);
            cairo_pattern_destroy(g);
            // A darker strip along the top edge, laid after the light so that it stays even.
            cairo_rectangle(cr, 0, 0, w, 16);
            fillRgb(cr, def.wallColour.shade(0.7));
            if (def.space == Space::Room) {
                floorTexture(cr, s, def, rng, s.horizon, w, h);
                // The skirting board stands just above the floor line; a counter brings its own
                // edge in this place.
                cairo_rectangle(cr, 0, s.horizon - 14, w, 14);
                fillRgb(cr, Rgb::hex(0xf3efe6));
                cairo_rectangle(cr, 0, s.horizon - 1, w, 2);
                fillRgb(cr, Rgb::hex(0x8a8070));
            } else {
                counter(cr, def, rng, s.horizon, w, h);
            }
            const Rgb wood = Rgb::hex(0x9b6a43);
            for (const Shelf& sh : s.shelves)
                if (sh.depth > 0) shelf(cr, sh, wood, s.light);
            break;
        }
    }
    // Evening and night colour the ground from 4 pixels above the horizon down. Objects get the
    // same tint one by one in drawObject. The two settings with their own light are left out, as
    // mood does not change their colours.
    if (s.mood > 0 && def.space != Space::Underwater && def.space != Space::Orbit) {
        cairo_rectangle(cr, 0, s.horizon - 4, w, h - s.horizon + 4);
        fillRgb(cr, l.tint, l.tintAlpha);
    }
}

// Tells which things cast a full shadow at their base; those on water get a fainter one, and the
// rest none.
bool stands(const SceneObject& o) {
    return o.place == Place::Ground || o.place == Place::Surface;
}

// Paints `colour` over the part of `shape` that a copy of it moved by (dx, dy) leaves bare.
void crescent(cairo_t* cr, cairo_pattern_t* shape, double dx, double dy, const Rgb& colour,
              double alpha) {
    // Works in a group of its own, so the cutting out below removes colour from the crescent and
    // not from the picture already there.
    cairo_push_group(cr);
    source(cr, colour, alpha);
    cairo_mask(cr, shape);
    cairo_matrix_t m;
    // A pattern's matrix leads from the picture back to the pattern, so the shift has to be
    // negated for the copy to move by (dx, dy).
    cairo_matrix_init_translate(&m, -dx, -dy);
    cairo_pattern_set_matrix(shape, &m);
    cairo_set_operator(cr, CAIRO_OPERATOR_DEST_OUT);
    cairo_set_source_rgba(cr, 0, 0, 0, 1);
    cairo_mask(cr, shape);
    // The same shape is used again after this call, so its shift must be undone.
    cairo_matrix_init_identity(&m);
    cairo_pattern_set_matrix(shape, &m);
    cairo_pop_group_to_source(cr);
    cairo_paint(cr);
}

// Builds the object in two nested groups. The outer one holds the shadow, the string and the
// finished body; the inner one holds the body alone, so that shade, haze and tint can be masked to
// it and leave shadow and string as they are.
void drawObject(cairo_t* cr, const SceneObject& o, const Scene& s, const Light& l) {
    if (!o.shown) return;
    const Box b = boundsOf(o), body = bodyOf(o);
    // Drawn whole inside its own bounds, whatever region is being drawn, then laid down through
    // that region: the same pixels whether the whole picture or a part of it is drawn.
    cairo_save(cr);
    // Lifts the region's clip until the restore below brings it back for the final paint.
    cairo_reset_clip(cr);
    cairo_rectangle(cr, b.x0, b.y0, b.x1 - b.x0, b.y1 - b.y0);
    cairo_clip(cr);
    cairo_push_group(cr);
    if (stands(o) || o.place == Place::Water) {
        const double w = body.x1 - body.x0;
        // The shadow is pushed away from the light, to the left when it comes from the right. Its
        // lower limit of 2.5 keeps it visible under small things and still within the margin of
        // boundsOf.
        ellipse(cr, o.x - s.light * w * 0.12, o.y, w * 0.56, std::max(2.5, o.size * 0.07));
        fillRgb(cr, Rgb::hex(0x000000), o.place == Place::Water ? 0.12 : 0.26);
    }
    if (o.place == Place::Hanging) {
        cairo_move_to(cr, o.x, 0);
        // Ends 2 pixels inside the body's box, and the body is painted over it, so no gap shows
        // where they meet.
        cairo_line_to(cr, o.x, body.y0 + 2);
        source(cr, kInk);
        cairo_set_line_width(cr, 1.5);
        cairo_stroke(cr);
    }
    cairo_push_group(cr);
    if (o.shape == Shape::Legacy) {
        ObjectPainter::paint(cr, o);
    } else {
        cairo_save(cr);
        cairo_translate(cr, o.x, o.y);
        // PartPainter works in units of the object's size with the origin at the middle of the
        // base; a negative x scale mirrors it. ObjectPainter above gets the context still in
        // pixels.
        cairo_scale(cr, o.flip ? -o.size : o.size, o.size);
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        cairo_new_path(cr);
        PartPainter::paint(cr, o, Catalogue::kind(o.def));
        cairo_restore(cr);
    }
    // Kept as a pattern because it is needed several times: once as the picture itself and then as
    // the mask for the light, the haze and the tint.
    cairo_pattern_t* shape = cairo_pop_group(cr);
    cairo_set_source(cr, shape);
    cairo_paint(cr);
    // One light for the scene, from above on its side: a crisp shade on the far side and a
    // highlight on the near one, each the body less a copy of it moved towards the light.
    const double w = body.x1 - body.x0, hgt = body.y1 - body.y0;
    // With light from the right and a body 50 by 40, the copy moves 8 right and 4 up, which leaves
    // a dark edge on the left and below.
    crescent(cr, shape, s.light * w * 0.16, -hgt * 0.1, Rgb::hex(0x10102a), 0.3);
    // The copy goes the other way, 3.5 left and 2 down for the same body, so a thinner bright edge
    // stays on the right and on top.
    crescent(cr, shape, -s.light * w * 0.07, hgt * 0.05, Rgb::hex(0xfffff0), 0.24);
    // Haze comes after the light so that it softens the shades of far things as well.
    if (o.haze > 0.01) {
        source(cr, l.haze, o.haze);
        cairo_mask(cr, shape);
    }
    if (l.tintAlpha > 0) {
        source(cr, l.tint, l.tintAlpha);
        cairo_mask(cr, shape);
    }
    // The groups handed over here and below belong to this function and must be released, or each
    // drawn object would leak two pictures.
    cairo_pattern_destroy(shape);
    cairo_pattern_t* whole = cairo_pop_group(cr);
    // Brings back the region's clip, so the finished object is laid down through it.
    cairo_restore(cr);
    cairo_set_source(cr, whole);
    cairo_paint(cr);
    cairo_pattern_destroy(whole);
}

}  // namespace

// The result holds no objects, so it can be kept and passed to drawRegion again while the scene's
// setting, seed, mood, light, horizon, shelves and water stay the same.
Image SceneRenderer::renderBackdrop(const Scene& scene, int width, int height) {
    Image img(width, height);
    DrawContext ctx(img);
    backdrop(ctx.get(), scene, width, height);
    return img;
}

// The backdrop image must come from the same scene and have the target's size, because it is
// copied without any shift. Pixels outside the region are left alone. A region on whole pixels
// gives clean edges, as the clip would otherwise blend along them.
void SceneRenderer::drawRegion(Image& target, const Image& backdropImage, const Scene& scene,
                               const Box& region) {
    const SettingSpec& def = Catalogue::settings()[static_cast<std::size_t>(scene.theme)];
    const Light l = lightOf(scene, def);
    DrawContext ctx(target);
    cairo_t* cr = ctx.get();
    cairo_rectangle(cr, region.x0, region.y0, region.x1 - region.x0, region.y1 - region.y0);
    cairo_clip(cr);
    // Wipes the region first, so whatever objects the target showed there are gone before the
    // current ones are drawn.
    cairo_set_source_surface(cr, backdropImage.surface(), 0, 0);
    cairo_paint(cr);
    // List order is depth order: a later object covers an earlier one.
    for (const SceneObject& o : scene.objects) {
        if (!o.shown) continue;
        // Skips objects that cannot touch the region. The full bounds are tested, not the body,
        // since a shadow or string may reach in alone. Boxes that merely share an edge meet in an
        // area of zero and are skipped too.
        if (boundsOf(o).meet(region).area() <= 0) continue;
        drawObject(cr, o, scene, l);
    }
}

Image SceneRenderer::render(const Scene& scene, int width, int height) {
    Image back = renderBackdrop(scene, width, height);
    Image img(width, height);
    // Uses the same path as a partial redraw, so a region redrawn later matches the full picture.
    drawRegion(img, back, scene, {0, 0, static_cast<double>(width), static_cast<double>(height)});
    return img;
}

}  // namespace ts::levelgen
