/*
 * Paints the glossy buttons and the white glyphs on them. Each button function subtracts the
 * style's margins from the canvas, fits a body into the rest and passes its path to drawCandy,
 * which works from back to front: shadow, rim, outline, lip, body, highlights. candyMargins must
 * agree with what drawCandy paints outside the body, so change the two together.
 */
#include "tools/artgen/Candy.h"

#include <algorithm>

namespace ts::artgen {

CandyMargins candyMargins(const CandyStyle& style) {
    const double ring = style.outline + style.rim;
    const double lip = style.lip ? style.depth : 0;
    // With the default style the ring is 8.5, so side and top are 9.5 and bottom is 8.5 + 7 + (6 +
    // 8 / 2) = 25.5.
    return {ring + 1, ring + 1, ring + lip + std::max(style.shadowDy + style.shadowBlur / 2, 1.0)};
}

void drawCandy(Canvas& canvas, const PathFn& body, double bodyTop, double bodyBottom,
               const Candy& colors, const CandyStyle& style) {
    cairo_t* cr = canvas.cr();
    const double lip = style.lip ? style.depth : 0;
    auto both = [&](cairo_t* c) {
        body(c);
        if (lip > 0) {
            cairo_save(c);
            cairo_translate(c, 0, lip);
            body(c);
            cairo_restore(c);
        }
    };

    softShadow(canvas, both, 0, style.shadowDy, style.shadowBlur,
               withAlpha(mix(colors.dark, palette::kBlack, 0.5), 0.35));

    cairo_save(cr);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    both(cr);
    // A stroke is centred on its path, so the width is doubled to get the wanted amount outside;
    // the fills below hide the inner half. The wider dark stroke goes first, or it would cover the
    // white one.
    cairo_set_line_width(cr, 2 * (style.outline + style.rim));
    setSource(cr, withAlpha(mix(colors.dark, palette::kInk, 0.5), 0.8));
    cairo_stroke(cr);
    both(cr);
    cairo_set_line_width(cr, 2 * style.outline);
    setSource(cr, palette::kWhite);
    cairo_stroke(cr);

    if (lip > 0) {
        cairo_save(cr);
        cairo_translate(cr, 0, lip);
        body(cr);
        cairo_restore(cr);
        setSource(cr, colors.dark);
        cairo_fill(cr);
    }

    body(cr);
    setVerticalGradient(cr, bodyTop, bodyBottom, colors.light, colors.base);
    cairo_fill_preserve(cr);
    // The clip uses up the preserved path and confines both cairo_paint calls to the body until
    // the last cairo_restore.
    cairo_clip(cr);
    // Glossy highlight over the upper part and a faint glow along the bottom edge.
    const double h = bodyBottom - bodyTop;
    setVerticalGradient(cr, bodyTop, bodyTop + h * 0.5, withAlpha(palette::kWhite, style.gloss),
                        withAlpha(palette::kWhite, 0.0));
    cairo_paint(cr);
    setVerticalGradient(cr, bodyBottom - h * 0.25, bodyBottom, withAlpha(colors.light, 0.0),
                        withAlpha(colors.light, 0.35));
    cairo_paint(cr);
    cairo_restore(cr);
}

void drawGlyph(Canvas& canvas, const std::function<void(cairo_t*)>& ink, Rgba shadow,
               double shadowDy) {
    Canvas mask = inkLayer(canvas, ink);
    Canvas soft = inkLayer(canvas, ink);
    soft.blur(2.0);
    paintMask(canvas, soft, withAlpha(shadow, 0.55 * shadow.a), 0, shadowDy);
    paintMask(canvas, mask, palette::kWhite);
}

Disc drawRoundButton(Canvas& canvas, const Candy& colors, const CandyStyle& style) {
    const CandyMargins m = candyMargins(style);
    const double r =
        std::min((canvas.width() - 2 * m.side) / 2, (canvas.height() - m.top - m.bottom) / 2);
    // By default a 120 by 120 canvas gives r = min(50.5, 42.5) = 42.5 and centre (60, 52), above
    // the middle because the lip and shadow need room below.
    const Disc disc{canvas.width() / 2.0, m.top + r, r};
    drawCandy(
        canvas, [&](cairo_t* c) { circlePath(c, disc.cx, disc.cy, disc.r); }, disc.cy - r,
        disc.cy + r, colors, style);
    return disc;
}

void drawPillButton(Canvas& canvas, const Candy& colors, const CandyStyle& style) {
    const CandyMargins m = candyMargins(style);
    const double w = canvas.width() - 2 * m.side;
    const double h = canvas.height() - m.top - m.bottom;
    drawCandy(
        canvas, [&](cairo_t* c) { roundedRectPath(c, m.side, m.top, w, h, h / 2); }, m.top,
        m.top + h, colors, style);
}

}  // namespace ts::artgen
