/*
 * Draws the icon glyphs as plain shapes in whatever source colour the context holds. Each glyph is
 * centred on (cx, cy) and sized in fractions of s, so it scales with the button. Details such as
 * holes, ribbons and screens are erased from shapes already drawn, which makes the drawing order
 * matter and calls for a layer of the glyph's own: on the button itself the erasing would cut
 * through the button too. Line width and caps are not restored between glyphs, so a glyph that
 * needs a particular value sets it.
 */
#include "tools/artgen/Glyphs.h"

#include <cmath>
#include <numbers>

#include "tools/artgen/Paint.h"

namespace ts::artgen::glyph {

namespace {

constexpr double kPi = std::numbers::pi;

// Strokes the whole current path, so the path must be empty on entry or its leftovers are drawn
// too. The width stays set on the context afterwards.
void line(cairo_t* cr, double x0, double y0, double x1, double y1, double width) {
    cairo_set_line_width(cr, width);
    cairo_move_to(cr, x0, y0);
    cairo_line_to(cr, x1, y1);
    cairo_stroke(cr);
}

// Runs `cut` with the clear operator, so whatever it paints becomes transparent again.
template <typename F>
void clear(cairo_t* cr, F cut) {
    // The save also covers line widths set inside `cut`, so they do not leak out. The current path
    // is not part of the saved state, so `cut` must use up its own path.
    cairo_save(cr);
    cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
    cut();
    cairo_restore(cr);
}

}  // namespace

void back(cairo_t* cr, double cx, double cy, double s) {
    const double w = 0.15 * s;
    // The shaft stops 0.04 * s short of the tip at -0.3 * s, under the stroke of the arrow head.
    line(cr, cx + 0.32 * s, cy, cx - 0.26 * s, cy, w);
    cairo_set_line_width(cr, w);
    cairo_move_to(cr, cx + 0.0 * s, cy - 0.3 * s);
    cairo_line_to(cr, cx - 0.3 * s, cy);
    cairo_line_to(cr, cx + 0.0 * s, cy + 0.3 * s);
    cairo_stroke(cr);
}

void gear(cairo_t* cr, double cx, double cy, double s) {
    constexpr int kTeeth = 8;
    for (int i = 0; i < kTeeth; ++i) {
        cairo_save(cr);
        cairo_translate(cr, cx, cy);
        cairo_rotate(cr, i * 2 * kPi / kTeeth);
        // Each tooth is drawn pointing up and turned by 45 degrees per step. It runs from 0.45 * s
        // in to 0.2 * s, and the disc of radius 0.33 * s below covers its root, leaving 0.12 * s
        // showing.
        roundedRectPath(cr, -0.085 * s, -0.45 * s, 0.17 * s, 0.25 * s, 0.04 * s);
        cairo_fill(cr);
        cairo_restore(cr);
    }
    circlePath(cr, cx, cy, 0.33 * s);
    cairo_fill(cr);
    clear(cr, [&] {
        circlePath(cr, cx, cy, 0.13 * s);
        cairo_fill(cr);
    });
}

void gift(cairo_t* cr, double cx, double cy, double s) {
    const double gap = 0.05 * s;
    roundedRectPath(cr, cx - 0.36 * s, cy - 0.06 * s, 0.72 * s, 0.46 * s, 0.06 * s);
    cairo_fill(cr);
    roundedRectPath(cr, cx - 0.44 * s, cy - 0.24 * s, 0.88 * s, 0.2 * s, 0.05 * s);
    cairo_fill(cr);
    // Bow: two loops over the lid.
    cairo_set_line_width(cr, 0.08 * s);
    for (int side : {-1, 1}) {
        cairo_save(cr);
        cairo_translate(cr, cx + side * 0.14 * s, cy - 0.33 * s);
        // The sign of side mirrors the tilt, so the outer end of both loops points up.
        cairo_rotate(cr, side * -0.35);
        cairo_scale(cr, 0.15 * s, 0.09 * s);
        cairo_arc(cr, 0, 0, 1, 0, 2 * kPi);
        // Restoring before the stroke keeps the ellipse but drops the uneven scale, which would
        // otherwise squash the pen and make the line thickness vary.
        cairo_restore(cr);
        cairo_stroke(cr);
    }
    clear(cr, [&] {
        // The ribbon shows as two cut lines down the middle, and the lid's edge as a gap.
        line(cr, cx - 0.36 * s, cy - 0.05 * s, cx + 0.36 * s, cy - 0.05 * s, gap);
        // The cuts cover 0.05 * s to 0.1 * s on either side of the centre, which leaves a ribbon
        // 0.1 * s wide between them.
        line(cr, cx - 0.075 * s, cy - 0.24 * s, cx - 0.075 * s, cy + 0.4 * s, gap);
        line(cr, cx + 0.075 * s, cy - 0.24 * s, cx + 0.075 * s, cy + 0.4 * s, gap);
    });
}

void share(cairo_t* cr, double cx, double cy, double s) {
    const double ax = cx + 0.22 * s, ay = cy - 0.26 * s;
    const double bx = cx - 0.24 * s, by = cy;
    const double dx = cx + 0.22 * s, dy = cy + 0.26 * s;
    line(cr, ax, ay, bx, by, 0.08 * s);
    line(cr, dx, dy, bx, by, 0.08 * s);
    // The dots come after the lines and hide their ends.
    for (auto [x, y] : {std::pair{ax, ay}, std::pair{bx, by}, std::pair{dx, dy}}) {
        circlePath(cr, x, y, 0.13 * s);
        cairo_fill(cr);
    }
}

void mail(cairo_t* cr, double cx, double cy, double s) {
    const double x0 = cx - 0.4 * s, y0 = cy - 0.27 * s, w = 0.8 * s, h = 0.54 * s;
    roundedRectPath(cr, x0, y0, w, h, 0.07 * s);
    cairo_fill(cr);
    clear(cr, [&] {
        cairo_set_line_width(cr, 0.06 * s);
        // The flap starts 0.08 * s inside the corners, so the cut, 0.03 * s to each side of its
        // line, leaves the envelope's rim whole.
        cairo_move_to(cr, x0 + 0.08 * s, y0 + 0.08 * s);
        cairo_line_to(cr, cx, cy + 0.04 * s);
        cairo_line_to(cr, x0 + w - 0.08 * s, y0 + 0.08 * s);
        cairo_stroke(cr);
    });
}

void speaker(cairo_t* cr, double cx, double cy, double s, bool waves) {
    // With waves the speaker moves further left to make room: the outer arc then reaches x + 0.44
    // * s, which is cx + 0.3 * s.
    const double x = cx - (waves ? 0.14 : 0.04) * s;
    cairo_move_to(cr, x - 0.28 * s, cy - 0.12 * s);
    cairo_line_to(cr, x - 0.14 * s, cy - 0.12 * s);
    cairo_line_to(cr, x + 0.08 * s, cy - 0.32 * s);
    cairo_line_to(cr, x + 0.08 * s, cy + 0.32 * s);
    cairo_line_to(cr, x - 0.14 * s, cy + 0.12 * s);
    cairo_line_to(cr, x - 0.28 * s, cy + 0.12 * s);
    cairo_close_path(cr);
    cairo_set_line_width(cr, 0.06 * s);
    // Filling and then stroking the same path grows the shape by half the line width, 0.03 * s
    // here.
    cairo_fill_preserve(cr);
    cairo_stroke(cr);
    if (!waves) return;
    cairo_set_line_width(cr, 0.075 * s);
    for (double r : {0.2, 0.36}) {
        cairo_new_sub_path(cr);
        // Both arcs share the middle of the cone's mouth as their centre and open about 50 degrees
        // above and below the horizontal.
        cairo_arc(cr, x + 0.08 * s, cy, r * s, -0.28 * kPi, 0.28 * kPi);
        cairo_stroke(cr);
    }
}

void music(cairo_t* cr, double cx, double cy, double s) {
    const double lx = cx - 0.2 * s, rx = cx + 0.24 * s;
    for (auto [x, y] : {std::pair{lx, cy + 0.26 * s}, std::pair{rx, cy + 0.18 * s}}) {
        cairo_save(cr);
        // The head is shifted left so that its stem, at x + 0.02 * s, rises from its right-hand
        // side.
        cairo_translate(cr, x - 0.09 * s, y);
        cairo_rotate(cr, -0.45);
        cairo_scale(cr, 0.13 * s, 0.095 * s);
        cairo_arc(cr, 0, 0, 1, 0, 2 * kPi);
        cairo_restore(cr);
        cairo_fill(cr);
    }
    cairo_set_line_width(cr, 0.065 * s);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
    line(cr, lx + 0.02 * s, cy + 0.24 * s, lx + 0.02 * s, cy - 0.26 * s, 0.065 * s);
    line(cr, rx + 0.02 * s, cy + 0.16 * s, rx + 0.02 * s, cy - 0.34 * s, 0.065 * s);
    // In the "off" icon, slash strokes on this same context right after this glyph and takes over
    // the cap set here.
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    // The beam's ends match the outer edges of the stems: 0.02 + 0.065 / 2 is about 0.052, and
    // 0.02 - 0.065 / 2 about -0.012. Its slope of 0.08 * s equals the height difference between
    // the two notes, so change these numbers together.
    cairo_move_to(cr, lx - 0.012 * s, cy - 0.22 * s);
    cairo_line_to(cr, rx + 0.052 * s, cy - 0.3 * s);
    cairo_line_to(cr, rx + 0.052 * s, cy - 0.42 * s);
    cairo_line_to(cr, lx - 0.012 * s, cy - 0.34 * s);
    cairo_close_path(cr);
    cairo_fill(cr);
}

void vibrate(cairo_t* cr, double cx, double cy, double s, bool shaking) {
    roundedRectPath(cr, cx - 0.15 * s, cy - 0.3 * s, 0.3 * s, 0.6 * s, 0.07 * s);
    cairo_fill(cr);
    clear(cr, [&] {
        roundedRectPath(cr, cx - 0.095 * s, cy - 0.22 * s, 0.19 * s, 0.38 * s, 0.025 * s);
        cairo_fill(cr);
    });
    circlePath(cr, cx, cy + 0.235 * s, 0.028 * s);
    cairo_fill(cr);
    if (!shaking) return;
    cairo_set_line_width(cr, 0.06 * s);
    for (int side : {-1, 1}) {
        // side mirrors the zigzags, so their points lean outwards on both sides; the second pair
        // is further out and shorter, as if fading.
        const double x = cx + side * 0.25 * s;
        cairo_move_to(cr, x, cy - 0.2 * s);
        cairo_line_to(cr, x + side * 0.06 * s, cy - 0.1 * s);
        cairo_line_to(cr, x, cy);
        cairo_line_to(cr, x + side * 0.06 * s, cy + 0.1 * s);
        cairo_line_to(cr, x, cy + 0.2 * s);
        cairo_stroke(cr);
        const double x2 = cx + side * 0.38 * s;
        cairo_move_to(cr, x2, cy - 0.12 * s);
        cairo_line_to(cr, x2 + side * 0.05 * s, cy - 0.04 * s);
        cairo_line_to(cr, x2, cy + 0.04 * s);
        cairo_line_to(cr, x2 + side * 0.05 * s, cy + 0.12 * s);
        cairo_stroke(cr);
    }
}

void play(cairo_t* cr, double cx, double cy, double s) {
    // The triangle's centroid lies 0.06 * s left of x, since (-0.24 - 0.24 + 0.3) / 3 = -0.06, so
    // this shift puts it exactly on cx.
    const double x = cx + 0.06 * s;
    cairo_move_to(cr, x - 0.24 * s, cy - 0.32 * s);
    cairo_line_to(cr, x + 0.3 * s, cy);
    cairo_line_to(cr, x - 0.24 * s, cy + 0.32 * s);
    cairo_close_path(cr);
    cairo_set_line_width(cr, 0.1 * s);
    cairo_fill_preserve(cr);
    cairo_stroke(cr);
}

void cross(cairo_t* cr, double cx, double cy, double s) {
    // d applies on both axes, so each arm is about 0.25 * 1.414 = 0.354 * s long, against 0.28 * s
    // in plus.
    const double d = 0.25 * s, w = 0.17 * s;
    line(cr, cx - d, cy - d, cx + d, cy + d, w);
    line(cr, cx + d, cy - d, cx - d, cy + d, w);
}

void plus(cairo_t* cr, double cx, double cy, double s) {
    const double d = 0.28 * s, w = 0.18 * s;
    line(cr, cx - d, cy, cx + d, cy, w);
    line(cr, cx, cy - d, cx, cy + d, w);
}

void heart(cairo_t* cr, double cx, double cy, double s) {
    heartPath(cr, cx, cy + 0.02 * s, 0.8 * s);
    cairo_fill(cr);
}

void bulb(cairo_t* cr, double cx, double cy, double s) {
    const double by = cy - 0.1 * s;
    // Glass: a round top narrowing into the neck.
    cairo_new_sub_path(cr);
    // Angles grow clockwise on screen, so this sweeps 252 degrees from lower left over the top to
    // lower right.
    cairo_arc(cr, cx, by, 0.26 * s, 0.8 * kPi, 2.2 * kPi);
    cairo_curve_to(cr, cx + 0.17 * s, by + 0.25 * s, cx + 0.12 * s, by + 0.27 * s, cx + 0.12 * s,
                   by + 0.33 * s);
    cairo_line_to(cr, cx - 0.12 * s, by + 0.33 * s);
    // This curve ends on the point where the arc began, at angle 0.8 * kPi, so the outline closes
    // without a visible edge. Changing the arc's radius or start angle means changing this end
    // point as well.
    cairo_curve_to(cr, cx - 0.12 * s, by + 0.27 * s, cx - 0.17 * s, by + 0.25 * s,
                   cx - 0.26 * s * std::cos(0.2 * kPi), by + 0.26 * s * std::sin(0.2 * kPi));
    cairo_close_path(cr);
    cairo_fill(cr);
    roundedRectPath(cr, cx - 0.12 * s, by + 0.36 * s, 0.24 * s, 0.08 * s, 0.03 * s);
    cairo_fill(cr);
    roundedRectPath(cr, cx - 0.08 * s, by + 0.46 * s, 0.16 * s, 0.07 * s, 0.03 * s);
    cairo_fill(cr);
    clear(cr, [&] {
        // A shine line on the glass.
        cairo_set_line_width(cr, 0.055 * s);
        cairo_new_sub_path(cr);
        cairo_arc(cr, cx, by, 0.165 * s, 1.05 * kPi, 1.4 * kPi);
        cairo_stroke(cr);
    });
    // Short rays around the top: the bulb is lit, an idea.
    cairo_set_line_width(cr, 0.055 * s);
    for (double a : {-0.5, -0.25, -0.75, 0.0, -1.0}) {
        // Negative angles point up: -0.5 is straight up, 0 right and -1 left. The rays start at
        // 0.36 * s, leaving 0.1 * s clear around the glass.
        const double ang = a * kPi;
        line(cr, cx + 0.36 * s * std::cos(ang), by + 0.36 * s * std::sin(ang),
             cx + 0.46 * s * std::cos(ang), by + 0.46 * s * std::sin(ang), 0.055 * s);
    }
}

void camera(cairo_t* cr, double cx, double cy, double s) {
    roundedRectPath(cr, cx - 0.42 * s, cy - 0.22 * s, 0.56 * s, 0.44 * s, 0.09 * s);
    cairo_fill(cr);
    cairo_move_to(cr, cx + 0.18 * s, cy - 0.06 * s);
    cairo_line_to(cr, cx + 0.42 * s, cy - 0.2 * s);
    cairo_line_to(cr, cx + 0.42 * s, cy + 0.2 * s);
    cairo_line_to(cr, cx + 0.18 * s, cy + 0.06 * s);
    cairo_close_path(cr);
    cairo_set_line_width(cr, 0.05 * s);
    cairo_fill_preserve(cr);
    cairo_stroke(cr);
    clear(cr, [&] {
        // The middle of the camera body, which spans cx - 0.42 * s to cx + 0.14 * s.
        const double x = cx - 0.14 * s;
        cairo_move_to(cr, x - 0.08 * s, cy - 0.12 * s);
        cairo_line_to(cr, x + 0.13 * s, cy);
        cairo_line_to(cr, x - 0.08 * s, cy + 0.12 * s);
        cairo_close_path(cr);
        cairo_set_line_width(cr, 0.03 * s);
        cairo_fill_preserve(cr);
        cairo_stroke(cr);
    });
}

void home(cairo_t* cr, double cx, double cy, double s) {
    cairo_set_line_width(cr, 0.06 * s);
    cairo_move_to(cr, cx - 0.4 * s, cy - 0.02 * s);
    cairo_line_to(cr, cx, cy - 0.38 * s);
    cairo_line_to(cr, cx + 0.4 * s, cy - 0.02 * s);
    cairo_close_path(cr);
    cairo_fill_preserve(cr);
    cairo_stroke(cr);
    roundedRectPath(cr, cx - 0.28 * s, cy - 0.1 * s, 0.56 * s, 0.44 * s, 0.05 * s);
    cairo_fill(cr);
    clear(cr, [&] {
        // The door ends at cy + 0.35 * s, just past the wall's bottom at cy + 0.34 * s, so no
        // sliver of wall is left beneath it.
        roundedRectPath(cr, cx - 0.08 * s, cy + 0.08 * s, 0.16 * s, 0.27 * s, 0.04 * s);
        cairo_fill(cr);
    });
}

void retry(cairo_t* cr, double cx, double cy, double s) {
    const double r = 0.26 * s;
    // The sweep is 1.5 * kPi, or 270 degrees, which leaves a quarter turn open at the top for the
    // arrow head.
    const double a0 = -0.3 * kPi, a1 = 1.2 * kPi;
    cairo_set_line_width(cr, 0.13 * s);
    cairo_new_sub_path(cr);
    cairo_arc(cr, cx, cy, r, a0, a1);
    cairo_stroke(cr);
    // Arrow head at the end of the sweep, pointing along it (clockwise on screen).
    const double px = cx + r * std::cos(a1), py = cy + r * std::sin(a1);
    // (tx, ty) is the direction of travel at the end of the arc and (nx, ny) points outwards from
    // the centre. The tip lies 0.2 * s ahead, and the base 0.04 * s behind, so it overlaps the
    // arc's end.
    const double tx = -std::sin(a1), ty = std::cos(a1);
    const double nx = std::cos(a1), ny = std::sin(a1);
    cairo_move_to(cr, px + tx * 0.2 * s, py + ty * 0.2 * s);
    cairo_line_to(cr, px + nx * 0.17 * s - tx * 0.04 * s, py + ny * 0.17 * s - ty * 0.04 * s);
    cairo_line_to(cr, px - nx * 0.17 * s - tx * 0.04 * s, py - ny * 0.17 * s - ty * 0.04 * s);
    cairo_close_path(cr);
    cairo_set_line_width(cr, 0.05 * s);
    cairo_fill_preserve(cr);
    cairo_stroke(cr);
}

void pause(cairo_t* cr, double cx, double cy, double s) {
    // Each bar covers 0.055 * s to 0.225 * s from the centre, so the gap between them is 0.11 * s.
    for (double dx : {-0.14, 0.14})
        line(cr, cx + dx * s, cy - 0.24 * s, cx + dx * s, cy + 0.24 * s, 0.17 * s);
}

void next(cairo_t* cr, double cx, double cy, double s) {
    cairo_set_line_width(cr, 0.15 * s);
    for (double dx : {-0.14, 0.14}) {
        cairo_move_to(cr, cx + (dx - 0.12) * s, cy - 0.26 * s);
        cairo_line_to(cr, cx + (dx + 0.12) * s, cy);
        cairo_line_to(cr, cx + (dx - 0.12) * s, cy + 0.26 * s);
        cairo_stroke(cr);
    }
}

void slash(cairo_t* cr, double cx, double cy, double s) {
    const double d = 0.36 * s;
    // The erased band is wider than the line drawn into it, leaving (0.2 - 0.085) / 2 = 0.0575 * s
    // clear on each side. Without that gap the white line would merge with the white glyph.
    clear(cr, [&] { line(cr, cx - d, cy - d, cx + d, cy + d, 0.2 * s); });
    line(cr, cx - d, cy - d, cx + d, cy + d, 0.085 * s);
}

void magnifier(cairo_t* cr, double cx, double cy, double s) {
    // The lens sits up and left so lens and handle together centre on the button.
    const double lx = cx - 0.07 * s, ly = cy - 0.07 * s, r = 0.22 * s;
    cairo_set_line_width(cr, 0.11 * s);
    cairo_new_sub_path(cr);
    cairo_arc(cr, lx, ly, r, 0, 2 * kPi);
    cairo_stroke(cr);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    // 0.7071 turns the radius into its share on each axis at 45 degrees. The handle starts about
    // 0.305 * s from the lens centre, beyond the ring's outer edge at 0.275 * s; its round cap of
    // radius 0.075 * s reaches back to 0.23 * s and joins the two without entering the opening.
    const double d = r * 0.7071 + 0.06 * s;
    line(cr, lx + d, ly + d, cx + 0.33 * s, cy + 0.33 * s, 0.15 * s);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
}

}  // namespace ts::artgen::glyph
