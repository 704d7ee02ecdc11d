/*
 * Draws one scene object as a small vector picture with cairo. ObjectPainter::paint sets up
 * position, scale and mirroring, then calls the routine that belongs to the object's kind. The
 * routines work in units of the object's size: y = 0 is the anchor line, negative y is up, and -1
 * is one size above it. Shapes gather in the current path until an ink, patterned, flat, line or
 * rope call paints them, so the order of calls decides what covers what. Colours, variant and
 * style come from the object, which is how a change to one field becomes a visible difference.
 */
#include "tools/levelgen/ObjectPainter.h"

#include "tools/levelgen/Pen.h"

#include <cmath>
#include <initializer_list>
#include <tuple>

namespace ts::levelgen {

namespace {

// The trunk comes first so that the crown hides its top. The lowest crown circle ends at -0.45 +
// 0.18 = -0.27, which leaves 0.27 of trunk showing. The four crown circles share one ink call and
// so form a single shape. Variant 1 adds five fruits, all inside the crown.
void tree(const Pen& p, const SceneObject& o) {
    p.rect(-0.07, -0.5, 0.14, 0.5);
    p.ink(o.b);
    p.circle(0, -0.7, 0.28);
    p.circle(-0.21, -0.52, 0.2);
    p.circle(0.21, -0.52, 0.2);
    p.circle(0, -0.45, 0.18);
    p.ink(o.a);
    if (o.variant == 1) {
        // The first entry alone names std::pair, which fixes the list's element type; the bare
        // braces after it convert to that type. The same form is used in the lists further down.
        for (auto [x, y] :
             {std::pair{-0.16, -0.62}, {0.12, -0.78}, {0.2, -0.5}, {-0.22, -0.45}, {0.0, -0.55}})
            p.circle(x, y, 0.055);
        p.ink(o.c);
    }
}

// Stacks three triangles from bottom to top, so each tier covers the tip of the one below. The
// trunk is painted before them.
void pine(const Pen& p, const SceneObject& o) {
    p.rect(-0.06, -0.2, 0.12, 0.2);
    p.ink(o.b);
    // Each row holds half the width, the y of the base and the y of the tip.
    const double tiers[3][3] = {{0.42, -0.15, -0.58}, {0.34, -0.42, -0.8}, {0.25, -0.66, -1.0}};
    for (const auto& t : tiers) {
        p.poly({-t[0], t[1], t[0], t[1], 0, t[2]});
        p.ink(o.a);
        if (o.style == 1) {  // snow on the tips
            // The cap takes 0.38 of both the tier's height and its half width, so its lower
            // corners lie on the slopes. For the bottom tier that is h = 0.43 * 0.38 = 0.163 and w
            // = 0.42 * 0.38 = 0.160. The remaining points give it a jagged lower edge.
            double h = (t[1] - t[2]) * 0.38, w = t[0] * 0.38;
            p.poly({-w, t[2] + h, 0, t[2], w, t[2] + h, w * 0.4, t[2] + h * 0.8, 0, t[2] + h * 1.1,
                    -w * 0.4, t[2] + h * 0.8});
            p.flat(kWhite);
        }
    }
    // The baubles wait until all tiers are done, or a higher tier would paint over those below it.
    // The star sits on the top tip at -1.0.
    if (o.variant == 1) {
        for (auto [x, y] : {std::pair{-0.2, -0.22},
                            {0.15, -0.3},
                            {-0.08, -0.5},
                            {0.17, -0.53},
                            {-0.1, -0.74},
                            {0.06, -0.85}})
            p.circle(x, y, 0.045);
        p.ink(o.c);
        p.star(0, -1.0, 0.09, 0.04, 5);
        p.ink(Rgb::hex(0xf7d547));
    }
}

// Layers run from back to front: chimney, wall, roof, door, windows, then whatever is in or under
// the left window. The roof is wider than the wall, 0.56 against 0.45 to each side.
void house(const Pen& p, const SceneObject& o) {
    // The chimney must come before the roof, which hides its foot: the foot is at -0.70, while the
    // roof's slope passes x = 0.22 at about -0.82.
    if (o.style == 1) {
        p.rect(0.22, -0.98, 0.11, 0.28);
        p.ink(o.b.shade(0.8));
    }
    p.rect(-0.45, -0.6, 0.9, 0.6);
    p.ink(o.a);
    p.poly({-0.56, -0.57, 0, -0.98, 0.56, -0.57});
    p.ink(o.b);
    p.rrect(-0.09, -0.34, 0.18, 0.34, 0.03);
    p.ink(o.c);
    Rgb glass = Rgb::hex(0xfff0b3);
    // The values are left edges. The panes are 0.24 wide, so their middles are at -0.26 and 0.26,
    // where the bars below are drawn.
    for (double x : {-0.38, 0.14}) {
        p.rect(x, -0.5, 0.24, 0.2);
        p.ink(glass);
    }
    // Drawn after the glass and before the bars, so the cat sits behind the left window's bar. Its
    // parts stay within the pane, from x = -0.38 to -0.14.
    if (o.variant == 1) {  // a cat looks out of the left window
        Rgb cat = Rgb::hex(0x4a4450);
        p.circle(-0.26, -0.36, 0.075);
        p.poly({-0.33, -0.39, -0.32, -0.47, -0.27, -0.42});
        p.poly({-0.19, -0.39, -0.2, -0.47, -0.25, -0.42});
        p.flat(cat);
        p.rect(-0.33, -0.32, 0.14, 0.02);
        p.flat(cat);
        p.circle(-0.285, -0.37, 0.015);
        p.circle(-0.235, -0.37, 0.015);
        p.flat(Rgb::hex(0xf7d547));
    } else if (o.variant == 2) {  // a flower box under it
        p.rect(-0.4, -0.3, 0.28, 0.07);
        p.ink(kWood);
        for (double x : {-0.35, -0.26, -0.17}) p.circle(x, -0.33, 0.04);
        p.ink(Rgb::hex(0xe85d5d));
    }
    // One upright bar per window, and a crossbar in the right one. The width is a multiple of the
    // outline width, so it follows the outline at any object size.
    p.segment(-0.26, -0.5, -0.26, -0.3);
    p.segment(0.26, -0.5, 0.26, -0.3);
    p.segment(0.14, -0.4, 0.38, -0.4);
    p.line(Rgb::hex(0x8a7060), p.lw * 1.2);
}

// Three circles and a slab share one path, which makes them one shape. The slab's corner radius is
// half its height, so its ends are round while its underside is flat on y = 0.
void cloud(const Pen& p, const SceneObject& o) {
    p.circle(-0.26, -0.22, 0.2);
    p.circle(0.02, -0.34, 0.27);
    p.circle(0.3, -0.2, 0.18);
    p.rrect(-0.48, -0.22, 0.96, 0.22, 0.11);
    p.ink(o.a);
}

// Variant 1 has twelve rays, any other seven. The disc is painted after them, and its radius of
// 0.31 covers the ray bases at 0.3.
void sun(const Pen& p, const SceneObject& o) {
    int rays = o.variant == 1 ? 12 : 7;
    for (int i = 0; i < rays; ++i) {
        // t is the ray's direction and s half the angle of its base, less than half the spacing,
        // so gaps remain. With 12 rays the spacing is 30 degrees, a base spans 13.5 and a gap
        // 16.5.
        double t = i * 2 * kPi / rays, s = kPi / rays * 0.45;
        p.poly({0.3 * std::cos(t - s), -0.5 + 0.3 * std::sin(t - s), 0.5 * std::cos(t),
                -0.5 + 0.5 * std::sin(t), 0.3 * std::cos(t + s), -0.5 + 0.3 * std::sin(t + s)});
    }
    p.ink(o.b);
    p.circle(0, -0.5, 0.31);
    p.ink(o.a);
}

// The stem ends at -0.7, behind the bloom, so it has to be painted first. The heart goes on last
// and covers the inner edges of the petals.
void flower(const Pen& p, const SceneObject& o) {
    cairo_move_to(p.cr, 0, 0);
    cairo_curve_to(p.cr, 0.05, -0.2, -0.05, -0.45, 0, -0.7);
    p.rope(o.c, 0.05);
    p.ellipse(0.1, -0.28, 0.11, 0.045);
    p.ink(o.c);
    // More petals come with a smaller radius. Neighbours still overlap on the ring of radius 0.14:
    // with 8 their centres are about 0.107 apart and each is 0.15 across, with 5 it is about 0.165
    // against 0.2.
    int n = o.variant == 1 ? 8 : 5;
    double r = o.variant == 1 ? 0.075 : 0.1;
    for (int i = 0; i < n; ++i) {
        double t = i * 2 * kPi / n;
        p.circle(0.14 * std::cos(t), -0.72 + 0.14 * std::sin(t), r);
    }
    p.ink(o.a);
    p.circle(0, -0.72, 0.08);
    p.ink(o.b);
}

// The anchor is the lower end of the string, so the balloon floats above the object's point. The
// body's lowest point is -0.7 + 0.28 = -0.42, which hides the upper tip of the knot at -0.45.
void balloon(const Pen& p, const SceneObject& o) {
    cairo_move_to(p.cr, 0, 0);
    cairo_curve_to(p.cr, -0.08, -0.15, 0.08, -0.3, 0, -0.42);
    p.line(Rgb::hex(0x6b6470), 0.015);
    p.poly({-0.035, -0.4, 0.035, -0.4, 0, -0.45});
    p.ink(o.a);
    p.ellipse(0, -0.7, 0.22, 0.28);
    p.ink(o.a);
    p.ellipse(-0.08, -0.8, 0.045, 0.08);
    p.flat(o.a.mix(kWhite, 0.55));
}

// Tail, body and head share one path and colour. The bird faces right, towards positive x, unless
// paint mirrors it.
void bird(const Pen& p, const SceneObject& o) {
    p.poly({-0.22, -0.38, -0.5, -0.5, -0.46, -0.3});
    p.ellipse(0, -0.35, 0.3, 0.2);
    p.circle(0.24, -0.5, 0.14);
    p.ink(o.a);
    p.poly({0.36, -0.54, 0.52, -0.49, 0.36, -0.44});
    p.ink(o.c);
    p.circle(0.28, -0.53, 0.03);
    p.flat(kInk);
    // Either branch merely adds the wing to the path and the ink call after them paints it: a
    // raised triangle reaching -0.78 for variant 1, otherwise a folded oval on the body.
    if (o.variant == 1)
        p.poly({-0.18, -0.4, 0.1, -0.4, -0.12, -0.78});
    else
        p.ellipse(-0.05, -0.33, 0.17, 0.09);
    p.ink(o.b);
}

// Tail and back fin are painted before the body so that it covers their roots.
void fish(const Pen& p, const SceneObject& o) {
    p.poly({-0.3, -0.5, -0.56, -0.74, -0.56, -0.26});
    p.poly({-0.12, -0.68, 0.12, -0.72, -0.18, -0.86});
    p.ink(o.b);
    p.ellipse(0, -0.5, 0.38, 0.24);
    p.ink(o.a);
    // Variant 0 is plain, variant 1 has two stripes and variant 2 has three; a single stripe does
    // not occur for these.
    int stripes = o.variant == 0 ? 0 : o.variant + 1;
    if (stripes) {
        // The stripes run from -0.8 to -0.2, past the body, which spans -0.74 to -0.26, so the
        // clip trims them to its outline. The restore ends the clip before the eye is drawn.
        cairo_save(p.cr);
        p.ellipse(0, -0.5, 0.38, 0.24);
        cairo_clip(p.cr);
        for (int i = 0; i < stripes; ++i) p.rect(-0.22 + i * 0.15, -0.8, 0.07, 0.6);
        p.flat(o.b);
        cairo_restore(p.cr);
    }
    p.circle(0.2, -0.55, 0.06);
    p.flat(kWhite);
    p.circle(0.215, -0.55, 0.03);
    p.flat(kInk);
}

// Mast and sails come before the hull, which covers the foot of the mast at -0.15.
void boat(const Pen& p, const SceneObject& o) {
    p.segment(0, -0.15, 0, -1.0);
    p.line(kWood, 0.03);
    p.poly({0.03, -0.95, 0.03, -0.24, 0.46, -0.24});
    p.ink(o.b);
    // The variant is the number of bands on the large sail. Band i starts at y = -0.36 - 0.18 * i,
    // so a third one would start at -0.72. The clip cuts the bands along the sail's slanted edge.
    if (o.variant > 0) {
        cairo_save(p.cr);
        p.poly({0.03, -0.95, 0.03, -0.24, 0.46, -0.24});
        cairo_clip(p.cr);
        for (int i = 0; i < o.variant; ++i) p.rect(0, -0.36 - i * 0.18, 0.5, 0.08);
        p.flat(o.c);
        cairo_restore(p.cr);
    }
    p.poly({-0.03, -0.82, -0.03, -0.24, -0.3, -0.24});
    p.ink(o.b.shade(0.93));
    p.poly({0, -1.0, 0.16, -0.95, 0, -0.9});
    p.ink(o.c);
    p.poly({-0.5, -0.22, 0.5, -0.22, 0.36, 0, -0.36, 0});
    p.ink(o.a);
}

// The canopy is a half disc of six wedges, 30 degrees each, from the left rim over the top to the
// right rim. Its top is at -0.75 - 0.5 = -1.25, so this object stands taller than its size.
void umbrella(const Pen& p, const SceneObject& o) {
    p.segment(0, 0, 0, -0.78);
    p.line(Rgb::hex(0x5a5560), 0.035);
    const int n = 6;
    for (int i = 0; i < n; ++i) {
        double t0 = kPi + i * kPi / n, t1 = t0 + kPi / n;
        cairo_move_to(p.cr, 0, -0.75);
        cairo_arc(p.cr, 0, -0.75, 0.5, t0, t1);
        cairo_close_path(p.cr);
        // Variant 0 alternates the first two colours, starting with o.a; any other variant
        // alternates o.c and o.a, starting with o.c.
        p.flat(o.variant == 0 ? (i % 2 ? o.b : o.a) : (i % 2 ? o.a : o.c));
    }
    // The wedges are painted flat, so the rim is traced separately. Starting at the right end
    // makes cairo join it to the arc's start on the left, and that line is the canopy's lower
    // edge.
    cairo_move_to(p.cr, 0.5, -0.75);
    cairo_arc(p.cr, 0, -0.75, 0.5, kPi, 2 * kPi);
    cairo_close_path(p.cr);
    p.line(o.a.shade(0.55), p.lw * 1.5);
    p.circle(0, -1.26, 0.03);
    p.ink(o.b);
}

// Variant 1 adds five dots, 72 degrees apart and starting straight up, at 0.24 from the centre,
// which is between the star's two radii.
void starfish(const Pen& p, const SceneObject& o) {
    cairo_set_line_join(p.cr, CAIRO_LINE_JOIN_ROUND);
    p.star(0, -0.45, 0.45, 0.2, 5);
    p.ink(o.a);
    if (o.variant == 1) {
        for (int i = 0; i < 5; ++i) {
            double t = -kPi / 2 + i * 2 * kPi / 5;
            p.circle(0.24 * std::cos(t), -0.45 + 0.24 * std::sin(t), 0.04);
        }
        p.flat(o.a.mix(kWhite, 0.6));
    }
}

// A fan that spans 0.76 of a half turn, narrowed to a point near the ground. The foot is painted
// last and covers the point where the ribs meet.
void shell(const Pen& p, const SceneObject& o) {
    cairo_move_to(p.cr, 0, -0.05);
    cairo_arc(p.cr, 0, -0.25, 0.42, kPi * 1.12, kPi * 1.88);
    cairo_close_path(p.cr);
    p.ink(o.a);
    // The span is cut into five parts and the four inner cuts get a rib; 0 and 5 would fall on the
    // fan's sides. Ribs end at 0.38, short of the rim at 0.42.
    for (int i = 1; i < 5; ++i) {
        double t = kPi * 1.12 + i * kPi * 0.76 / 5;
        p.segment(0, -0.07, 0.38 * std::cos(t), -0.25 + 0.38 * std::sin(t));
    }
    p.line(o.a.shade(0.7), p.lw);
    p.rect(-0.08, -0.08, 0.16, 0.08);
    p.ink(o.a.shade(0.9));
}

// The bands are wider than the disc and are trimmed by a clip of the same circle. The clip must be
// gone before the ring, which reaches past the disc.
void planet(const Pen& p, const SceneObject& o) {
    p.circle(0, -0.5, 0.34);
    p.ink(o.a);
    cairo_save(p.cr);
    p.circle(0, -0.5, 0.34);
    cairo_clip(p.cr);
    p.rect(-0.4, -0.62, 0.8, 0.07);
    p.rect(-0.4, -0.42, 0.8, 0.1);
    p.flat(o.a.shade(0.85));
    cairo_restore(p.cr);
    if (o.variant == 1) {
        // The ring is half of a unit circle squeezed to 0.6 by 0.15 and tilted by about 20
        // degrees. Angles 0 to pi give the lower half, the part passing in front of the planet.
        // The transform is undone before the stroke, because cairo keeps the points but would
        // otherwise also squeeze the line's width.
        cairo_save(p.cr);
        cairo_translate(p.cr, 0, -0.5);
        cairo_rotate(p.cr, -0.35);
        cairo_scale(p.cr, 0.6, 0.15);
        cairo_new_sub_path(p.cr);
        cairo_arc(p.cr, 0, 0, 1, 0, kPi);
        cairo_restore(p.cr);
        p.rope(o.b, 0.05);
    }
}

// Variant 1 has eight points and a larger inner radius, 0.32 instead of 0.22, so its points are
// shorter.
void star(const Pen& p, const SceneObject& o) {
    cairo_set_line_join(p.cr, CAIRO_LINE_JOIN_ROUND);
    p.star(0, -0.5, 0.5, o.variant == 1 ? 0.32 : 0.22, o.variant == 1 ? 8 : 5);
    p.ink(o.a);
}

// Variant 1 has a second porthole and variant 2 a flame; any other has neither. The fins come
// before the hull, whose sides at 0.14 cover their inner edges at 0.13.
void rocket(const Pen& p, const SceneObject& o) {
    // The flame's tip is at 0.05, a little below the anchor line.
    if (o.variant == 2) {
        p.poly({-0.1, -0.18, 0.1, -0.18, 0.06, -0.05, 0, 0.05, -0.06, -0.05});
        p.ink(Rgb::hex(0xf59e42));
    }
    p.poly({-0.13, -0.45, -0.3, -0.12, -0.13, -0.22});
    p.poly({0.13, -0.45, 0.3, -0.12, 0.13, -0.22});
    p.ink(o.b);
    cairo_new_sub_path(p.cr);
    cairo_move_to(p.cr, -0.14, -0.2);
    cairo_line_to(p.cr, -0.14, -0.62);
    cairo_curve_to(p.cr, -0.14, -0.8, -0.05, -0.92, 0, -1.0);
    cairo_curve_to(p.cr, 0.05, -0.92, 0.14, -0.8, 0.14, -0.62);
    cairo_line_to(p.cr, 0.14, -0.2);
    cairo_close_path(p.cr);
    p.ink(o.a);
    p.circle(0, -0.66, 0.07);
    if (o.variant == 1) p.circle(0, -0.45, 0.06);
    p.ink(o.c);
}

// Cuts a crescent out of a disc by clipping. The bite lies up and to the right of the disc's
// centre, so the crescent's belly is at the lower left.
void moon(const Pen& p, const SceneObject& o) {
    cairo_save(p.cr);
    p.rect(-1, -1.5, 2, 2);
    p.circle(0.2, -0.6, 0.33);
    // With the even-odd rule the small circle becomes a hole in the rectangle, and painting is
    // allowed everywhere in the rectangle but there. The rectangle must stay large enough to
    // contain the whole disc.
    cairo_set_fill_rule(p.cr, CAIRO_FILL_RULE_EVEN_ODD);
    cairo_clip(p.cr);
    p.circle(0, -0.5, 0.4);
    p.ink(o.a);
    cairo_restore(p.cr);
}

// From back to front: beam, dome, saucer, lights. The saucer covers the lower part of the dome and
// the top of the beam, which in variant 1 reaches 0.05 below the anchor line.
void ufo(const Pen& p, const SceneObject& o) {
    if (o.variant == 1) {
        p.poly({-0.16, -0.45, 0.16, -0.45, 0.42, 0.05, -0.42, 0.05});
        p.flat(Rgb::hex(0xfff2a8));
    }
    p.ellipse(0, -0.6, 0.2, 0.17);
    p.ink(o.b);
    p.ellipse(0, -0.5, 0.5, 0.13);
    p.ink(o.a);
    for (double x : {-0.3, -0.1, 0.1, 0.3}) p.circle(x, -0.48, 0.035);
    p.flat(o.c);
}

// The variant tells the time in half hours, so two variants differ in where the hands point.
void clock(const Pen& p, const SceneObject& o) {
    p.circle(0, -0.5, 0.46);
    p.ink(o.a);
    p.circle(0, -0.5, 0.38);
    p.flat(Rgb::hex(0xfffdf4));
    for (int i = 0; i < 12; ++i) {
        // Every third mark starts further in, at 0.27 instead of 0.31, which makes the marks at
        // 12, 3, 6 and 9 longer.
        double t = i * kPi / 6, r0 = i % 3 ? 0.31 : 0.27;
        p.segment(r0 * std::cos(t), -0.5 + r0 * std::sin(t), 0.35 * std::cos(t),
                  -0.5 + 0.35 * std::sin(t));
    }
    p.line(kInk, 0.03);
    // Even variants show a full hour and odd ones half past. Variant 7 gives 3:30: the hour hand
    // is at 3.5 / 12 of a turn, 105 degrees, and the minute hand at 180. A quarter turn is taken
    // off because angle 0 points to the right, not to 12.
    int hour = o.variant / 2, minute = o.variant % 2 ? 30 : 0;
    double th = (hour + minute / 60.0) / 12 * 2 * kPi - kPi / 2;
    double tm = minute / 60.0 * 2 * kPi - kPi / 2;
    cairo_set_line_cap(p.cr, CAIRO_LINE_CAP_ROUND);
    p.segment(0, -0.5, 0.21 * std::cos(th), -0.5 + 0.21 * std::sin(th));
    p.line(kInk, 0.085);
    // The minute hand lies on top but is longer and thinner than the hour hand, so both can be
    // told apart even at variant 0, where they point the same way.
    p.segment(0, -0.5, 0.31 * std::cos(tm), -0.5 + 0.31 * std::sin(tm));
    p.line(o.b, 0.06);
    p.circle(0, -0.5, 0.05);
    p.flat(kInk);
}

// Built from the back: frame, sky, bars, curtains, sill, and last whatever stands on the sill.
// Style 1 is a dark sky with a moon, any other style a light sky with a cloud.
void window(const Pen& p, const SceneObject& o) {
    p.rect(-0.4, -1.0, 0.8, 0.82);
    p.ink(o.a);
    p.rect(-0.34, -0.94, 0.68, 0.7);
    p.flat(o.style == 1 ? Rgb::hex(0x34407a) : Rgb::hex(0xbfe6ff));
    if (o.style == 1) {
        p.circle(0.18, -0.8, 0.06);
        p.flat(Rgb::hex(0xfff2b0));
    } else {
        p.circle(0.12, -0.78, 0.06);
        p.circle(0.2, -0.8, 0.08);
        p.circle(0.27, -0.77, 0.05);
        p.flat(kWhite);
    }
    // The bars go over the sky and under the curtains, so the order of these calls matters.
    p.rect(-0.02, -0.94, 0.04, 0.7);
    p.rect(-0.34, -0.61, 0.68, 0.04);
    p.flat(o.a);
    p.poly({-0.44, -1.02, -0.16, -1.02, -0.3, -0.62, -0.44, -0.5});
    p.poly({0.44, -1.02, 0.16, -1.02, 0.3, -0.62, 0.44, -0.5});
    p.ink(o.b);
    p.rect(-0.47, -0.2, 0.94, 0.07);
    p.ink(o.a.shade(0.9));
    // Drawn after the sill and curtains to stand in front of them. The tail comes first so that
    // the body hides where it starts.
    if (o.variant == 1) {  // a cat on the sill
        cairo_move_to(p.cr, 0.22, -0.23);
        cairo_curve_to(p.cr, 0.36, -0.23, 0.36, -0.4, 0.3, -0.45);
        p.rope(o.c, 0.03);
        p.ellipse(0.1, -0.33, 0.12, 0.11);
        p.circle(0.1, -0.5, 0.085);
        p.poly({0.02, -0.53, 0.03, -0.63, 0.09, -0.57});
        p.poly({0.18, -0.53, 0.17, -0.63, 0.11, -0.57});
        p.ink(o.c);
        p.circle(0.07, -0.51, 0.015);
        p.circle(0.13, -0.51, 0.015);
        p.flat(kInk);
    } else if (o.variant == 2) {  // a pot plant on the sill
        p.ellipse(-0.12, -0.42, 0.06, 0.13);
        p.ellipse(0.0, -0.46, 0.06, 0.16);
        p.ellipse(0.12, -0.42, 0.06, 0.13);
        p.ink(kLeaf);
        // The pot covers the lower ends of the leaves, and its base at -0.2 meets the top of the
        // sill.
        p.poly({-0.13, -0.32, 0.13, -0.32, 0.1, -0.2, -0.1, -0.2});
        p.ink(Rgb::hex(0xd9774b));
    }
}

// The handle is a full ring, and the body painted over it hides the part left of x = 0.26. Variant
// 1 adds a band, variant 2 a heart made of two circles and a triangle; other variants have no such
// mark.
void mug(const Pen& p, const SceneObject& o) {
    p.circle(0.27, -0.4, 0.14);
    p.rope(o.a, 0.07);
    p.rrect(-0.3, -0.75, 0.56, 0.75, 0.06);
    p.patterned(o.a, o);
    if (o.variant == 1) {
        p.rect(-0.3, -0.52, 0.56, 0.14);
        p.flat(o.b);
    } else if (o.variant == 2) {
        p.circle(-0.06, -0.43, 0.08);
        p.circle(0.06, -0.43, 0.08);
        p.poly({-0.135, -0.4, 0.135, -0.4, 0, -0.24});
        p.flat(o.b);
    }
}

// The grips reach 0.04 under the body's sides, so they have to be painted before it. Variant 1
// adds a lid and its knob; otherwise the pot is open.
void pot(const Pen& p, const SceneObject& o) {
    p.rrect(-0.52, -0.52, 0.16, 0.08, 0.03);
    p.rrect(0.36, -0.52, 0.16, 0.08, 0.03);
    p.ink(kInk.mix(kWhite, 0.2));
    p.rrect(-0.4, -0.6, 0.8, 0.6, 0.08);
    p.ink(o.a);
    if (o.variant == 1) {
        p.ellipse(0, -0.62, 0.43, 0.07);
        p.ink(o.a.shade(0.85));
        p.circle(0, -0.72, 0.06);
        p.ink(kInk.mix(kWhite, 0.2));
    }
}

void jar(const Pen& p, const SceneObject& o) {
    p.rrect(-0.3, -0.86, 0.6, 0.86, 0.09);
    p.ink(Rgb::hex(0xe4f4f8));
    // Height of the contents. The rectangle starts at -level - 0.05, so its lower edge stays at
    // -0.05 whatever the level: 0.7 spans -0.75 to -0.05, and 0.3 spans -0.35 to -0.05.
    double level = o.variant == 1 ? 0.7 : 0.3;
    p.rrect(-0.25, -level - 0.05, 0.5, level, 0.06);
    p.flat(o.b);
    p.rrect(-0.33, -0.98, 0.66, 0.15, 0.03);
    p.ink(o.a);
}

// Variant 1 stacks a small circle on a large one, which gives a pear; otherwise two equal circles
// side by side give an apple.
void fruit(const Pen& p, const SceneObject& o) {
    if (o.variant == 1) {
        p.circle(0, -0.3, 0.3);
        p.circle(0, -0.62, 0.18);
    } else {
        p.circle(-0.12, -0.4, 0.3);
        p.circle(0.12, -0.4, 0.3);
    }
    p.ink(o.a);
    // Where the stalk enters. For the pear it is the top of the upper circle, -0.62 - 0.18 = -0.8;
    // for the apple it is close to the dip where the two circles cross. The leaf is placed from
    // the same value.
    double top = o.variant == 1 ? -0.8 : -0.68;
    p.segment(0, top + 0.05, 0.03, top - 0.1);
    p.line(kWood, 0.05);
    p.ellipse(0.12, top - 0.06, 0.1, 0.045);
    p.ink(kLeaf);
}

// Spout and handle are painted before the body, which covers their lower ends.
void kettle(const Pen& p, const SceneObject& o) {
    p.poly({0.28, -0.32, 0.6, -0.62, 0.62, -0.54, 0.34, -0.16});
    p.ink(o.a);
    cairo_new_sub_path(p.cr);
    cairo_arc(p.cr, 0, -0.64, 0.26, kPi * 1.05, kPi * 1.95);
    p.rope(kInk.mix(kWhite, 0.2), 0.06);
    // The half oval runs from left to right over the top, so the path ends at the right side. The
    // two lines must go on to the right corner first and then the left one, or the outline would
    // cross itself.
    p.ellipse(0, -0.34, 0.4, 0.34, kPi, 2 * kPi);
    cairo_line_to(p.cr, 0.4, 0);
    cairo_line_to(p.cr, -0.4, 0);
    cairo_close_path(p.cr);
    p.ink(o.a);
    p.circle(0, -0.7, 0.055);
    p.ink(kInk.mix(kWhite, 0.2));
}

// Variant 0 wears a top hat, variant 1 a bucket-shaped one, and any other is bare-headed.
void snowman(const Pen& p, const SceneObject& o) {
    p.circle(0, -0.25, 0.25);
    p.circle(0, -0.62, 0.17);
    p.ink(kWhite);
    if (o.variant == 0) {
        p.rect(-0.15, -0.8, 0.3, 0.05);
        p.rect(-0.1, -0.98, 0.2, 0.19);
        p.ink(o.a);
    } else if (o.variant == 1) {
        p.poly({-0.14, -0.76, 0.14, -0.76, 0.1, -0.95, -0.1, -0.95});
        p.ink(o.a);
    }
    p.circle(-0.06, -0.66, 0.022);
    p.circle(0.05, -0.66, 0.022);
    p.circle(0, -0.33, 0.03);
    p.circle(0, -0.2, 0.03);
    p.flat(kInk);
    p.poly({0.0, -0.62, 0.22, -0.59, 0.0, -0.56});
    p.ink(Rgb::hex(0xf59e42));
    // The scarf goes on last. It spans -0.5 to -0.42 and so covers the place where the head,
    // ending at -0.45, meets the body, starting at -0.5.
    p.rrect(-0.17, -0.5, 0.34, 0.08, 0.03);
    p.rect(0.05, -0.47, 0.07, 0.17);
    p.ink(o.b);
}

void present(const Pen& p, const SceneObject& o) {
    p.rect(-0.4, -0.6, 0.8, 0.6);
    p.patterned(o.a, o);
    p.rect(-0.45, -0.7, 0.9, 0.14);
    p.ink(o.a.shade(1.08));
    p.rect(-0.06, -0.7, 0.12, 0.7);
    p.flat(o.b);
    if (o.variant == 0) {
        p.ellipse(-0.15, -0.8, 0.14, 0.09);
        p.ellipse(0.15, -0.8, 0.14, 0.09);
        p.ink(o.b);
    }
}

// The awning is painted last and hangs in front of the shop window and the door. Style 1 puts a
// head in the left upstairs window, centred on it at x = -0.25.
void shop(const Pen& p, const SceneObject& o) {
    p.rect(-0.5, -1.0, 1.0, 1.0);
    p.ink(o.a);
    for (double x : {-0.38, 0.12}) {
        p.rect(x, -0.9, 0.26, 0.22);
        p.ink(kGlass);
    }
    if (o.style == 1) {  // someone waves from upstairs
        p.circle(-0.25, -0.76, 0.06);
        p.ink(Rgb::hex(0xf2c59a));
    }
    p.rect(-0.44, -0.42, 0.52, 0.3);
    p.ink(kGlass);
    p.rrect(0.16, -0.42, 0.24, 0.42, 0.03);
    p.ink(o.b.shade(0.7));
    // Variants 0, 1 and 2 give 4, 6 and 8 stripes. The stripe width is the full 1.08 divided by n,
    // so the awning keeps its size while the stripes get narrower: 0.27 each for variant 0. An
    // even count makes the first and last stripe differ in colour.
    int n = 4 + 2 * o.variant;
    double y0 = -0.6, h = 0.13, w = 1.08 / n;
    for (int i = 0; i < n; ++i) {
        p.rect(-0.54 + i * w, y0, w, h);
        // A circle half a stripe in radius, centred on the lower edge, gives each stripe a rounded
        // end.
        p.circle(-0.54 + (i + 0.5) * w, y0 + h, w / 2);
        p.flat(i % 2 ? o.c : o.b);
    }
    p.rect(-0.54, y0, 1.08, h);
    p.line(o.b.shade(0.6), p.lw);
}

// Variant 1 is the lit lamp. Two places depend on it and belong together: the glow, painted first
// so that it lies behind the post, and the colour of the glass.
void lamp(const Pen& p, const SceneObject& o) {
    if (o.variant == 1) {
        p.circle(0, -0.9, 0.17);
        p.flat(Rgb::hex(0xffe066));
    }
    p.rect(-0.025, -0.85, 0.05, 0.85);
    p.rect(-0.07, -0.07, 0.14, 0.07);
    p.ink(o.a);
    p.poly({-0.09, -0.84, 0.09, -0.84, 0.06, -0.96, -0.06, -0.96});
    p.ink(o.variant == 1 ? Rgb::hex(0xfff6c2) : Rgb::hex(0x9aa3ad));
    p.poly({-0.1, -0.95, 0.1, -0.95, 0, -1.02});
    p.ink(o.a);
}

// Luggage on the roof, present in variant 1, is painted first so that the cabin covers its lower
// edge: it ends at -0.45 and the cabin starts at -0.47.
void car(const Pen& p, const SceneObject& o) {
    if (o.variant == 1) {
        p.rrect(-0.22, -0.55, 0.34, 0.1, 0.03);
        p.ink(o.c);
    }
    p.poly({-0.34, -0.28, -0.24, -0.47, 0.14, -0.47, 0.3, -0.28});
    p.ink(o.a);
    p.rrect(-0.5, -0.3, 1.0, 0.22, 0.07);
    p.ink(o.a);
    p.poly({-0.29, -0.3, -0.21, -0.43, -0.07, -0.43, -0.07, -0.3});
    p.poly({-0.03, -0.3, -0.03, -0.43, 0.12, -0.43, 0.23, -0.3});
    p.flat(o.b);
    p.circle(0.45, -0.22, 0.035);
    p.flat(Rgb::hex(0xfff2a8));
    // Tyres touch the anchor line, since centre and radius are both 0.09. The hubs need a second
    // loop because the tyres are painted together in another colour.
    for (double x : {-0.28, 0.28}) p.circle(x, -0.09, 0.09);
    p.ink(Rgb::hex(0x3b3f4a));
    for (double x : {-0.28, 0.28}) p.circle(x, -0.09, 0.035);
    p.flat(Rgb::hex(0xc8ccd4));
}

// The variant is the index of the lit lamp: 0 the top red one, 1 the amber, 2 the green. The other
// two are darkened, and a variant outside this range would leave all three dark.
void trafficLight(const Pen& p, const SceneObject& o) {
    p.rect(-0.03, -0.6, 0.06, 0.6);
    p.ink(Rgb::hex(0x5a5f6b));
    p.rrect(-0.13, -1.0, 0.26, 0.46, 0.05);
    p.ink(Rgb::hex(0x3b3f4a));
    const Rgb on[3] = {Rgb::hex(0xff4d4d), Rgb::hex(0xffc233), Rgb::hex(0x4cdc6a)};
    for (int i = 0; i < 3; ++i) {
        p.circle(0, -0.91 + i * 0.14, 0.06);
        p.flat(i == o.variant ? on[i] : on[i].shade(0.3));
    }
}

// The x values are left edges; with a width of 0.06 the legs at -0.38 and 0.32 are mirror images.
// The seat is painted over their tops, which reach -0.25 while the seat ends at -0.23.
void bench(const Pen& p, const SceneObject& o) {
    for (double x : {-0.38, 0.32}) p.rect(x, -0.25, 0.06, 0.25);
    p.ink(Rgb::hex(0x4a4f5a));
    p.rrect(-0.5, -0.3, 1.0, 0.07, 0.02);
    p.rrect(-0.48, -0.56, 0.96, 0.08, 0.02);
    p.rrect(-0.48, -0.43, 0.96, 0.08, 0.02);
    p.ink(o.a);
}

// The cap is the upper half of an oval; closing the path draws its flat underside at -0.4. The
// stem reaches up to -0.45 and is painted first, so the cap hides its end. Variant 1 adds white
// spots.
void mushroom(const Pen& p, const SceneObject& o) {
    p.rrect(-0.1, -0.45, 0.2, 0.45, 0.05);
    p.ink(Rgb::hex(0xf5ead0));
    p.ellipse(0, -0.4, 0.42, 0.4, kPi, 2 * kPi);
    cairo_close_path(p.cr);
    p.ink(o.a);
    if (o.variant == 1) {
        p.circle(-0.2, -0.5, 0.06);
        p.circle(0.05, -0.65, 0.07);
        p.circle(0.24, -0.5, 0.05);
        p.flat(kWhite);
    }
}

// The wings come first, and the body covers the line where the upper pair meets at x = 0. Variant
// 1 puts a spot on each upper wing.
void butterfly(const Pen& p, const SceneObject& o) {
    p.ellipse(-0.22, -0.62, 0.22, 0.18);
    p.ellipse(0.22, -0.62, 0.22, 0.18);
    p.ellipse(-0.16, -0.36, 0.14, 0.12);
    p.ellipse(0.16, -0.36, 0.14, 0.12);
    p.ink(o.a);
    if (o.variant == 1) {
        for (double x : {-0.24, 0.24}) p.circle(x, -0.63, 0.08);
        p.flat(o.b);
    }
    p.ellipse(0, -0.5, 0.045, 0.24);
    p.flat(kInk);
    p.segment(-0.02, -0.72, -0.1, -0.88);
    p.segment(0.02, -0.72, 0.1, -0.88);
    p.line(kInk, 0.02);
}

// Made like the cloud: circles for the top and a slab for a flat base, painted as one shape.
// Variant 1 adds five berries on top of it.
void bush(const Pen& p, const SceneObject& o) {
    p.circle(-0.28, -0.25, 0.25);
    p.circle(0.05, -0.4, 0.32);
    p.circle(0.32, -0.24, 0.24);
    p.rrect(-0.52, -0.25, 1.04, 0.25, 0.1);
    p.ink(o.a);
    if (o.variant == 1) {
        for (auto [x, y] :
             {std::pair{-0.3, -0.3}, {0.0, -0.52}, {0.2, -0.3}, {0.35, -0.18}, {-0.1, -0.22}})
            p.circle(x, y, 0.055);
        p.ink(o.c);
    }
}

// The outline starts and ends on y = 0, so the rock lies flat on the ground. The small lighter
// patch near the top is painted flat over it.
void rock(const Pen& p, const SceneObject& o) {
    cairo_set_line_join(p.cr, CAIRO_LINE_JOIN_ROUND);
    p.poly({-0.5, 0, -0.42, -0.42, -0.12, -0.72, 0.25, -0.64, 0.48, -0.3, 0.5, 0});
    p.ink(o.a);
    p.poly({-0.2, -0.5, -0.05, -0.62, 0.05, -0.48});
    p.flat(o.a.mix(kWhite, 0.3));
}

// Three strands that bow to one side low down and to the other higher up. Each is painted on its
// own because the middle one differs in colour.
void seaweed(const Pen& p, const SceneObject& o) {
    for (double x : {-0.18, 0.0, 0.18}) {
        // Comparing with 0.0 is exact here because x is the literal from the list. The middle
        // strand is 1.0 tall, the outer two 0.75.
        double h = x == 0.0 ? 1.0 : 0.75;
        cairo_move_to(p.cr, x, 0);
        cairo_curve_to(p.cr, x - 0.15, -0.3 * h, x + 0.15, -0.6 * h, x, -h);
        p.rope(x == 0.0 ? o.a : o.a.shade(0.85), 0.07);
    }
}

// The object's fields are not used, so all bubbles look alike apart from place and size. The
// circle is stroked and not filled, which leaves the background visible through it.
void bubble(const Pen& p, const SceneObject&) {
    p.circle(0, -0.5, 0.42);
    p.line(Rgb::hex(0xe8f7ff), 0.06);
    p.ellipse(-0.15, -0.68, 0.07, 0.1);
    p.flat(Rgb::hex(0xe8f7ff));
}

// The body is painted near the end so that it covers the inner ends of the legs, eye stalks and
// arms.
void crab(const Pen& p, const SceneObject& o) {
    for (int i = 0; i < 3; ++i) {
        p.segment(-0.22, -0.25 + i * 0.06, -0.46, -0.05 + i * 0.04);
        p.segment(0.22, -0.25 + i * 0.06, 0.46, -0.05 + i * 0.04);
    }
    p.rope(o.a, 0.04);
    p.segment(-0.1, -0.42, -0.12, -0.6);
    p.segment(0.1, -0.42, 0.12, -0.6);
    p.rope(o.a, 0.035);
    p.circle(-0.12, -0.62, 0.06);
    p.circle(0.12, -0.62, 0.06);
    p.ink(kWhite);
    p.circle(-0.12, -0.62, 0.028);
    p.circle(0.12, -0.62, 0.028);
    p.flat(kInk);
    // Height of the claws: raised at -0.68 in variant 1, otherwise level with the body at -0.32.
    // The arms use the same value plus 0.05, so they keep ending at the claws.
    double cy = o.variant == 1 ? -0.68 : -0.32;
    p.segment(-0.25, -0.32, -0.4, cy + 0.05);
    p.segment(0.25, -0.32, 0.4, cy + 0.05);
    p.rope(o.a, 0.05);
    p.ellipse(0, -0.3, 0.32, 0.2);
    p.circle(-0.42, cy, 0.11);
    p.circle(0.42, cy, 0.11);
    p.ink(o.a);
}

// Variant 1 is open and variant 0 closed under a domed lid; any other variant would have no lid at
// all.
void chest(const Pen& p, const SceneObject& o) {
    if (o.variant == 1) {
        p.poly({-0.45, -0.5, 0.45, -0.5, 0.4, -0.92, -0.4, -0.92});
        p.ink(o.a.shade(0.8));
        // The gold is centred at -0.52 and reaches down to -0.44. The front of the chest, painted
        // next, starts at -0.5 and hides the lower part, so the gold seems to lie inside.
        for (double x : {-0.25, -0.05, 0.15, 0.3}) p.circle(x, -0.52, 0.08);
        p.ink(o.b);
    }
    p.rect(-0.45, -0.5, 0.9, 0.5);
    p.ink(o.a);
    if (o.variant == 0) {
        p.ellipse(0, -0.5, 0.45, 0.2, kPi, 2 * kPi);
        cairo_close_path(p.cr);
        p.ink(o.a.shade(1.1));
    }
    p.rect(-0.32, -0.5, 0.08, 0.5);
    p.rect(0.24, -0.5, 0.08, 0.5);
    p.flat(o.b);
    p.rect(-0.06, -0.55, 0.12, 0.13);
    p.ink(o.b);
}

// The tentacles start at -0.6, the flat underside of the bell, and the bell is painted after them.
void jellyfish(const Pen& p, const SceneObject& o) {
    int n = o.variant == 1 ? 5 : 3;
    for (int i = 0; i < n; ++i) {
        // Spreads the tentacles evenly from -0.22 to 0.22: steps of 0.22 for three and 0.11 for
        // five. The count must be at least 2, or this divides by zero.
        double x = -0.22 + i * 0.44 / (n - 1);
        cairo_move_to(p.cr, x, -0.6);
        cairo_curve_to(p.cr, x - 0.1, -0.4, x + 0.1, -0.25, x, -0.05);
    }
    p.rope(o.a.shade(0.9), 0.04);
    p.ellipse(0, -0.6, 0.34, 0.32, kPi, 2 * kPi);
    cairo_close_path(p.cr);
    p.ink(o.a);
}

// The stem and two side branches are separate strokes in one path. A single rope call paints them
// together, so no branch shows an edge across another where they join.
void coral(const Pen& p, const SceneObject& o) {
    cairo_set_line_cap(p.cr, CAIRO_LINE_CAP_ROUND);
    cairo_move_to(p.cr, 0, 0);
    cairo_line_to(p.cr, 0, -0.6);
    cairo_line_to(p.cr, 0.05, -0.9);
    cairo_move_to(p.cr, 0, -0.3);
    cairo_line_to(p.cr, -0.25, -0.55);
    cairo_line_to(p.cr, -0.3, -0.8);
    cairo_move_to(p.cr, 0, -0.45);
    cairo_line_to(p.cr, 0.28, -0.65);
    cairo_line_to(p.cr, 0.3, -0.82);
    p.rope(o.a, 0.11);
}

// The string starts at the kite's lower corner and ends 0.05 below the anchor line.
void kite(const Pen& p, const SceneObject& o) {
    cairo_move_to(p.cr, 0, -0.3);
    cairo_curve_to(p.cr, 0.1, -0.2, -0.1, -0.1, 0.08, 0.05);
    p.line(Rgb::hex(0x6b6470), 0.015);
    int bows = o.variant == 1 ? 4 : 2;
    for (int i = 0; i < bows; ++i) {
        // Places the bows at even steps along the straight line between the string's ends, leaving
        // both ends free: 1/3 and 2/3 for two bows, 0.2 to 0.8 for four.
        double t = (i + 1.0) / (bows + 1), x = 0.08 * t, y = -0.3 + 0.35 * t;
        // The corners are listed in crossing order on purpose for the shape: the outline passes
        // through its own middle and gives two triangles, a bow.
        p.poly({x - 0.06, y - 0.03, x + 0.06, y + 0.03, x + 0.06, y - 0.03, x - 0.06, y + 0.03});
    }
    if (bows) p.ink(o.b);
    p.poly({0, -1.0, 0.3, -0.66, 0, -0.3, -0.3, -0.66});
    p.ink(o.a);
    // Recolours two opposite quarters, the upper right and the lower left, over the finished kite.
    p.poly({0, -1.0, 0.3, -0.66, 0, -0.66});
    p.poly({0, -0.3, -0.3, -0.66, 0, -0.66});
    p.flat(o.b);
}

// Walls, towers and battlements gather in one path, so they look like one piece of sand. Variant 1
// adds a flag whose pole starts at -0.78, the top of the middle tower.
void sandcastle(const Pen& p, const SceneObject& o) {
    if (o.variant == 1) {
        p.segment(0, -0.78, 0, -1.05);
        p.line(kWood, 0.025);
        p.poly({0, -1.05, 0.2, -0.98, 0, -0.91});
        p.ink(o.b);
    }
    p.rect(-0.45, -0.35, 0.9, 0.35);
    p.rect(-0.45, -0.62, 0.24, 0.3);
    p.rect(0.21, -0.62, 0.24, 0.3);
    p.rect(-0.12, -0.78, 0.24, 0.45);
    // Left edges of the battlements, two to each side tower, flush with its sides: the left tower
    // ends at -0.45 + 0.24 = -0.21, and so does -0.29 + 0.08.
    for (double x : {-0.45, -0.29, 0.21, 0.37}) p.rect(x, -0.7, 0.08, 0.1);
    p.ink(o.a);
    // The doorway is built like the kettle's body: half an oval, then down the right side and back
    // along the ground.
    p.ellipse(0, -0.12, 0.08, 0.12, kPi, 2 * kPi);
    cairo_line_to(p.cr, 0.08, 0);
    cairo_line_to(p.cr, -0.08, 0);
    cairo_close_path(p.cr);
    p.flat(o.a.shade(0.6));
}

// The handle's half circle is drawn before the body and ends at rim height, -0.7. The walls taper,
// which is why the band is narrower than the rim: at -0.52, the band's lower edge, half the width
// is about 0.34 instead of 0.36.
void bucket(const Pen& p, const SceneObject& o) {
    cairo_new_sub_path(p.cr);
    cairo_arc(p.cr, 0, -0.7, 0.34, kPi, 2 * kPi);
    p.line(kInk, 0.03);
    p.poly({-0.36, -0.7, 0.36, -0.7, 0.28, 0, -0.28, 0});
    p.patterned(o.a, o);
    p.rect(-0.34, -0.6, 0.67, 0.08);
    p.flat(o.b);
}

void palm(const Pen& p, const SceneObject& o) {
    cairo_move_to(p.cr, 0, 0);
    cairo_curve_to(p.cr, 0.02, -0.35, 0.05, -0.6, 0.16, -0.8);
    p.rope(o.b, 0.09);
    // Directions of the leaves in radians. Angle 0 points right and negative angles turn upwards,
    // so -1.3 is nearly straight up.
    const double angles[5] = {-2.7, -2.0, -1.3, -0.6, 0.1};
    for (double a : angles) {
        // Each leaf is laid out along the x axis and turned about the crown. The restore undoes
        // the turn but not the path, whose points are already placed, so one ink call after the
        // loop paints all five leaves. A leaf begins 0.02 behind the crown, 0.22 - 0.24, so they
        // overlap there.
        cairo_save(p.cr);
        cairo_translate(p.cr, 0.16, -0.82);
        cairo_rotate(p.cr, a);
        p.ellipse(0.22, 0, 0.24, 0.07);
        cairo_restore(p.cr);
    }
    p.ink(o.a);
    if (o.variant == 1) {
        p.circle(0.11, -0.76, 0.05);
        p.circle(0.2, -0.75, 0.05);
        p.ink(Rgb::hex(0x7a5230));
    }
}

// Three coloured wedges of 60 degrees on a white ball, starting at 0, 120 and 240 degrees. The
// gaps between them stay white, and the white cap hides the point where the wedges meet.
void ball(const Pen& p, const SceneObject& o) {
    p.circle(0, -0.5, 0.45);
    p.ink(kWhite);
    for (int i = 0; i < 3; ++i) {
        double t0 = i * 2 * kPi / 3, t1 = t0 + kPi / 3;
        cairo_move_to(p.cr, 0, -0.5);
        cairo_arc(p.cr, 0, -0.5, 0.45, t0, t1);
        cairo_close_path(p.cr);
        p.flat(i == 1 ? o.b : o.a);
    }
    p.circle(0, -0.5, 0.08);
    p.flat(kWhite);
}

// The runner with its curled front is painted first, then the struts, and the seat last so that it
// covers their tops.
void sled(const Pen& p, const SceneObject& o) {
    cairo_move_to(p.cr, -0.45, -0.05);
    cairo_line_to(p.cr, 0.38, -0.05);
    cairo_curve_to(p.cr, 0.52, -0.05, 0.52, -0.22, 0.42, -0.24);
    p.rope(Rgb::hex(0x5a5f6b), 0.04);
    for (double x : {-0.3, 0.2}) p.rect(x, -0.25, 0.05, 0.2);
    p.flat(Rgb::hex(0x5a5f6b));
    p.rrect(-0.45, -0.34, 0.85, 0.11, 0.03);
    p.ink(o.a);
}

// Variant 1 puts a bird in the hole. Its head has a radius of 0.075 against 0.08 for the hole, so
// it almost fills it, and the beak sticks out to the right.
void birdhouse(const Pen& p, const SceneObject& o) {
    p.rect(-0.04, -0.45, 0.08, 0.45);
    p.ink(kWood);
    p.rect(-0.22, -0.8, 0.44, 0.36);
    p.ink(o.a);
    p.poly({-0.3, -0.78, 0, -1.0, 0.3, -0.78});
    p.ink(o.b);
    p.circle(0, -0.64, 0.08);
    p.flat(kInk);
    if (o.variant == 1) {
        p.circle(0, -0.66, 0.075);
        p.ink(Rgb::hex(0xf7d547));
        p.poly({0.06, -0.67, 0.13, -0.64, 0.06, -0.61});
        p.ink(Rgb::hex(0xf59e42));
    }
}

// The body is painted after spout and handle and hides the inner end of the spout, which starts at
// x = 0.2 while the body reaches 0.22. The handle is a half circle standing on the body's top edge
// at -0.55.
void wateringCan(const Pen& p, const SceneObject& o) {
    p.segment(0.2, -0.3, 0.5, -0.62);
    p.rope(o.a, 0.06);
    p.ellipse(0.52, -0.64, 0.06, 0.08);
    p.ink(o.a);
    cairo_new_sub_path(p.cr);
    cairo_arc(p.cr, -0.05, -0.55, 0.2, kPi, 2 * kPi);
    p.rope(o.a.shade(0.85), 0.05);
    p.rrect(-0.3, -0.55, 0.52, 0.55, 0.06);
    p.ink(o.a);
}

// The shell is painted over the body, and the spiral over the shell.
void snail(const Pen& p, const SceneObject& o) {
    p.rrect(-0.45, -0.12, 0.85, 0.12, 0.06);
    p.rrect(0.26, -0.42, 0.14, 0.4, 0.07);
    p.ink(o.b);
    p.segment(0.3, -0.4, 0.26, -0.55);
    p.segment(0.37, -0.4, 0.42, -0.55);
    p.line(o.b.shade(0.6), 0.02);
    p.circle(-0.08, -0.38, 0.3);
    p.ink(o.a);
    cairo_new_sub_path(p.cr);
    // Draws the spiral as 40 short lines. The angle grows by 0.28 radians per step, about 1.8
    // turns in all, while the radius grows from 0.03 to 0.25 and so stays inside the shell's 0.3.
    // The first cairo_line_to has no current point and acts as a move.
    for (int i = 0; i <= 40; ++i) {
        double t = i * 0.28, r = 0.03 + 0.0055 * i;
        cairo_line_to(p.cr, -0.08 + r * std::cos(t), -0.38 + r * std::sin(t));
    }
    p.line(o.a.shade(0.6), 0.025);
}

// The tail stretches to x = -0.95 while the head ends at 0.14, so the picture lies mostly to the
// left of the object's point. The head is painted last and covers the tail's blunt end.
void comet(const Pen& p, const SceneObject& o) {
    p.poly({-0.05, -0.62, -0.95, -0.45, -0.05, -0.38});
    p.flat(o.a.mix(Rgb::hex(0x1b1f4b), 0.35));
    p.circle(0, -0.5, 0.14);
    p.ink(o.a);
}

void pottedPlant(const Pen& p, const SceneObject& o) {
    // Pairs of x and leaf height. The centre is set half a height above -0.38, so all leaves start
    // at the same level; the pot, whose rim is at -0.45, is painted later and hides their lower
    // ends.
    for (auto [x, h] : {std::pair{-0.16, 0.5}, {0.0, 0.65}, {0.16, 0.5}})
        p.ellipse(x, -0.38 - h / 2, 0.08, h / 2);
    p.ink(kLeaf);
    // The flower in variant 1 sits near the tip of the middle leaf, which reaches -0.38 - 0.65 =
    // -1.03.
    if (o.variant == 1) {
        p.star(0, -1.0, 0.13, 0.07, 6);
        p.ink(o.b);
    }
    p.poly({-0.3, -0.45, 0.3, -0.45, 0.22, 0, -0.22, 0});
    p.ink(o.a);
}

// The legs go first and the wool covers their tops. Six puffs share one path and so make one
// fleece; the head and ear are painted over it in the colour of the legs.
void sheep(const Pen& p, const SceneObject& o) {
    const Rgb legs = Rgb::hex(0x3b3640);
    for (double x : {-0.32, -0.14, 0.12, 0.3}) p.rrect(x, -0.3, 0.07, 0.3, 0.03);
    p.ink(legs);
    for (auto [x, y, r] : {std::tuple{-0.3, -0.45, 0.18},
                           {-0.08, -0.55, 0.2},
                           {0.16, -0.5, 0.19},
                           {0.28, -0.38, 0.14},
                           {-0.05, -0.35, 0.2},
                           {-0.35, -0.32, 0.12}})
        p.circle(x, y, r);
    p.ink(o.a);
    p.ellipse(0.5, -0.56, 0.13, 0.16);
    p.ink(legs);
    p.ellipse(0.42, -0.7, 0.08, 0.04);
    p.ink(legs);
    p.circle(0.55, -0.6, 0.025);
    p.flat(kWhite);
}

// The variant picks the picture inside: 0 a landscape, 1 a flower, anything else a heart.
void frame(const Pen& p, const SceneObject& o) {
    p.rect(-0.55, -1.0, 1.1, 1.0);
    p.ink(o.a);
    p.rect(-0.45, -0.9, 0.9, 0.8);
    p.flat(Rgb::hex(0xfdf8ee));
    // Limits the picture to the opening. The hills need this, since their outer corners at -0.5
    // and 0.55 lie beyond its edges at -0.45 and 0.45.
    cairo_save(p.cr);
    p.rect(-0.45, -0.9, 0.9, 0.8);
    cairo_clip(p.cr);
    if (o.variant == 0) {  // hills under a sun
        p.rect(-0.45, -0.9, 0.9, 0.8);
        p.flat(Rgb::hex(0xbfe6ff));
        p.circle(0.2, -0.68, 0.1);
        p.flat(Rgb::hex(0xf7d547));
        p.poly({-0.5, -0.1, -0.2, -0.55, 0.1, -0.1});
        p.poly({-0.05, -0.1, 0.25, -0.45, 0.55, -0.1});
        p.flat(Rgb::hex(0x4caf6a));
    } else if (o.variant == 1) {  // a flower
        p.segment(0, -0.1, 0, -0.5);
        p.line(kLeaf, 0.05);
        // Six petals at steps of 60 degrees around the flower's heart, which is painted after them
        // and covers the middle.
        for (int i = 0; i < 6; ++i) {
            double t = i * kPi / 3;
            p.circle(0.13 * std::cos(t), -0.58 + 0.13 * std::sin(t), 0.09);
        }
        p.flat(o.b);
        p.circle(0, -0.58, 0.07);
        p.flat(Rgb::hex(0xf7d547));
    } else {  // a heart
        p.circle(-0.13, -0.6, 0.15);
        p.circle(0.13, -0.6, 0.15);
        p.poly({-0.27, -0.53, 0.27, -0.53, 0, -0.2});
        p.flat(Rgb::hex(0xe85d5d));
    }
    cairo_restore(p.cr);
}

// From back to front: wall, roof, snow, door, loft window. Style 1 brings the snow, and variant 1
// lights the window by changing its colour.
void barn(const Pen& p, const SceneObject& o) {
    p.rect(-0.5, -0.62, 1.0, 0.62);
    p.ink(o.a);
    p.poly({-0.56, -0.6, -0.34, -0.92, 0.34, -0.92, 0.56, -0.6});
    p.ink(o.b);
    if (o.style == 1) {  // snow on the roof
        p.poly({-0.5, -0.7, -0.33, -0.95, 0.33, -0.95, 0.5, -0.7, 0.3, -0.82, -0.3, -0.82});
        p.flat(kWhite);
    }
    p.rect(-0.2, -0.42, 0.4, 0.42);
    p.ink(o.a.shade(0.8));
    p.segment(-0.2, -0.42, 0.2, 0);
    p.segment(0.2, -0.42, -0.2, 0);
    p.line(kWhite, 0.035);
    p.rect(-0.1, -0.78, 0.2, 0.14);
    p.ink(o.variant == 1 ? Rgb::hex(0xf2d06b) : Rgb::hex(0x5a3a2a));
}

// The straws all lean by 0.05 to the right. The band is as wide as the bale and is painted last,
// across the straws.
void hayBale(const Pen& p, const SceneObject& o) {
    p.rrect(-0.6, -0.72, 1.2, 0.72, 0.12);
    p.ink(o.a);
    for (double x : {-0.3, 0.0, 0.3}) p.segment(x, -0.68, x + 0.05, -0.04);
    p.line(o.a.shade(0.75), 0.03);
    p.rect(-0.6, -0.45, 1.2, 0.06);
    p.flat(o.b);
}

// The rails are painted first and the posts stand in front of them.
void fence(const Pen& p, const SceneObject& o) {
    p.rect(-0.84, -0.4, 1.68, 0.08);
    p.rect(-0.84, -0.2, 1.68, 0.08);
    p.ink(o.a.shade(0.9));
    int posts = o.variant == 1 ? 5 : 4;
    for (int i = 0; i < posts; ++i) {
        // Spaces the posts evenly between fixed ends at -0.78 and 0.78, so the fence keeps its
        // width: steps of 0.52 for four posts and 0.39 for five.
        double x = -0.78 + i * 1.56 / (posts - 1);
        p.poly({x - 0.06, 0, x - 0.06, -0.46, x, -0.54, x + 0.06, -0.46, x + 0.06, 0});
    }
    p.ink(o.a);
}

// The legs are painted before the body, which covers their tops. Head and comb follow, so the comb
// lies over the head.
void chicken(const Pen& p, const SceneObject& o) {
    p.segment(-0.06, -0.2, -0.08, 0);
    p.segment(0.08, -0.2, 0.1, 0);
    p.line(Rgb::hex(0xf59e42), 0.04);
    p.ellipse(-0.02, -0.42, 0.36, 0.26);
    p.poly({-0.3, -0.5, -0.46, -0.78, -0.24, -0.6});
    p.ink(o.a);
    p.circle(0.26, -0.7, 0.15);
    p.ink(o.a);
    p.poly({0.38, -0.72, 0.5, -0.68, 0.38, -0.64});
    p.ink(Rgb::hex(0xf59e42));
    p.circle(0.22, -0.86, 0.06);
    p.circle(0.3, -0.86, 0.05);
    p.ink(Rgb::hex(0xe85d5d));
    p.circle(0.29, -0.72, 0.025);
    p.flat(kInk);
    // The chick's centre is 0.1 above the anchor line and its radius is 0.1, so it rests on the
    // ground.
    if (o.variant == 1) {  // a chick beside it
        p.circle(-0.36, -0.1, 0.1);
        p.ink(Rgb::hex(0xf7d547));
    }
}

// An arm is an upright piece plus a short link to the stem. All pieces share one ink call, so they
// join without inner edges. Variant 1 has a second arm on the right, set 0.1 higher than the left
// one at the link.
void cactus(const Pen& p, const SceneObject& o) {
    p.rrect(-0.1, -0.98, 0.2, 0.98, 0.1);
    p.rrect(-0.32, -0.68, 0.12, 0.34, 0.06);
    p.rrect(-0.32, -0.4, 0.3, 0.1, 0.05);
    if (o.variant == 1) {
        p.rrect(0.2, -0.82, 0.12, 0.4, 0.06);
        p.rrect(0.02, -0.5, 0.3, 0.1, 0.05);
    }
    p.ink(o.a);
    p.segment(0, -0.9, 0, -0.05);
    p.line(o.a.shade(0.75), 0.025);
    p.circle(0, -0.99, 0.07);
    p.ink(o.b);
}

// Variant 1 lights the inside by giving the opening a warm colour; otherwise it is a dark shade of
// the cloth. The opening's point at -0.36 lies well inside the tent's outline.
void tent(const Pen& p, const SceneObject& o) {
    p.poly({-0.65, 0, 0, -0.8, 0.65, 0});
    p.patterned(o.a, o);
    p.poly({-0.16, 0, 0, -0.36, 0.16, 0});
    p.ink(o.variant == 1 ? Rgb::hex(0xf2d06b) : o.a.shade(0.45));
    p.segment(0, -0.8, 0.08, -0.95);
    p.line(kInk, 0.03);
    p.poly({0.08, -0.95, 0.26, -0.9, 0.08, -0.85});
    p.ink(o.b);
}

void lighthouse(const Pen& p, const SceneObject& o) {
    p.poly({-0.2, 0, -0.14, -0.72, 0.14, -0.72, 0.2, 0});
    p.ink(kWhite);
    for (double y : {-0.16, -0.44}) {
        p.poly({-0.19 + (y + 0.16) * 0.08, y, -0.18 + (y + 0.16) * 0.08, y - 0.12,
                0.18 - (y + 0.16) * 0.08, y - 0.12, 0.19 - (y + 0.16) * 0.08, y});
    }
    p.ink(o.a);
    // The lamp room stands on the tower's top at -0.72, and the roof starts where the room ends,
    // at -0.86. Variant 1 changes the glass colour so that the lamp looks lit.
    p.rect(-0.12, -0.86, 0.24, 0.14);
    p.ink(o.variant == 1 ? Rgb::hex(0xfff3a0) : kGlass);
    p.poly({-0.17, -0.86, 0, -0.98, 0.17, -0.86});
    p.ink(o.a);
}

// The float is painted after the body and covers its lower edge. Variant 1 adds a lamp at the top
// of the mast, which is why the mast starts almost at the same height, -0.96 against -0.98.
void buoy(const Pen& p, const SceneObject& o) {
    p.segment(0, -0.96, 0, -0.6);
    p.line(kInk, 0.035);
    p.poly({-0.2, -0.2, -0.12, -0.62, 0.12, -0.62, 0.2, -0.2});
    p.ink(o.a);
    p.rect(-0.17, -0.46, 0.34, 0.1);
    p.flat(kWhite);
    p.ellipse(0, -0.16, 0.3, 0.12);
    p.ink(o.a.shade(0.8));
    if (o.variant == 1) {
        p.circle(0, -0.98, 0.06);
        p.ink(Rgb::hex(0xf7d547));
    }
}

// Legs and drawer come before the top, which covers their upper ends: it spans -0.7 to -0.6. The
// book in variant 1 is painted last and lies across the top's edge.
void desk(const Pen& p, const SceneObject& o) {
    p.rect(-0.62, -0.62, 0.08, 0.62);
    p.rect(0.54, -0.62, 0.08, 0.62);
    p.ink(o.a.shade(0.8));
    p.rect(0.12, -0.56, 0.42, 0.3);
    p.ink(o.a.shade(0.92));
    p.circle(0.33, -0.41, 0.03);
    p.flat(kInk);
    p.rrect(-0.7, -0.7, 1.4, 0.1, 0.02);
    p.ink(o.a);
    if (o.variant == 1) {  // an open exercise book on top
        p.poly({-0.4, -0.7, -0.1, -0.74, 0.2, -0.7, -0.1, -0.67});
        p.ink(kWhite);
    }
}

// The holder is an arc on the left side, running from the bottom to the top at radius 0.37, a
// little outside the ball's 0.32. The patches of land are painted flat and lie within the ball.
void globe(const Pen& p, const SceneObject& o) {
    p.poly({-0.2, 0, 0.2, 0, 0.06, -0.12, -0.06, -0.12});
    p.ink(o.b);
    p.rect(-0.025, -0.26, 0.05, 0.14);
    p.flat(o.b.shade(0.8));
    cairo_new_sub_path(p.cr);
    cairo_arc(p.cr, 0, -0.6, 0.37, 0.5 * kPi, 1.5 * kPi);
    p.line(o.b.shade(0.8), 0.035);
    p.circle(0, -0.6, 0.32);
    p.ink(o.a);
    p.ellipse(-0.1, -0.7, 0.12, 0.09);
    p.ellipse(0.12, -0.5, 0.1, 0.13);
    p.ellipse(0.08, -0.8, 0.07, 0.05);
    p.flat(Rgb::hex(0x6cc25a));
}

// Four books from left to right, each with its own width, height and colour; the fourth colour is
// a mixture of the first two.
void books(const Pen& p, const SceneObject& o) {
    const Rgb spines[4] = {o.a, o.b, o.c, o.a.mix(o.b, 0.5)};
    double x = -0.46;
    const double widths[4] = {0.18, 0.24, 0.16, 0.2}, heights[4] = {0.72, 0.8, 0.64, 0.76};
    for (int i = 0; i < 4; ++i) {
        if (o.variant == 1 && i == 3) {  // the last one leans on the others
            p.poly({x, 0, x + 0.2, 0, x + 0.55, -0.62, x + 0.37, -0.7});
        } else {
            p.rect(x, -heights[i], widths[i], heights[i]);
        }
        p.ink(spines[i]);
        p.rect(x + 0.03, -heights[i] + 0.1, widths[i] - 0.06, 0.05);
        // A leaning book gets no label, but its rectangle is already in the path. Clearing the
        // path drops it, so it cannot be painted together with a later shape.
        if (!(o.variant == 1 && i == 3)) p.flat(kWhite.mix(spines[i], 0.3));
        cairo_new_path(p.cr);
        // Leaves a gap of 0.01 between books: the left edges are -0.46, -0.27, -0.02 and 0.15.
        x += widths[i] + 0.01;
    }
}

// The carrying loop is a half circle painted before the bag. The pocket lies over the patterned
// cloth, and the dark line along the pocket's top edge at -0.4 is its opening.
void backpack(const Pen& p, const SceneObject& o) {
    cairo_new_sub_path(p.cr);
    cairo_arc(p.cr, 0, -0.84, 0.12, kPi, 2 * kPi);
    p.line(o.a.shade(0.7), 0.05);
    p.rrect(-0.34, -0.86, 0.68, 0.86, 0.2);
    p.patterned(o.a, o);
    p.rrect(-0.24, -0.4, 0.48, 0.3, 0.08);
    p.ink(o.b);
    p.segment(-0.2, -0.4, 0.2, -0.4);
    p.line(kInk, 0.02);
}

// Painted in layers of the same colour: ears, then body with arms and feet, then the head over
// both. Separate ink calls keep the head apart from the body.
void teddy(const Pen& p, const SceneObject& o) {
    for (double x : {-0.26, 0.26}) p.circle(x, -0.9, 0.1);
    p.ink(o.a);
    p.ellipse(0, -0.32, 0.3, 0.32);
    for (double x : {-0.3, 0.3}) p.ellipse(x, -0.42, 0.1, 0.16);
    for (double x : {-0.18, 0.18}) p.ellipse(x, -0.06, 0.13, 0.08);
    p.ink(o.a);
    p.circle(0, -0.76, 0.24);
    p.ink(o.a);
    // Belly and muzzle go on in one lighter tone after the head, since the muzzle lies on it. Eyes
    // and nose follow on top.
    p.ellipse(0, -0.32, 0.17, 0.19);
    p.ellipse(0, -0.7, 0.1, 0.07);
    p.flat(o.a.mix(kWhite, 0.45));
    p.circle(-0.09, -0.8, 0.03);
    p.circle(0.09, -0.8, 0.03);
    p.circle(0, -0.72, 0.035);
    p.flat(kInk);
    if (o.variant == 1) {  // a bow tie
        p.poly({0, -0.55, -0.16, -0.62, -0.16, -0.48});
        p.poly({0, -0.55, 0.16, -0.62, 0.16, -0.48});
        p.ink(o.b);
    }
}

void blocks(const Pen& p, const SceneObject& o) {
    const Rgb cs[3] = {o.a, o.b, o.c};
    // Upper left corners of the blocks, which are 0.44 wide and high. The third ends at -0.88 +
    // 0.44 = -0.44, exactly on top of the other two, and bridges the gap between them.
    const double at[3][2] = {{-0.48, -0.44}, {0.04, -0.44}, {-0.2, -0.88}};
    for (int i = 0; i < 3; ++i) {
        p.rrect(at[i][0], at[i][1], 0.44, 0.44, 0.04);
        p.ink(cs[i]);
        p.rrect(at[i][0] + 0.1, at[i][1] + 0.1, 0.24, 0.24, 0.03);
        p.line(kWhite, 0.035);
    }
}

// The legs reach 0.02 into the trunk and are painted before it. The head ends at -0.64 and the
// trunk starts at -0.62, which leaves a narrow gap. Variant 1 changes the colour of both eyes.
void robot(const Pen& p, const SceneObject& o) {
    for (double x : {-0.14, 0.14}) p.rect(x - 0.06, -0.2, 0.12, 0.2);
    p.ink(o.a.shade(0.8));
    p.rrect(-0.28, -0.62, 0.56, 0.44, 0.05);
    p.ink(o.a);
    p.rect(-0.14, -0.52, 0.28, 0.16);
    p.ink(o.b);
    p.rrect(-0.22, -0.9, 0.44, 0.26, 0.05);
    p.ink(o.a);
    p.segment(0, -0.9, 0, -0.98);
    p.line(kInk, 0.025);
    p.circle(0, -0.99, 0.04);
    p.ink(o.c);
    Rgb eye = o.variant == 1 ? Rgb::hex(0xe85d5d) : Rgb::hex(0x9fe6ff);
    p.circle(-0.09, -0.78, 0.05);
    p.circle(0.09, -0.78, 0.05);
    p.ink(eye);
}

void drum(const Pen& p, const SceneObject& o) {
    p.rect(-0.42, -0.62, 0.84, 0.52);
    p.patterned(o.a, o);
    p.ellipse(0, -0.62, 0.42, 0.12);
    p.ink(Rgb::hex(0xfbf1d5));
    // Angles 0 to pi trace the lower half of the oval, so the trim bends round the front of the
    // drum. The sticks come last and lie across the skin.
    p.ellipse(0, -0.1, 0.42, 0.1, 0, kPi);
    p.line(o.b, 0.06);
    p.segment(0.1, -0.66, 0.4, -0.8);
    p.segment(-0.1, -0.66, -0.36, -0.82);
    p.line(kWood, 0.04);
}

// Body and tail come first and the head is painted over them. The wing is a flat darker oval,
// placed last and well inside the body.
void duck(const Pen& p, const SceneObject& o) {
    p.ellipse(-0.05, -0.25, 0.4, 0.22);
    p.poly({-0.4, -0.3, -0.52, -0.5, -0.3, -0.4});
    p.ink(o.a);
    p.circle(0.22, -0.56, 0.18);
    p.ink(o.a);
    p.poly({0.36, -0.58, 0.52, -0.52, 0.36, -0.48});
    p.ink(Rgb::hex(0xf59e42));
    p.circle(0.26, -0.6, 0.03);
    p.flat(kInk);
    p.ellipse(-0.08, -0.28, 0.18, 0.09);
    p.flat(o.a.shade(0.85));
}

// The rail spans -1.0 to -0.95 and the cloth, painted after it, starts at -0.96, so the towel
// seems to hang from it.
void towel(const Pen& p, const SceneObject& o) {
    p.rect(-0.34, -1.0, 0.68, 0.05);
    p.ink(Rgb::hex(0xb0b6c0));
    p.rect(-0.26, -0.96, 0.52, 0.9);
    p.patterned(o.a, o);
    p.rect(-0.26, -0.2, 0.52, 0.07);
    p.flat(o.b);
}

// The variant changes nothing but the colour of the cap. The label has a fixed colour and lies
// inside the body, which is 0.34 wide against 0.26.
void bottle(const Pen& p, const SceneObject& o) {
    p.rrect(-0.17, -0.7, 0.34, 0.7, 0.07);
    p.ink(o.a);
    p.rect(-0.07, -0.88, 0.14, 0.2);
    p.ink(o.a);
    p.rect(-0.09, -0.98, 0.18, 0.1);
    p.ink(o.variant == 1 ? o.c : o.b);
    p.rect(-0.13, -0.5, 0.26, 0.24);
    p.flat(kWhite);
}

void crate(const Pen& p, const SceneObject& o) {
    // Fruit heaped above the rim, then the slatted box in front.
    for (double x : {-0.42, -0.2, 0.02, 0.24, 0.44}) p.circle(x, -0.58, 0.13);
    for (double x : {-0.3, -0.08, 0.14, 0.34}) p.circle(x, -0.7, 0.12);
    p.ink(o.b);
    // The box starts at -0.56 and the lower row of fruit is centred at -0.58, so the front hides
    // nearly half of that row.
    p.rect(-0.6, -0.56, 1.2, 0.56);
    p.ink(o.a);
    for (double y : {-0.38, -0.2}) p.segment(-0.58, y, 0.58, y);
    p.line(o.a.shade(0.7), 0.025);
}

void basket(const Pen& p, const SceneObject& o) {
    cairo_new_sub_path(p.cr);
    cairo_arc(p.cr, 0, -0.44, 0.36, kPi, 2 * kPi);
    p.line(o.a.shade(0.7), 0.06);
    // The fruit is centred on the rim at -0.46, and the basket painted next hides the lower
    // halves.
    for (double x : {-0.3, -0.1, 0.1, 0.3}) p.circle(x, -0.46, 0.12);
    p.ink(o.b);
    p.poly({-0.55, -0.46, 0.55, -0.46, 0.42, 0, -0.42, 0});
    p.ink(o.a);
    for (double y : {-0.32, -0.16}) p.segment(-0.5, y, 0.5, y);
    p.line(o.a.shade(0.7), 0.025);
}

// The icing is a band with round drips centred on its lower edge at -0.46. Variant 1 has a candle
// with a flame, any other a cherry; both stand on the icing's top at -0.56.
void cake(const Pen& p, const SceneObject& o) {
    p.ellipse(0, -0.03, 0.5, 0.05);
    p.ink(kWhite);
    p.rect(-0.4, -0.5, 0.8, 0.46);
    p.patterned(o.a, o);
    p.rect(-0.42, -0.56, 0.84, 0.1);
    p.ink(o.b);
    for (double x : {-0.3, -0.1, 0.1, 0.3}) p.circle(x, -0.46, 0.05);
    p.ink(o.b);
    if (o.variant == 1) {
        p.rect(-0.03, -0.8, 0.06, 0.24);
        p.ink(o.c);
        p.ellipse(0, -0.86, 0.04, 0.06);
        p.flat(Rgb::hex(0xf9c548));
    } else {
        p.circle(0, -0.64, 0.08);
        p.ink(Rgb::hex(0xe85d5d));
    }
}

void cupcake(const Pen& p, const SceneObject& o) {
    p.poly({-0.3, -0.46, 0.3, -0.46, 0.22, 0, -0.22, 0});
    p.ink(o.a);
    // The folds lean inwards towards the base, ending at 0.75 of their starting x. That is close
    // to the taper of the paper case, 0.22 against 0.3.
    for (double x : {-0.15, 0.0, 0.15}) p.segment(x, -0.44, x * 0.75, -0.02);
    p.line(o.a.shade(0.8), 0.025);
    p.circle(-0.18, -0.52, 0.16);
    p.circle(0.18, -0.52, 0.16);
    p.circle(0, -0.66, 0.2);
    p.ink(o.b);
    // Variant 1 has a cherry on top, any other has four sprinkles scattered over the icing.
    if (o.variant == 1) {
        p.circle(0, -0.9, 0.08);
        p.ink(Rgb::hex(0xe85d5d));
    } else {
        for (auto [x, y] : {std::pair{-0.12, -0.6}, {0.1, -0.7}, {0.2, -0.52}, {-0.02, -0.5}})
            p.rect(x, y, 0.05, 0.02);
        p.flat(o.c);
    }
}

// The eyes are built in three passes, bulge, white and pupil, because each pass has one colour for
// both sides.
void frog(const Pen& p, const SceneObject& o) {
    p.ellipse(0, -0.22, 0.38, 0.22);
    p.ellipse(-0.36, -0.06, 0.14, 0.06);
    p.ellipse(0.36, -0.06, 0.14, 0.06);
    p.ink(o.a);
    for (double x : {-0.18, 0.18}) p.circle(x, -0.46, 0.12);
    p.ink(o.a);
    for (double x : {-0.18, 0.18}) p.circle(x, -0.47, 0.07);
    p.flat(kWhite);
    // The pupils sit 0.02 to the right of the eye centres at -0.18 and 0.18, so the frog looks to
    // that side.
    for (double x : {-0.16, 0.2}) p.circle(x, -0.47, 0.035);
    p.flat(kInk);
    cairo_new_sub_path(p.cr);
    // The angles cover the lower part of the circle, which makes the mouth a smile.
    cairo_arc(p.cr, 0, -0.3, 0.16, 0.2 * kPi, 0.8 * kPi);
    p.line(o.a.shade(0.55), 0.025);
    p.ellipse(0, -0.16, 0.2, 0.08);
    p.flat(o.a.mix(kWhite, 0.45));
}

// A flat oval with a notch. The unit circle is scaled to 0.62 by 0.16 and centred at -1.0 in
// scaled units, so its lower edge is on y = 0. The scaling is undone before ink.
void lilyPad(const Pen& p, const SceneObject& o) {
    cairo_new_sub_path(p.cr);
    cairo_save(p.cr);
    cairo_scale(p.cr, 0.62, 0.16);
    // The arc runs from 27 to 351 degrees; the missing 36 degrees on the right, closed by way of
    // the centre, are the notch.
    cairo_arc(p.cr, 0, -1.0, 1, 0.15 * kPi, 1.95 * kPi);
    cairo_line_to(p.cr, 0, -1.0);
    cairo_close_path(p.cr);
    cairo_restore(p.cr);
    p.ink(o.a);
    if (o.variant == 1) {
        p.star(-0.1, -0.22, 0.13, 0.06, 6);
        p.ink(o.b);
        p.circle(-0.1, -0.22, 0.04);
        p.flat(Rgb::hex(0xf7d547));
    }
}

void reeds(const Pen& p, const SceneObject& o) {
    const double xs[4] = {-0.2, -0.06, 0.08, 0.2}, hs[4] = {0.8, 1.0, 0.9, 0.7};
    for (int i = 0; i < 4; ++i) {
        // The stems spread like a fan: each starts at half the x where it ends.
        p.segment(xs[i] * 0.5, 0, xs[i], -hs[i]);
    }
    p.line(o.a, 0.035);
    // Three of the four reeds carry a seed head, the third does not. A head starts 0.02 below its
    // stem's tip.
    for (int i = 0; i < 4; i += 1)
        if (i != 2) p.rrect(xs[i] - 0.035, -hs[i] + 0.02, 0.07, 0.22, 0.035);
    p.ink(o.b);
}

// The spines are one zigzag outline over the back; closing the path draws the straight belly. The
// snout is painted over the right end.
void hedgehog(const Pen& p, const SceneObject& o) {
    cairo_new_sub_path(p.cr);
    for (int i = 0; i <= 12; ++i) {
        // Thirteen points from the left over the top to the right. Odd ones lie at 0.56 and even
        // ones at 0.44, which gives six spikes and starts and ends the outline on the inner
        // radius.
        double t = kPi + i * kPi / 12, r = i % 2 ? 0.56 : 0.44;
        double x = -0.06 + r * std::cos(t), y = -0.04 + r * 1.05 * std::sin(t);
        if (i == 0)
            cairo_move_to(p.cr, x, y);
        else
            cairo_line_to(p.cr, x, y);
    }
    cairo_close_path(p.cr);
    p.ink(o.a);
    p.poly({0.26, -0.04, 0.3, -0.32, 0.56, -0.1});
    p.ink(o.b);
    p.circle(0.56, -0.11, 0.035);
    p.circle(0.36, -0.2, 0.03);
    p.flat(kInk);
}

void leafPile(const Pen& p, const SceneObject& o) {
    const Rgb cs[3] = {o.a, o.b, o.c};
    int i = 0;
    for (auto [x, y, r] : {std::tuple{-0.45, -0.12, 0.2},
                           {0.45, -0.12, 0.2},
                           {-0.2, -0.22, 0.26},
                           {0.2, -0.24, 0.26},
                           {0.0, -0.3, 0.22}}) {
        p.ellipse(x, y, r * 1.3, r);
        // The colours go round in turn, so the five heaps get o.a, o.b, o.c, o.a and o.b. Later
        // heaps lie in front of earlier ones.
        p.ink(cs[i++ % 3]);
    }
    cairo_rectangle(p.cr, -0.7, -0.02, 1.4, 0.02);
    p.flat(cs[0].shade(0.8));
}

// The screen shows a zigzag trace in variant 1 and a ring otherwise; both lie within the dark
// rectangle. The three buttons are painted one at a time because their colours differ.
void console(const Pen& p, const SceneObject& o) {
    p.poly({-0.65, 0, -0.65, -0.46, -0.5, -0.62, 0.5, -0.62, 0.65, -0.46, 0.65, 0});
    p.ink(o.a);
    p.rrect(-0.44, -0.56, 0.5, 0.28, 0.03);
    p.ink(Rgb::hex(0x1d2a3a));
    if (o.variant == 1) {
        p.segment(-0.4, -0.36, -0.28, -0.46);
        p.segment(-0.28, -0.46, -0.16, -0.38);
        p.segment(-0.16, -0.38, 0.0, -0.5);
        p.line(Rgb::hex(0x6cf0a0), 0.025);
    } else {
        p.circle(-0.19, -0.42, 0.08);
        p.line(Rgb::hex(0x6cf0a0), 0.02);
    }
    for (auto [x, c] : {std::pair{0.2, o.b}, {0.34, o.c}, {0.48, Rgb::hex(0xf7d547)}}) {
        p.circle(x, -0.44, 0.05);
        p.ink(c);
    }
    p.rect(0.14, -0.24, 0.4, 0.06);
    p.flat(o.a.shade(0.8));
}

// The ring is a full disc, and the glass painted on it leaves a border from 0.36 to 0.48. The
// bolts stand at 0.42, the middle of that border, at steps of 45 degrees.
void porthole(const Pen& p, const SceneObject& o) {
    p.circle(0, -0.5, 0.48);
    p.ink(o.a);
    p.circle(0, -0.5, 0.36);
    p.ink(Rgb::hex(0x1d2150));
    // Keeps the view inside the glass. The larger planet of variant 1 needs it: its far side is
    // about 0.38 from the centre, beyond the clip's 0.35. The smaller one, at about 0.28, fits
    // anyway.
    cairo_save(p.cr);
    p.circle(0, -0.5, 0.35);
    cairo_clip(p.cr);
    p.circle(0.12, -0.6, o.variant == 1 ? 0.22 : 0.12);
    p.ink(o.b);
    for (auto [x, y] : {std::pair{-0.2, -0.7}, {-0.1, -0.3}, {0.2, -0.3}, {-0.25, -0.45}})
        p.circle(x, y, 0.02);
    p.flat(kWhite);
    cairo_restore(p.cr);
    for (int i = 0; i < 8; ++i) {
        double t = i * kPi / 4;
        p.circle(0.42 * std::cos(t), -0.5 + 0.42 * std::sin(t), 0.025);
    }
    p.flat(o.a.shade(0.6));
}

// Lies on the ground: the oval is 0.3 high with its lower edge on y = 0, and it reaches 0.95 to
// each side. The inner oval is stroked only, so the pattern shows through.
void rug(const Pen& p, const SceneObject& o) {
    p.ellipse(0, -0.15, 0.95, 0.15);
    p.patterned(o.a, o);
    p.ellipse(0, -0.15, 0.72, 0.1);
    p.line(o.b, 0.025);
}

// Tail, body, ears and head follow one another, and each covers the end of what it is attached to.
// The ears must come before the head, which hides their lower edges.
void cat(const Pen& p, const SceneObject& o) {
    cairo_move_to(p.cr, -0.2, -0.08);
    cairo_curve_to(p.cr, -0.5, -0.1, -0.5, -0.5, -0.36, -0.6);
    p.rope(o.a, 0.07);
    p.ellipse(0, -0.3, 0.24, 0.3);
    p.ink(o.a);
    p.poly({-0.2, -0.74, -0.18, -0.96, -0.04, -0.82});
    p.poly({0.2, -0.74, 0.18, -0.96, 0.04, -0.82});
    p.ink(o.a);
    p.circle(0, -0.7, 0.2);
    p.ink(o.a);
    for (double x : {-0.08, 0.08}) p.ellipse(x, -0.72, 0.035, 0.05);
    p.flat(Rgb::hex(0xb6e35a));
    p.poly({-0.03, -0.64, 0.03, -0.64, 0, -0.61});
    p.flat(Rgb::hex(0xf28bb8));
}

// The rungs are 0.28 wide from x = -0.58 and so end on the two posts. The platform is painted last
// and covers the upper end of the chute, which starts at -0.92.
void slide(const Pen& p, const SceneObject& o) {
    p.rect(-0.6, -0.92, 0.06, 0.92);
    p.rect(-0.34, -0.92, 0.06, 0.92);
    p.ink(o.b);
    for (double y : {-0.75, -0.55, -0.35, -0.15}) p.rect(-0.58, y, 0.28, 0.04);
    p.flat(o.b.shade(0.8));
    cairo_move_to(p.cr, -0.34, -0.92);
    cairo_curve_to(p.cr, 0.0, -0.9, 0.1, -0.1, 0.66, -0.06);
    p.rope(o.a, 0.1);
    p.rect(-0.64, -0.96, 0.38, 0.06);
    p.ink(o.b);
}

}  // namespace

// Draws nothing for a hidden object. Otherwise it leaves the caller's cairo state as it was, but
// it clears the current path. The size must not be 0, since it is both a scale factor and a
// divisor here.
void ObjectPainter::paint(cairo_t* cr, const SceneObject& o) {
    if (!o.shown) return;
    cairo_save(cr);
    cairo_translate(cr, o.x, o.y);
    // A negative x scale mirrors the picture about the object's own x. At size 100, a point at 0.3
    // lands 30 units right of it, or 30 units left when flipped.
    cairo_scale(cr, o.flip ? -o.size : o.size, o.size);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_new_path(cr);
    // The outline width is divided by the size because the scale above multiplies it again. Large
    // and small objects therefore get equally thick outlines.
    Pen p{cr, kOutlinePx / o.size};
    // There is no default case, so a kind without an entry draws nothing, and compilers can warn
    // about it. A new kind needs both a routine above and a case here.
    switch (o.kind) {
        case Kind::Tree:
            tree(p, o);
            break;
        case Kind::Pine:
            pine(p, o);
            break;
        case Kind::House:
            house(p, o);
            break;
        case Kind::Cloud:
            cloud(p, o);
            break;
        case Kind::Sun:
            sun(p, o);
            break;
        case Kind::Flower:
            flower(p, o);
            break;
        case Kind::Balloon:
            balloon(p, o);
            break;
        case Kind::Bird:
            bird(p, o);
            break;
        case Kind::Fish:
            fish(p, o);
            break;
        case Kind::Boat:
            boat(p, o);
            break;
        case Kind::Umbrella:
            umbrella(p, o);
            break;
        case Kind::Starfish:
            starfish(p, o);
            break;
        case Kind::Shell:
            shell(p, o);
            break;
        case Kind::Planet:
            planet(p, o);
            break;
        case Kind::Star:
            star(p, o);
            break;
        case Kind::Rocket:
            rocket(p, o);
            break;
        case Kind::Moon:
            moon(p, o);
            break;
        case Kind::Ufo:
            ufo(p, o);
            break;
        case Kind::Clock:
            clock(p, o);
            break;
        case Kind::Window:
            window(p, o);
            break;
        case Kind::Mug:
            mug(p, o);
            break;
        case Kind::Pot:
            pot(p, o);
            break;
        case Kind::Jar:
            jar(p, o);
            break;
        case Kind::Fruit:
            fruit(p, o);
            break;
        case Kind::Kettle:
            kettle(p, o);
            break;
        case Kind::Snowman:
            snowman(p, o);
            break;
        case Kind::Present:
            present(p, o);
            break;
        case Kind::Shop:
            shop(p, o);
            break;
        case Kind::Lamp:
            lamp(p, o);
            break;
        case Kind::Car:
            car(p, o);
            break;
        case Kind::TrafficLight:
            trafficLight(p, o);
            break;
        case Kind::Bench:
            bench(p, o);
            break;
        case Kind::Mushroom:
            mushroom(p, o);
            break;
        case Kind::Butterfly:
            butterfly(p, o);
            break;
        case Kind::Bush:
            bush(p, o);
            break;
        case Kind::Rock:
            rock(p, o);
            break;
        case Kind::Seaweed:
            seaweed(p, o);
            break;
        case Kind::Bubble:
            bubble(p, o);
            break;
        case Kind::Crab:
            crab(p, o);
            break;
        case Kind::Chest:
            chest(p, o);
            break;
        case Kind::Jellyfish:
            jellyfish(p, o);
            break;
        case Kind::Coral:
            coral(p, o);
            break;
        case Kind::Kite:
            kite(p, o);
            break;
        case Kind::Sandcastle:
            sandcastle(p, o);
            break;
        case Kind::Bucket:
            bucket(p, o);
            break;
        case Kind::Palm:
            palm(p, o);
            break;
        case Kind::Ball:
            ball(p, o);
            break;
        case Kind::Sled:
            sled(p, o);
            break;
        case Kind::Birdhouse:
            birdhouse(p, o);
            break;
        case Kind::WateringCan:
            wateringCan(p, o);
            break;
        case Kind::Snail:
            snail(p, o);
            break;
        case Kind::Comet:
            comet(p, o);
            break;
        case Kind::PottedPlant:
            pottedPlant(p, o);
            break;
        case Kind::Sheep:
            sheep(p, o);
            break;
        case Kind::Frame:
            frame(p, o);
            break;
        case Kind::Barn:
            barn(p, o);
            break;
        case Kind::HayBale:
            hayBale(p, o);
            break;
        case Kind::Fence:
            fence(p, o);
            break;
        case Kind::Chicken:
            chicken(p, o);
            break;
        case Kind::Cactus:
            cactus(p, o);
            break;
        case Kind::Tent:
            tent(p, o);
            break;
        case Kind::Lighthouse:
            lighthouse(p, o);
            break;
        case Kind::Buoy:
            buoy(p, o);
            break;
        case Kind::Desk:
            desk(p, o);
            break;
        case Kind::Globe:
            globe(p, o);
            break;
        case Kind::Books:
            books(p, o);
            break;
        case Kind::Backpack:
            backpack(p, o);
            break;
        case Kind::Teddy:
            teddy(p, o);
            break;
        case Kind::Blocks:
            blocks(p, o);
            break;
        case Kind::Robot:
            robot(p, o);
            break;
        case Kind::Drum:
            drum(p, o);
            break;
        case Kind::Duck:
            duck(p, o);
            break;
        case Kind::Towel:
            towel(p, o);
            break;
        case Kind::Bottle:
            bottle(p, o);
            break;
        case Kind::Crate:
            crate(p, o);
            break;
        case Kind::Basket:
            basket(p, o);
            break;
        case Kind::Cake:
            cake(p, o);
            break;
        case Kind::Cupcake:
            cupcake(p, o);
            break;
        case Kind::Frog:
            frog(p, o);
            break;
        case Kind::LilyPad:
            lilyPad(p, o);
            break;
        case Kind::Reeds:
            reeds(p, o);
            break;
        case Kind::Hedgehog:
            hedgehog(p, o);
            break;
        case Kind::LeafPile:
            leafPile(p, o);
            break;
        case Kind::Console:
            console(p, o);
            break;
        case Kind::Porthole:
            porthole(p, o);
            break;
        case Kind::Rug:
            rug(p, o);
            break;
        case Kind::Cat:
            cat(p, o);
            break;
        case Kind::Slide:
            slide(p, o);
            break;
    }
    // The path is not part of what cairo_save and cairo_restore keep, so anything left in it would
    // otherwise carry over to the next drawing.
    cairo_new_path(cr);
    cairo_restore(cr);
}

}  // namespace ts::levelgen
