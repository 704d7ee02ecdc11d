/*
 * Draws the two-photo title and the application icon onto a canvas. Both use the same tilted
 * snapshots, the second of which has its sun ringed. The title first paints the photos through a
 * layer of its own, then measures the words on a scratch canvas, and from those measurements lays
 * down a blurred shadow, a dark outline, a white outline and the coloured fills, in that order.
 * The scratch context, the shadow and the target need the same font setup, or the shapes would not
 * line up. A font that cannot supply the text ends the drawing with an exception.
 */
#include <stdexcept>
#include <string>
#include <vector>

#include "tools/artgen/Sprites.h"

namespace ts::artgen::sprites {

namespace {

// Photo positions, baselines and the centring of the words are all in this box's units, measured
// from its top left corner.
constexpr double kBoxW = 900, kBoxH = 360;

struct Word {
    std::string text;
    Rgba top, bottom;
};

// Strokes are centred on the glyph edge, so half of each width shows outside it. With 30 and 19
// the ink reaches 15 units out and the white 9.5, leaving a 5.5 unit dark rim. inkWidth must stay
// the larger, or the white hides it.
struct TitleText {
    const char* family;
    cairo_font_weight_t weight;
    double size;
    double baseline;
    double inkWidth;    // dark outer outline
    double whiteWidth;  // white outline inside it
    double bolden;      // extra stroke in the fill colour for a thin font
    std::vector<Word> words;
};

TitleText textOf(Title which) {
    const Rgba orangeTop = hex(0xffe066), orangeBottom = hex(0xff7a3d);
    const Rgba blueTop = hex(0x8fe3ff), blueBottom = hex(0x2d8de0);
    if (which == Title::kChinese) {
        return {"Droid Sans Fallback",
                CAIRO_FONT_WEIGHT_NORMAL,
                150,
                322,
                22,
                13,
                5,
                {{"\xe5\x8f\x8c\xe5\x9b\xbe", orangeTop, orangeBottom},
                 {"\xe5\xaf\xbb\xe8\xb6\xa3", blueTop, blueBottom}}};
    }
    return {"DejaVu Sans",
            CAIRO_FONT_WEIGHT_BOLD,
            136,
            300,
            30,
            19,
            0,
            {{"Twin", orangeTop, orangeBottom}, {"sight", blueTop, blueBottom}}};
}

// A font that lacks a character draws an empty box; refuse to make art like that.
void requireGlyphs(cairo_t* cr, const std::string& text, const char* family) {
    // The font is read from the context's state, so the caller must have selected the face and
    // size already.
    cairo_scaled_font_t* font = cairo_get_scaled_font(cr);
    cairo_glyph_t* glyphs = nullptr;
    int count = 0;
    if (cairo_scaled_font_text_to_glyphs(font, 0, 0, text.c_str(), -1, &glyphs, &count, nullptr,
                                         nullptr, nullptr) != CAIRO_STATUS_SUCCESS) {
        throw std::runtime_error(std::string("cannot shape title text with ") + family);
    }
    bool missing = false;
    // Index 0 is the font's own missing-glyph slot.
    for (int i = 0; i < count; ++i) missing = missing || glyphs[i].index == 0;
    cairo_glyph_free(glyphs);
    if (missing || count == 0) {
        throw std::runtime_error(std::string("font '") + family + "' lacks glyphs for '" + text +
                                 "'");
    }
}

// A photo: white mount, sky, hills and a sun; `marked` circles the sun like a found difference.
void snapshot(Canvas& c, double cx, double cy, double angle, bool marked) {
    const double w = 230, h = 170;
    // A cairo path is not part of the saved state, so the rotated outline survives the restore
    // while the caller's transform comes back unchanged.
    auto mount = [&](cairo_t* k) {
        cairo_save(k);
        cairo_translate(k, cx, cy);
        cairo_rotate(k, angle);
        roundedRectPath(k, -w / 2, -h / 2, w, h, 24);
        cairo_restore(k);
    };
    CandyStyle style;
    style.outline = 1;
    style.rim = 3;
    style.lip = false;
    style.shadowDy = 6;
    style.shadowBlur = 10;
    style.gloss = 0;
    drawCandy(c, mount, cy - h / 2, cy + h / 2, {palette::kWhite, hex(0xf4efe8), hex(0x9a7b62)},
              style);
    cairo_t* cr = c.cr();
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_rotate(cr, angle);
    // Leaves 14 units of white mount on each side: 202 x 142 inside 230 x 170.
    const double iw = w - 28, ih = h - 28;
    roundedRectPath(cr, -iw / 2, -ih / 2, iw, ih, 14);
    cairo_clip(cr);
    setVerticalGradient(cr, -ih / 2, ih / 2, hex(0x7fd0ff), hex(0xd8f3ff));
    cairo_paint(cr);
    circlePath(cr, 42, -22, 22);
    setSource(cr, hex(0xffd23f));
    cairo_fill(cr);
    cairo_save(cr);
    // The squash turns circles into wide hills. The first has its centre at 150 * 0.55 = 82.5 and
    // a half height of 66, so its crest is at 16.5, below the photo's middle.
    cairo_scale(cr, 1.0, 0.55);
    circlePath(cr, -55, 150, 120);
    setSource(cr, hex(0x7ccf5b));
    cairo_fill(cr);
    circlePath(cr, 80, 170, 130);
    setSource(cr, hex(0x4fb148));
    cairo_fill(cr);
    cairo_restore(cr);
    cairo_restore(cr);
    if (marked) {
        cairo_save(cr);
        cairo_translate(cr, cx, cy);
        cairo_rotate(cr, angle);
        // Same centre as the sun above; move both together. The 8 wide green over the 13 wide dark
        // stroke leaves 2.5 units of dark edge on either side.
        circlePath(cr, 42, -22, 36);
        cairo_set_line_width(cr, 13);
        setSource(cr, hex(0x0f3d1f));
        cairo_stroke_preserve(cr);
        cairo_set_line_width(cr, 8);
        setSource(cr, hex(0x4ff06a));
        cairo_stroke(cr);
        cairo_restore(cr);
    }
}

}  // namespace

void titleAt(Canvas& c, Title which, double x, double y) {
    cairo_t* cr = c.cr();
    cairo_save(cr);
    cairo_translate(cr, x, y);
    // The two photos are drawn on a layer of the box's size so their shadows stay inside it.
    Canvas photos(static_cast<int>(kBoxW), static_cast<int>(kBoxH));
    snapshot(photos, 352, 112, -0.13, false);
    snapshot(photos, 548, 104, 0.11, true);
    cairo_set_source_surface(cr, photos.surface(), 0, 0);
    cairo_paint(cr);

    cairo_restore(cr);

    const TitleText t = textOf(which);
    // The font lives in the context's state, so every context that draws the words gets it.
    auto useFont = [&](cairo_t* k) {
        cairo_select_font_face(k, t.family, CAIRO_FONT_SLANT_NORMAL, t.weight);
        cairo_set_font_size(k, t.size);
        // Round joins keep the wide outlines from growing spikes at sharp glyph corners.
        cairo_set_line_join(k, CAIRO_LINE_JOIN_ROUND);
    };
    std::string whole;
    for (const Word& w : t.words) whole += w.text;
    Canvas probe(1, 1);
    useFont(probe.cr());
    requireGlyphs(probe.cr(), whole, t.family);
    cairo_text_extents_t ext;
    cairo_text_extents(probe.cr(), whole.c_str(), &ext);
    std::vector<double> pens;
    // Centres the visible ink, not the advance width. With a width of 700 and a bearing of 10 the
    // pen starts at 90 and the ink at 100.
    double pen = (kBoxW - ext.width) / 2 - ext.x_bearing;
    for (const Word& w : t.words) {
        pens.push_back(pen);
        cairo_text_extents_t e;
        cairo_text_extents(probe.cr(), w.text.c_str(), &e);
        pen += e.x_advance;
    }
    const size_t all = t.words.size();
    // Passing `all`, one past the last index, selects every word; a smaller value selects that
    // word alone. The context must already be translated to the box.
    auto wordsPath = [&](cairo_t* k, size_t only) {
        for (size_t i = 0; i < all; ++i) {
            if (only != all && only != i) continue;
            cairo_move_to(k, pens[i], t.baseline);
            cairo_text_path(k, t.words[i].text.c_str());
        }
    };
    // y_bearing is negative above the baseline. One top for the whole text keeps the gradients of
    // the words level with each other.
    const double top = t.baseline + ext.y_bearing;

    // As large as the target, so the mask lies on it pixel for pixel; the shift of 10 drops the
    // shadow below the words.
    Canvas shadow(c.width(), c.height());
    cairo_t* s = shadow.cr();
    cairo_translate(s, x, y + 10);
    useFont(s);
    wordsPath(s, all);
    cairo_set_line_width(s, t.inkWidth);
    setSource(s, palette::kWhite);
    cairo_fill_preserve(s);
    cairo_stroke(s);
    shadow.blur(8);
    paintMask(c, shadow, withAlpha(palette::kInk, 0.45));

    cairo_save(cr);
    cairo_translate(cr, x, y);
    useFont(cr);
    wordsPath(cr, all);
    cairo_set_line_width(cr, t.inkWidth);
    setSource(cr, palette::kInk);
    cairo_stroke(cr);
    // cairo_stroke clears the path, so it is built again. Both outlines are finished for the whole
    // text before the first fill, so no word's outline covers its neighbour's colour.
    wordsPath(cr, all);
    cairo_set_line_width(cr, t.whiteWidth);
    setSource(cr, palette::kWhite);
    cairo_stroke(cr);
    for (size_t i = 0; i < all; ++i) {
        wordsPath(cr, i);
        setVerticalGradient(cr, top, t.baseline, t.words[i].top, t.words[i].bottom);
        if (t.bolden > 0) {
            cairo_set_line_width(cr, t.bolden);
            cairo_stroke_preserve(cr);
        }
        cairo_fill_preserve(cr);
        cairo_save(cr);
        // Clipping uses up the path kept by the fill, so the next word starts with an empty one.
        cairo_clip(cr);
        setVerticalGradient(cr, top, top + (t.baseline - top) * 0.5,
                            withAlpha(palette::kWhite, 0.45), withAlpha(palette::kWhite, 0.0));
        cairo_paint(cr);
        cairo_restore(cr);
    }
    cairo_restore(cr);
}

void title(Canvas& c, Title which) {
    titleAt(c, which, 0, 0);
}

void appIcon(Canvas& c) {
    // Drawn once at 384 px, where the photos have their own size, then scaled to the canvas.
    constexpr int kBase = 384;
    Canvas base(kBase, kBase);
    cairo_t* b = base.cr();
    roundedRectPath(b, 12, 12, kBase - 24, kBase - 24, 78);
    setVerticalGradient(b, 12, kBase - 12, hex(0xffd9b3), hex(0xff9f6b));
    cairo_fill_preserve(b);
    cairo_set_line_width(b, 10);
    setSource(b, palette::kWhite);
    cairo_stroke_preserve(b);
    cairo_set_line_width(b, 3);
    setSource(b, withAlpha(palette::kInk, 0.6));
    cairo_stroke(b);
    snapshot(base, 150, 158, -0.16, false);
    snapshot(base, 236, 232, 0.12, true);

    cairo_t* cr = c.cr();
    cairo_save(cr);
    // A 48 px canvas gives a factor of 0.125. Each axis has its own factor, so a canvas that is
    // not square stretches the icon.
    cairo_scale(cr, c.width() / static_cast<double>(kBase),
                c.height() / static_cast<double>(kBase));
    cairo_set_source_surface(cr, base.surface(), 0, 0);
    // The filter belongs to the source pattern, so it must be set after the source.
    cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_BEST);
    cairo_paint(cr);
    cairo_restore(cr);
}

}  // namespace ts::artgen::sprites
