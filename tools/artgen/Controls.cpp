/*
 * Turns an icon or a colour set into a finished button sprite. For an icon, lookOf picks the
 * colours, the glyph function and its scale, iconButton chooses a style from the canvas width, and
 * drawRoundButton returns the disc it drew so that the glyph can be centred and sized on it. The
 * glyph must come after the button, since it is painted on top of the same canvas.
 */
#include <functional>

#include "tools/artgen/Glyphs.h"
#include "tools/artgen/Sprites.h"

namespace ts::artgen::sprites {

void pillButton(Canvas& c, const Candy& colors) {
    drawPillButton(c, colors);
}

void roundButton(Canvas& c, const Candy& colors) {
    drawRoundButton(c, colors);
}

namespace {

using GlyphFn = std::function<void(cairo_t*, double cx, double cy, double s)>;

struct IconLook {
    Candy colors;
    GlyphFn glyph;
    double scale = 0.62;  // glyph box relative to the button's diameter
};

IconLook lookOf(Icon icon) {
    using namespace glyph;
    // Builds the "off" version of a glyph by drawing it and then striking it through. The glyph is
    // captured by value because the returned function is called after lookOf has returned. slash
    // has to run second, as it erases a band of what is already there.
    auto off = [](GlyphFn on) {
        return [on](cairo_t* cr, double cx, double cy, double s) {
            on(cr, cx, cy, s);
            slash(cr, cx, cy, s);
        };
    };
    switch (icon) {
        case Icon::kBack:
            return {candy::kBlue, back};
        case Icon::kSettings:
            return {candy::kBlue, gear};
        case Icon::kShop:
            return {candy::kOrange, gift};
        case Icon::kShare:
            return {candy::kBlue, share};
        case Icon::kMail:
            return {candy::kBlue, mail};
        case Icon::kSoundOn:
            return {candy::kGreen,
                    [](cairo_t* cr, double x, double y, double s) { speaker(cr, x, y, s, true); }};
        case Icon::kSoundOff:
            return {candy::kGrey, off([](cairo_t* cr, double x, double y, double s) {
                        speaker(cr, x, y, s, false);
                    })};
        case Icon::kMusicOn:
            return {candy::kGreen, music};
        case Icon::kMusicOff:
            return {candy::kGrey, off(music)};
        case Icon::kVibrateOn:
            return {candy::kGreen,
                    [](cairo_t* cr, double x, double y, double s) { vibrate(cr, x, y, s, true); }};
        case Icon::kVibrateOff:
            return {candy::kGrey, off([](cairo_t* cr, double x, double y, double s) {
                        vibrate(cr, x, y, s, false);
                    })};
        case Icon::kPlay:
            return {candy::kGreen, play, 0.56};
        case Icon::kClose:
            return {candy::kRed, cross};
        case Icon::kRate:
            return {candy::kPink, glyph::heart};
        case Icon::kPlus:
            return {candy::kGreen, plus};
        case Icon::kHint:
            return {candy::kYellow, bulb, 0.66};
        case Icon::kVideo:
            return {candy::kPurple, camera};
        case Icon::kHome:
            return {candy::kBlue, home};
        case Icon::kRetry:
            return {candy::kOrange, retry};
        case Icon::kNext:
            return {candy::kGreen, next};
        case Icon::kShow:
            return {candy::kPurple, magnifier};
        case Icon::kPause:
            return {candy::kBlue, pause};
    }
    // Reached only for a value that matches no case above; the switch has no default label, so a
    // compiler that checks enum switches can still report a forgotten icon.
    return {candy::kGrey, plus};
}

}  // namespace

void iconButton(Canvas& c, Icon icon) {
    const IconLook look = lookOf(icon);
    // Small buttons get a thinner outline and lip so they keep the same proportions.
    CandyStyle style;
    // Only the width decides: up to 100 is small, 300 and above is large, and anything between
    // keeps the CandyStyle defaults.
    if (c.width() <= 100) {
        style.outline = 4;
        style.rim = 2;
        style.depth = 4;
        style.shadowDy = 3;
        style.shadowBlur = 5;
    } else if (c.width() >= 300) {
        style.outline = 10;
        style.rim = 3.5;
        style.depth = 12;
        style.shadowDy = 10;
        style.shadowBlur = 14;
    }
    const Disc disc = drawRoundButton(c, look.colors, style);
    // The glyph box follows the disc, not the canvas. On a 120 by 120 canvas r is 42.5, so s = 85
    // * 0.62 = 52.7 and the glyph shadow drops by 2.125.
    const double s = 2 * disc.r * look.scale;
    drawGlyph(
        c, [&](cairo_t* cr) { look.glyph(cr, disc.cx, disc.cy, s); }, look.colors.dark,
        disc.r * 0.05);
    if (icon == Icon::kRate) {
        // A gold star on the heart: "rate us" reads at a glance next to a plain heart.
        cairo_t* cr = c.cr();
        // The star goes straight onto the canvas because drawGlyph paints its whole layer in
        // white. The outline is stroked first and the fill then covers its inner half, leaving
        // 0.02 * s visible around the star.
        starPath(cr, disc.cx, disc.cy - 0.02 * s, 0.2 * s, 0.09 * s);
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        cairo_set_line_width(cr, 0.04 * s);
        setSource(cr, candy::kYellow.dark);
        cairo_stroke_preserve(cr);
        setVerticalGradient(cr, disc.cy - 0.2 * s, disc.cy + 0.15 * s, candy::kYellow.light,
                            candy::kYellow.base);
        cairo_fill(cr);
    }
}

}  // namespace ts::artgen::sprites
