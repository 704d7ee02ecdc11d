/*
 * Draws panels, bars, cards and full-screen backgrounds, stacking each picture from back to front
 * on the canvas it is given. Raised shapes go through drawCandy, which takes a path callback, a
 * top and bottom y, colours and a style; finer lines and wells are then added with plain cairo
 * calls. Both full-screen pictures start from warmBackdrop with their own fixed seed, and splash
 * lays a glow, the title and twinkles over it.
 */
#include <cmath>
#include <numbers>

#include "tools/artgen/Random.h"
#include "tools/artgen/Sprites.h"

namespace ts::artgen::sprites {

namespace {

// Shared by panel and levelCard, so both kinds of card keep the same colours.
constexpr Candy kCreamCard{palette::kCream, palette::kCreamDeep, hex(0xe9c79a)};

// Four-pointed twinkle used around the logo.
void twinkle(cairo_t* cr, double cx, double cy, double r) {
    // Only builds the path; the caller fills it. Both control points of each side sit at the same
    // spot 0.12 r from the centre on each axis (2.4 for r = 20), which pulls the sides inwards and
    // leaves thin points.
    cairo_new_sub_path(cr);
    cairo_move_to(cr, cx, cy - r);
    cairo_curve_to(cr, cx + r * 0.12, cy - r * 0.12, cx + r * 0.12, cy - r * 0.12, cx + r, cy);
    cairo_curve_to(cr, cx + r * 0.12, cy + r * 0.12, cx + r * 0.12, cy + r * 0.12, cx, cy + r);
    cairo_curve_to(cr, cx - r * 0.12, cy + r * 0.12, cx - r * 0.12, cy + r * 0.12, cx - r, cy);
    cairo_curve_to(cr, cx - r * 0.12, cy - r * 0.12, cx - r * 0.12, cy - r * 0.12, cx, cy - r);
    cairo_close_path(cr);
}

void warmBackdrop(Canvas& c, uint64_t seed) {
    cairo_t* cr = c.cr();
    const double w = c.width(), h = c.height();
    // Built by hand because setVerticalGradient has just two stops; the middle one falls at y =
    // 864 on a canvas 1920 high.
    cairo_pattern_t* g = cairo_pattern_create_linear(0, 0, 0, h);
    cairo_pattern_add_color_stop_rgb(g, 0.0, 1.0, 0.80, 0.62);
    cairo_pattern_add_color_stop_rgb(g, 0.45, 1.0, 0.90, 0.78);
    cairo_pattern_add_color_stop_rgb(g, 1.0, 1.0, 0.955, 0.88);
    cairo_set_source(cr, g);
    cairo_pattern_destroy(g);
    cairo_paint(cr);

    // One generator serves the light spots and then the pattern, so adding or removing a draw in
    // the first loop changes the tilt and shift of every frame and ring after it.
    Random rng(seed);
    // Big soft light spots, like sunlight through leaves.
    Canvas bokeh(c.width(), c.height());
    for (int i = 0; i < 9; ++i) {
        const double x = rng.uniform(0, w), y = rng.uniform(0, h), r = rng.uniform(90, 220);
        circlePath(bokeh.cr(), x, y, r);
        setSource(bokeh.cr(), withAlpha(palette::kWhite, rng.uniform(0.12, 0.25)));
        cairo_fill(bokeh.cr());
    }
    // The spots have a layer of their own so that they can be blurred before they are laid over
    // the gradient.
    bokeh.blur(14);
    cairo_set_source_surface(cr, bokeh.surface(), 0, 0);
    cairo_paint(cr);

    // A quiet pattern of little picture frames and rings, in staggered rows.
    constexpr double kStep = 180;
    cairo_set_line_width(cr, 6);
    int row = 0;
    // Rows are 156.6 apart, starting at y = 90, and odd rows shift by 90. Both loops run up to a
    // step past the far edge, so the shifted and jittered shapes still fill the border.
    for (double y = kStep / 2; y < h + kStep; y += kStep * 0.87, ++row) {
        const double offset = (row % 2) ? kStep / 2 : 0;
        int col = 0;
        for (double x = offset; x < w + kStep; x += kStep, ++col) {
            const double a = rng.uniform(-0.35, 0.35);
            const double jx = rng.uniform(-18, 18), jy = rng.uniform(-18, 18);
            cairo_save(cr);
            cairo_translate(cr, x + jx, y + jy);
            cairo_rotate(cr, a);
            // Rings fall on diagonals: columns 0, 3, 6 in row 0, then 2, 5 in row 1.
            if ((row + col) % 3 == 0) {
                circlePath(cr, 0, 0, 26);
            } else {
                roundedRectPath(cr, -34, -26, 68, 52, 12);
            }
            // The path is not part of the saved state, so the shape stays in its rotated place
            // while the translation and rotation are undone for the next one.
            cairo_restore(cr);
            setSource(cr, withAlpha(palette::kWhite, 0.32));
            cairo_stroke(cr);
        }
    }
}

}  // namespace

void panel(Canvas& c) {
    CandyStyle style;
    style.outline = 10;
    style.rim = 2.5;
    style.depth = 10;
    style.shadowDy = 8;
    style.shadowBlur = 18;
    style.gloss = 0.25;
    // The margins depend on the style, so every style field must be set before this call.
    const CandyMargins m = candyMargins(style);
    const double w = c.width() - 2 * m.side, h = c.height() - m.top - m.bottom;
    drawCandy(
        c, [&](cairo_t* k) { roundedRectPath(k, m.side, m.top, w, h, 64); }, m.top, m.top + h,
        kCreamCard, style);
    cairo_t* cr = c.cr();
    // A fine inner border; solid, so it stays clean when the middle slices are stretched.
    roundedRectPath(cr, m.side + 22, m.top + 22, w - 44, h - 44, 44);
    cairo_set_line_width(cr, 4);
    setSource(cr, withAlpha(hex(0xe0b78a), 0.6));
    cairo_stroke(cr);
}

void ribbon(Canvas& c) {
    cairo_t* cr = c.cr();
    const double w = c.width(), h = c.height();
    CandyStyle style;
    style.outline = 5;
    style.rim = 2;
    style.depth = 0;
    style.lip = false;
    style.shadowDy = 4;
    style.shadowBlur = 6;
    const Candy tail{hex(0xf26b4f), hex(0xd64f3c), hex(0xa3362b)};
    // The tails come first so that the body covers their inner ends. On a 640 wide canvas the left
    // tail runs from x = 40 to 140 while the body starts at 80; its notch at x0 - side * 30 = 70
    // stays in view.
    for (int side : {-1, 1}) {
        const double x0 = side < 0 ? 40 : w - 40, x1 = side < 0 ? 140 : w - 140;
        const double y0 = h * 0.3, y1 = h * 0.84, ym = (y0 + y1) / 2;
        drawCandy(
            c,
            [&](cairo_t* k) {
                cairo_move_to(k, x0, y0);
                cairo_line_to(k, x1, y0);
                cairo_line_to(k, x1, y1);
                cairo_line_to(k, x0, y1);
                cairo_line_to(k, x0 - side * 30, ym);
                cairo_close_path(k);
            },
            y0, y1, tail, style);
    }
    // Affects the body alone, since both tails are already drawn.
    style.shadowDy = 6;
    const double bx = 80, by = 9, bw = w - 160, bh = h * 0.68;
    drawCandy(
        c, [&](cairo_t* k) { roundedRectPath(k, bx, by, bw, bh, 24); }, by, by + bh, candy::kOrange,
        style);
    (void)cr;
}

void dim(Canvas& c) {
    cairo_set_source_rgba(c.cr(), 0, 0, 0, 0.62);
    cairo_paint(c.cr());
}

void scrollbar(Canvas& c, bool thumb) {
    cairo_t* cr = c.cr();
    // On a 28 wide canvas the thumb is 24 wide and the track 16, each with a radius of half its
    // width for round ends. The thumb's 2.5 stroke reaches 1.25 beyond its path, within the inset
    // of 2.
    const double w = c.width(), h = c.height(), inset = thumb ? 2.0 : 6.0;
    roundedRectPath(cr, inset, inset, w - 2 * inset, h - 2 * inset, (w - 2 * inset) / 2);
    if (thumb) {
        // Warm brown with a light edge: it reads over cards and over the cream background.
        cairo_set_source_rgba(cr, 0.36, 0.23, 0.16, 0.78);
        cairo_fill_preserve(cr);
        cairo_set_source_rgba(cr, 1, 0.97, 0.9, 0.9);
        cairo_set_line_width(cr, 2.5);
        cairo_stroke(cr);
    } else {
        // Faint in the scene, by its colour's alpha.
        cairo_set_source_rgb(cr, 0.36, 0.23, 0.16);
        cairo_fill(cr);
    }
}

void headerBar(Canvas& c) {
    CandyStyle style;
    style.outline = 6;
    style.rim = 2.5;
    style.depth = 8;
    style.shadowDy = 6;
    style.shadowBlur = 10;
    style.gloss = 0.3;
    const Candy sky{hex(0x74d3f7), hex(0x2f97de), hex(0x1f6aa8)};
    // Leaves 30 pixels below the bar for its shadow. The shape starts above and beside the canvas,
    // so its top corners are cut off and just a trace of the 56 radius shows at the bottom ones.
    const double bottom = c.height() - 30;
    drawCandy(
        c, [&](cairo_t* k) { roundedRectPath(k, -40, -80, c.width() + 80, bottom + 80, 56); }, 0,
        bottom, sky, style);
    // Faint diagonal stripes give the bar some texture without fighting the counters on it.
    cairo_t* cr = c.cr();
    cairo_save(cr);
    roundedRectPath(cr, -40, -80, c.width() + 80, bottom + 80, 56);
    cairo_clip(cr);
    cairo_set_line_width(cr, 22);
    // Starting at -200 covers the left edge too, as each stripe leans 180 to the right. The ends
    // lie 10 beyond the bar's bottom and the canvas top, so the clip hides their square caps.
    for (double x = -200; x < c.width() + 200; x += 70) {
        cairo_move_to(cr, x, bottom + 10);
        cairo_line_to(cr, x + 180, -10);
    }
    setSource(cr, withAlpha(palette::kWhite, 0.06));
    cairo_stroke(cr);
    cairo_restore(cr);
}

void levelCard(Canvas& c) {
    CandyStyle style;
    style.outline = 6;
    style.rim = 2.5;
    style.depth = 7;
    style.shadowDy = 6;
    style.shadowBlur = 8;
    style.gloss = 0.3;
    const CandyMargins m = candyMargins(style);
    const double w = c.width() - 2 * m.side, h = c.height() - m.top - m.bottom;
    drawCandy(
        c, [&](cairo_t* k) { roundedRectPath(k, m.side, m.top, w, h, 30); }, m.top, m.top + h,
        kCreamCard, style);
    cairo_t* cr = c.cr();
    // The thumbnail well: 260 x 190 at (20, 20), a shade darker than the card.
    roundedRectPath(cr, 20, 20, 260, 190, 14);
    setVerticalGradient(cr, 20, 210, hex(0xeed3b2), hex(0xf6e3c9));
    cairo_fill_preserve(cr);
    cairo_set_line_width(cr, 3);
    setSource(cr, hex(0xdcb68a));
    cairo_stroke(cr);
    cairo_move_to(cr, 40, 222);
    cairo_line_to(cr, c.width() - 40, 222);
    cairo_set_line_width(cr, 2);
    setSource(cr, withAlpha(hex(0xe0b78a), 0.7));
    cairo_stroke(cr);
}

void menuBackground(Canvas& c) {
    warmBackdrop(c, 0x7417u);
}

void splash(Canvas& c) {
    warmBackdrop(c, 0x5917u);
    cairo_t* cr = c.cr();
    const double w = c.width();
    const double logoY = 700;
    // Centred on the middle of the 360 high title box, y = 880. Past radius 620 the gradient
    // continues with its transparent outer colour, so painting the whole canvas leaves the rest as
    // it was.
    setRadialGradient(cr, w / 2, logoY + 180, 620, withAlpha(palette::kWhite, 0.75),
                      withAlpha(palette::kWhite, 0.0));
    cairo_paint(cr);
    titleAt(c, Title::kEnglish, (w - 900) / 2, logoY);
    Random rng(0x3141u);
    for (int i = 0; i < 14; ++i) {
        const double a = rng.uniform(0, 2 * kPi);
        const double d = rng.uniform(480, 560);
        // The twinkles lie on a flattened ring round the title: 480 to 560 out sideways, but 0.62
        // of that, about 298 to 347, up and down.
        const double x = w / 2 + d * std::cos(a), y = logoY + 180 + d * 0.62 * std::sin(a);
        twinkle(cr, x, y, rng.uniform(10, 26));
        setSource(cr, withAlpha(palette::kWhite, rng.uniform(0.6, 0.95)));
        cairo_fill(cr);
    }
}

}  // namespace ts::artgen::sprites
