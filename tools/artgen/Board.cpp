/*
 * Paints the board's small sprites and two larger panels with cairo, each function filling a
 * canvas that its caller has already sized. Solid pieces share one path: a style is chosen,
 * margins are taken off the canvas to find the body, drawCandy renders the outline it gets as a
 * lambda, and highlights or glyphs go on top. Rings, the cross and the lock's arch are instead
 * built from strokes of the same path, widest first, so that each narrower one leaves a border of
 * the one below. Line width, cap and dash stay set on a canvas's context between steps, so the
 * order of calls matters.
 */
#include <algorithm>
#include <cmath>
#include <numbers>

#include "tools/artgen/Glyphs.h"
#include "tools/artgen/Sprites.h"

namespace ts::artgen::sprites {

namespace {

// Small standalone pieces: no lip, a thinner outline, a tight shadow.
CandyStyle badgeStyle(double size) {
    CandyStyle s;
    // Measures grow with the size but have a floor, so that tiny badges keep a visible edge: at
    // size 100 the outline is 5.5, at size 40 it would be 2.2 and is held at 3.
    s.outline = std::max(3.0, size * 0.055);
    s.rim = std::max(1.5, size * 0.022);
    s.lip = false;
    s.shadowDy = std::max(2.0, size * 0.035);
    s.shadowBlur = std::max(3.0, size * 0.055);
    s.gloss = 0.45;
    return s;
}

// A square given by its centre and its full side length, not half of it.
struct Box {
    double cx, cy, size;
};

// The largest square body that fits the canvas once the badge's margins are taken off.
Box badgeBox(const Canvas& c, const CandyStyle& style) {
    // Top and bottom margins may differ, so the body's centre need not be the canvas's. On a 100
    // by 100 canvas with margins of 8 at each side, 6 above and 12 below, the size is min(84, 82)
    // = 82 and the centre lies at y 47.
    const CandyMargins m = candyMargins(style);
    const double size = std::min(c.width() - 2 * m.side, c.height() - m.top - m.bottom);
    return {c.width() / 2.0, m.top + size / 2, size};
}

// Draws a tilted ellipse as a unit circle under a rotated, scaled matrix. Cairo keeps the path
// when the matrix is restored, so the fill still has the ellipse's shape. Neither radius may be
// zero, since such a matrix cannot be inverted and puts the context into an error state.
void glint(cairo_t* cr, double x, double y, double rx, double ry, double alpha) {
    cairo_save(cr);
    cairo_translate(cr, x, y);
    cairo_rotate(cr, -0.6);
    cairo_scale(cr, rx, ry);
    circlePath(cr, 0, 0, 1);
    cairo_restore(cr);
    setSource(cr, withAlpha(palette::kWhite, alpha));
    cairo_fill(cr);
}

// Sets no colour, so it takes whatever source the context holds. The handle starts about 0.28 s
// from the lens centre, inside the ring's outer edge at 0.31 s, so no gap opens between them.
void badgeMagnifier(cairo_t* cr, double cx, double cy, double s) {
    cairo_set_line_width(cr, 0.12 * s);
    circlePath(cr, cx - 0.08 * s, cy - 0.08 * s, 0.25 * s);
    cairo_stroke(cr);
    cairo_set_line_width(cr, 0.17 * s);
    cairo_move_to(cr, cx + 0.12 * s, cy + 0.12 * s);
    cairo_line_to(cr, cx + 0.33 * s, cy + 0.33 * s);
    cairo_stroke(cr);
}

}  // namespace

void heart(Canvas& c, bool full) {
    const CandyStyle style = badgeStyle(c.width());
    const Box b = badgeBox(c, style);
    // heartPath reaches 0.5 of its size above its centre and 0.46 below; centre that span.
    const double cy = b.cy + b.size * 0.02;
    // With a size of 100 centred on y 50, cy is 52 and the heart runs from 2 to 98, leaving the
    // same space above and below. The two edges passed here must follow heartPath's reach if that
    // shape changes.
    drawCandy(
        c, [&](cairo_t* cr) { heartPath(cr, b.cx, cy, b.size); }, cy - b.size / 2,
        cy + b.size * 0.46, full ? candy::kRed : candy::kSnow, style);
    glint(c.cr(), b.cx - b.size * 0.25, cy - b.size * 0.22, b.size * 0.11, b.size * 0.065,
          full ? 0.75 : 0.9);
}

void dot(Canvas& c, bool filled) {
    // Styled as if the canvas were 1.4 times as wide, which gives a small dot a heavier edge: 7.7
    // instead of 5.5 on a width of 100.
    const CandyStyle style = badgeStyle(c.width() * 1.4);
    const Box b = badgeBox(c, style);
    const double r = b.size / 2;
    drawCandy(
        c, [&](cairo_t* cr) { circlePath(cr, b.cx, b.cy, r); }, b.cy - r, b.cy + r,
        filled ? candy::kSnow : candy::kDarkDot, style);
    glint(c.cr(), b.cx - r * 0.35, b.cy - r * 0.4, r * 0.3, r * 0.18, filled ? 0.9 : 0.35);
}

void star(Canvas& c, bool earned) {
    const CandyStyle style = badgeStyle(c.width());
    const Box b = badgeBox(c, style);
    // The side points of a five-pointed star reach 0.951 of its radius, so 0.53 makes it about
    // 1.008 times the box's size across and fills the width.
    const double outer = b.size * 0.53;
    // A star is shorter than it is wide; move it down so it sits in the middle of its box.
    const double cy = b.cy + outer * 0.1;
    // The lower points reach only cos 36 degrees, about 0.81, of the radius below the centre. For
    // a size of 100 the star then runs from 47.7 above the box's centre to 48.2 below it.
    drawCandy(
        c, [&](cairo_t* cr) { starPath(cr, b.cx, cy, outer, outer * 0.52); }, cy - outer,
        cy + outer * 0.81, earned ? candy::kGoldCoin : candy::kLilac, style);
    if (earned)
        glint(c.cr(), b.cx - outer * 0.18, cy - outer * 0.35, outer * 0.14, outer * 0.08, 0.8);
}

void ringMarker(Canvas& c) {
    cairo_t* cr = c.cr();
    const double cx = c.width() / 2.0, cy = c.height() / 2.0;
    // On a canvas 200 wide the radius is 77 and the band 22. The halo's stroke of 30 then ends at
    // 92 of the 100 available, which leaves 8 for the blur.
    const double r = c.width() * 0.385;
    const double band = c.width() * 0.11;
    auto ring = [&](cairo_t* k) { circlePath(k, cx, cy, r); };
    // Dark halo first so the ring reads on bright skies and dark forests alike.
    Canvas halo(c.width(), c.height());
    ring(halo.cr());
    cairo_set_line_width(halo.cr(), band + 8);
    // White only marks the halo's coverage here; its dark tint is the colour handed to paintMask.
    setSource(halo.cr(), palette::kWhite);
    cairo_stroke(halo.cr());
    halo.blur(3);
    paintMask(c, halo, withAlpha(hex(0x0b2a14), 0.4));
    // A stroke uses up the path, so the ring is laid down again before each one. The dark stroke
    // is 7 wider than the green band and shows as a 3.5 edge on both sides.
    ring(cr);
    cairo_set_line_width(cr, band + 7);
    setSource(cr, hex(0x0f3d1f));
    cairo_stroke(cr);
    ring(cr);
    cairo_set_line_width(cr, band);
    setVerticalGradient(cr, cy - r, cy + r, hex(0x9dff6a), hex(0x22d65a));
    cairo_stroke(cr);
    // A thin light line along the top of the band gives it a rounded, glossy look.
    cairo_new_sub_path(cr);
    // Angles run clockwise on screen with 1.5 pi at the top, so this arc covers 144 degrees over
    // the crown. Its outer edge lies 0.29 of the band outside the centre line, well within the
    // band's half width.
    cairo_arc(cr, cx, cy, r + band * 0.18, 1.1 * kPi, 1.9 * kPi);
    cairo_set_line_width(cr, band * 0.22);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    setSource(cr, withAlpha(palette::kWhite, 0.7));
    cairo_stroke(cr);
}

void ringMissed(Canvas& c) {
    cairo_t* cr = c.cr();
    const double cx = c.width() / 2.0, cy = c.height() / 2.0;
    const double outer = c.width() * 0.42, inner = c.width() * 0.32;
    const double band = c.width() * 0.05;
    // Dashes on the outer ring and a solid inner one: the pair reads as "not the found ring"
    // by shape alone, whatever colours the player can tell apart.
    const double dash[] = {c.width() * 0.13, c.width() * 0.07};
    auto stroke = [&](double r, double width, Rgba colour, bool dashed) {
        circlePath(cr, cx, cy, r);
        // A dash count of 0 turns dashing off, which the inner ring needs because the outer one
        // has just switched it on.
        cairo_set_dash(cr, dashed ? dash : nullptr, dashed ? 2 : 0, 0);
        cairo_set_line_width(cr, width);
        setSource(cr, colour);
        cairo_stroke(cr);
    };
    // Both dark strokes come before both coloured ones. On canvases under 60 wide the outer ring's
    // dark edge reaches into the inner ring's band and would otherwise paint over it. Comparing
    // with == works because r is an exact copy of outer.
    for (double r : {outer, inner}) stroke(r, band + 6, hex(0x2a0a26), r == outer);
    for (double r : {outer, inner}) stroke(r, band, hex(0xff4fd8), r == outer);
    // The dash belongs to the canvas's context, so it is cleared to keep later strokes on it
    // solid.
    cairo_set_dash(cr, nullptr, 0, 0);
}

void wrongCross(Canvas& c) {
    cairo_t* cr = c.cr();
    const double cx = c.width() / 2.0, cy = c.height() / 2.0 - 2;
    const double d = c.width() * 0.27;
    auto arms = [&](cairo_t* k) {
        cairo_move_to(k, cx - d, cy - d);
        cairo_line_to(k, cx + d, cy + d);
        cairo_move_to(k, cx + d, cy - d);
        cairo_line_to(k, cx - d, cy + d);
    };
    const double w = c.width() * 0.15;
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    Canvas shadow(c.width(), c.height());
    // The shadow canvas has a context of its own, so the round cap must be set there as well for
    // its ends to match the cross.
    cairo_set_line_cap(shadow.cr(), CAIRO_LINE_CAP_ROUND);
    cairo_translate(shadow.cr(), 0, 4);
    arms(shadow.cr());
    // Three wider than the widest layer below, so the shadow shows 1.5 beyond the cross before the
    // blur spreads it.
    cairo_set_line_width(shadow.cr(), w + 18);
    setSource(shadow.cr(), palette::kWhite);
    cairo_stroke(shadow.cr());
    shadow.blur(5);
    paintMask(c, shadow, withAlpha(hex(0x3a0d12), 0.45));
    const Rgba layers[] = {hex(0x6e1420), palette::kWhite};
    // Under the final stroke of width w these leave a white border 5 wide on each side and a dark
    // edge of 2.5 outside it.
    const double widths[] = {w + 15, w + 10};
    for (int i = 0; i < 2; ++i) {
        arms(cr);
        cairo_set_line_width(cr, widths[i]);
        setSource(cr, layers[i]);
        cairo_stroke(cr);
    }
    arms(cr);
    cairo_set_line_width(cr, w);
    setVerticalGradient(cr, cy - d, cy + d, hex(0xff6b6b), hex(0xd8283a));
    cairo_stroke(cr);
}

void disc(Canvas& c) {
    cairo_t* cr = c.cr();
    // A pixel and a half inside the canvas, so that its edge is smooth all round.
    cairo_arc(cr, c.width() / 2.0, c.height() / 2.0, c.width() / 2.0 - 1.5, 0, 2 * kPi);
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_fill(cr);
}

void spark(Canvas& c) {
    cairo_t* cr = c.cr();
    const double r = c.width() / 2.0;
    // The gradient ends fully transparent at half the width, and cairo extends that last stop
    // beyond the circle, so painting the whole canvas leaves the corners clear. One value serves
    // as centre x and y, which suits a square canvas.
    cairo_pattern_t* p = cairo_pattern_create_radial(r, r, 0, r, r, r);
    cairo_pattern_add_color_stop_rgba(p, 0.0, 1, 1, 1, 1.0);
    cairo_pattern_add_color_stop_rgba(p, 0.25, 1, 1, 1, 0.85);
    cairo_pattern_add_color_stop_rgba(p, 0.6, 1, 1, 1, 0.3);
    cairo_pattern_add_color_stop_rgba(p, 1.0, 1, 1, 1, 0.0);
    cairo_set_source(cr, p);
    // The context holds its own reference to the pattern, so ours can be released before painting.
    cairo_pattern_destroy(p);
    cairo_paint(cr);
}

void lock(Canvas& c) {
    cairo_t* cr = c.cr();
    const double w = c.width(), h = c.height();
    const double cx = w / 2;
    const double bodyTop = h * 0.45;
    // Shackle: an arch in grey metal with the same white outline as everything else.
    auto shackle = [&](cairo_t* k) {
        // The legs run 4 below the body's top edge. The body is drawn later and covers their ends,
        // so the arch seems to go into it.
        cairo_move_to(k, cx - w * 0.22, bodyTop + 4);
        cairo_line_to(k, cx - w * 0.22, h * 0.33);
        cairo_arc(k, cx, h * 0.33, w * 0.22, kPi, 2 * kPi);
        cairo_line_to(k, cx + w * 0.22, bodyTop + 4);
    };
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    const Rgba strokes[] = {withAlpha(palette::kInk, 0.8), palette::kWhite, hex(0xaab2bf)};
    // On a width of 100 the strokes are 20, 16 and 8 wide, which gives 4 of white and then 2 of
    // ink on each side of the grey.
    const double widths[] = {w * 0.2, w * 0.16, w * 0.08};
    for (int i = 0; i < 3; ++i) {
        shackle(cr);
        cairo_set_line_width(cr, widths[i]);
        setSource(cr, strokes[i]);
        cairo_stroke(cr);
    }
    CandyStyle style = badgeStyle(w);
    style.lip = true;
    style.depth = 4;
    // The body ends at 0.85 of the height, so the remaining 0.15 has to hold the lip, outline and
    // shadow.
    const double bx = w * 0.14, bw = w * 0.72, bh = h * 0.4;
    drawCandy(
        c, [&](cairo_t* k) { roundedRectPath(k, bx, bodyTop, bw, bh, w * 0.13); }, bodyTop,
        bodyTop + bh, candy::kYellow, style);
    const double ky = bodyTop + bh * 0.42;
    circlePath(cr, cx, ky, w * 0.075);
    cairo_move_to(cr, cx - w * 0.04, ky);
    cairo_line_to(cr, cx - w * 0.055, ky + bh * 0.35);
    cairo_line_to(cr, cx + w * 0.055, ky + bh * 0.35);
    cairo_line_to(cr, cx + w * 0.04, ky);
    cairo_close_path(cr);
    setSource(cr, withAlpha(palette::kInk, 0.85));
    cairo_fill(cr);
}

void hintCoin(Canvas& c) {
    CandyStyle style = badgeStyle(c.width());
    style.lip = true;
    style.depth = c.width() * 0.05;
    // Margins are taken only after the lip and depth are set, so that they describe the finished
    // style. The body is then fitted as in badgeBox, with r as half the side.
    const CandyMargins m = candyMargins(style);
    const double r = std::min(c.width() - 2 * m.side, c.height() - m.top - m.bottom) / 2;
    const double cx = c.width() / 2.0, cy = m.top + r;
    drawCandy(
        c, [&](cairo_t* k) { circlePath(k, cx, cy, r); }, cy - r, cy + r, candy::kGoldCoin, style);
    cairo_t* cr = c.cr();
    circlePath(cr, cx, cy, r * 0.8);
    cairo_set_line_width(cr, r * 0.06);
    setSource(cr, withAlpha(candy::kGoldCoin.dark, 0.55));
    cairo_stroke(cr);
    drawGlyph(
        c, [&](cairo_t* k) { glyph::bulb(k, cx, cy, r * 1.25); }, candy::kGoldCoin.dark, r * 0.06);
}

void videoGlyph(Canvas& c) {
    // Sits on coloured buttons of any hue, so its shadow is a neutral dark rather than a tint.
    const double s = c.width() * 0.86;
    drawGlyph(
        c, [&](cairo_t* k) { glyph::camera(k, c.width() / 2.0, c.height() / 2.0 - 2, s); },
        withAlpha(palette::kInk, 0.9), 3);
}

void introCard(Canvas& c) {
    cairo_t* cr = c.cr();
    const double w = c.width(), h = c.height();
    // A soft white veil, clearer in the middle, so the picture shows through behind the card.
    cairo_pattern_t* veil = cairo_pattern_create_radial(w / 2, h / 2, 0, w / 2, h / 2, w * 0.62);
    // The white grows from 0.35 in the middle to 0.8 at 0.62 of the width, and points farther out
    // keep the last value.
    cairo_pattern_add_color_stop_rgba(veil, 0.0, 1, 1, 1, 0.35);
    cairo_pattern_add_color_stop_rgba(veil, 0.7, 1, 1, 1, 0.5);
    cairo_pattern_add_color_stop_rgba(veil, 1.0, 1, 1, 1, 0.8);
    roundedRectPath(cr, 0, 0, w, h, 24);
    cairo_set_source(cr, veil);
    cairo_pattern_destroy(veil);
    cairo_fill(cr);

    // The card has a fixed size in pixels, and only its position follows the canvas. Moving it
    // down by 30 balances the badge on its top edge: together they run from 192 above the middle
    // to 180 below it, lip and outline not counted.
    const double cw = 760, ch = 300, cx0 = (w - cw) / 2, cy0 = h / 2 - ch / 2 + 30;
    CandyStyle style;
    style.outline = 8;
    style.rim = 2.5;
    style.lip = true;
    style.depth = 8;
    style.shadowDy = 10;
    style.shadowBlur = 18;
    style.gloss = 0.2;
    const Candy cream{palette::kCream, palette::kCreamDeep, hex(0xe9c79a)};
    drawCandy(
        c, [&](cairo_t* k) { roundedRectPath(k, cx0, cy0, cw, ch, 56); }, cy0, cy0 + ch, cream,
        style);
    // Magnifier badge riding on the card's top edge.
    const double r = 72, bx = w / 2, by = cy0;
    // At a diameter of 144 this gives an outline of 7.92, nearly the same as the card's 8, so the
    // two edges match where they meet.
    CandyStyle badge = badgeStyle(2 * r);
    badge.lip = true;
    badge.depth = 6;
    drawCandy(
        c, [&](cairo_t* k) { circlePath(k, bx, by, r); }, by - r, by + r, candy::kBlue, badge);
    drawGlyph(
        c, [&](cairo_t* k) { badgeMagnifier(k, bx, by, 2 * r * 0.62); }, candy::kBlue.dark, 4);
}

void pictureFrame(Canvas& c) {
    // The margin leaves room for the soft shadow around the sheet. It is fixed, so a canvas of 300
    // by 200 holds a body of 280 by 180.
    const double m = 10;
    CandyStyle style;
    style.outline = 0.5;
    style.rim = 1.5;
    style.lip = false;
    style.shadowDy = 3;
    style.shadowBlur = 10;
    style.gloss = 0;
    const Candy white{palette::kWhite, hex(0xf7f1e8), hex(0xd9c7ad)};
    drawCandy(
        c, [&](cairo_t* k) { roundedRectPath(k, m, m, c.width() - 2 * m, c.height() - 2 * m, 22); },
        m, c.height() - m, white, style);
}

}  // namespace ts::artgen::sprites
