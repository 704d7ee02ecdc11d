/*
 * Blends colours, sets cairo sources, builds outlines and paints effects through masks. The path
 * functions only add a closed outline to the context's current path, so the caller must fill or
 * stroke it afterwards. Shadows take a longer route: the shape is filled in white on a layer as
 * large as the target and blurred, then paintMask uses the layer's alpha to lay down the real
 * colour.
 */
#include "tools/artgen/Paint.h"

#include <cmath>
#include <numbers>

namespace ts::artgen {

// Alpha is blended too, and t is not clamped: 0 gives from, 1 gives to, and a channel going from
// 0.2 to 0.6 is 0.3 at t = 0.25.
Rgba mix(Rgba from, Rgba to, double t) {
    return {from.r + (to.r - from.r) * t, from.g + (to.g - from.g) * t,
            from.b + (to.b - from.b) * t, from.a + (to.a - from.a) * t};
}

Rgba withAlpha(Rgba c, double a) {
    c.a = a;
    return c;
}

void setSource(cairo_t* cr, Rgba c) {
    cairo_set_source_rgba(cr, c.r, c.g, c.b, c.a);
}

namespace {

void setPattern(cairo_t* cr, cairo_pattern_t* pattern, Rgba a, Rgba b) {
    cairo_pattern_add_color_stop_rgba(pattern, 0, a.r, a.g, a.b, a.a);
    cairo_pattern_add_color_stop_rgba(pattern, 1, b.r, b.g, b.b, b.a);
    cairo_set_source(cr, pattern);
    // cairo_set_source took its own reference, so this drops only the creator's; the caller must
    // not use the pattern again.
    cairo_pattern_destroy(pattern);
}

}  // namespace

void setVerticalGradient(cairo_t* cr, double y0, double y1, Rgba top, Rgba bottom) {
    setPattern(cr, cairo_pattern_create_linear(0, y0, 0, y1), top, bottom);
}

void setRadialGradient(cairo_t* cr, double cx, double cy, double r, Rgba inner, Rgba outer) {
    setPattern(cr, cairo_pattern_create_radial(cx, cy, 0, cx, cy, r), inner, outer);
}

void roundedRectPath(cairo_t* cr, double x, double y, double w, double h, double r) {
    constexpr double kPi = std::numbers::pi;
    // Larger arcs would overlap: a 68 x 20 box asked for r = 12 gets 10.
    r = std::min(r, std::min(w, h) / 2);
    cairo_new_sub_path(cr);
    cairo_arc(cr, x + w - r, y + r, r, -kPi / 2, 0);
    cairo_arc(cr, x + w - r, y + h - r, r, 0, kPi / 2);
    cairo_arc(cr, x + r, y + h - r, r, kPi / 2, kPi);
    cairo_arc(cr, x + r, y + r, r, kPi, 3 * kPi / 2);
    cairo_close_path(cr);
}

void circlePath(cairo_t* cr, double cx, double cy, double r) {
    cairo_new_sub_path(cr);
    cairo_arc(cr, cx, cy, r, 0, 2 * std::numbers::pi);
    cairo_close_path(cr);
}

void starPath(cairo_t* cr, double cx, double cy, double outer, double inner) {
    cairo_new_sub_path(cr);
    for (int i = 0; i < 10; ++i) {
        // Ten corners 36 degrees apart, starting at -90, which is up because y grows downwards.
        const double angle = -std::numbers::pi / 2 + i * std::numbers::pi / 5;
        const double r = (i % 2 == 0) ? outer : inner;
        cairo_line_to(cr, cx + r * std::cos(angle), cy + r * std::sin(angle));
    }
    cairo_close_path(cr);
}

void heartPath(cairo_t* cr, double cx, double cy, double size) {
    // For size 100, s is 50: the lobes reach cx - 50 and cx + 50, the top cy - 50 and the point cy
    // + 46.
    const double s = size / 2;
    // Two lobes and a soft point, built from Béziers so the outline stays smooth when stroked.
    cairo_new_sub_path(cr);
    cairo_move_to(cr, cx, cy + 0.92 * s);
    cairo_curve_to(cr, cx - 0.35 * s, cy + 0.62 * s, cx - 1.0 * s, cy + 0.22 * s, cx - 1.0 * s,
                   cy - 0.32 * s);
    cairo_curve_to(cr, cx - 1.0 * s, cy - 0.78 * s, cx - 0.62 * s, cy - 1.0 * s, cx - 0.48 * s,
                   cy - 1.0 * s);
    cairo_curve_to(cr, cx - 0.22 * s, cy - 1.0 * s, cx - 0.05 * s, cy - 0.82 * s, cx,
                   cy - 0.58 * s);
    cairo_curve_to(cr, cx + 0.05 * s, cy - 0.82 * s, cx + 0.22 * s, cy - 1.0 * s, cx + 0.48 * s,
                   cy - 1.0 * s);
    cairo_curve_to(cr, cx + 0.62 * s, cy - 1.0 * s, cx + 1.0 * s, cy - 0.78 * s, cx + 1.0 * s,
                   cy - 0.32 * s);
    cairo_curve_to(cr, cx + 1.0 * s, cy + 0.22 * s, cx + 0.35 * s, cy + 0.62 * s, cx,
                   cy + 0.92 * s);
    cairo_close_path(cr);
}

void softShadow(Canvas& canvas, const PathFn& path, double dx, double dy, double blur, Rgba color) {
    Canvas layer(canvas.width(), canvas.height());
    cairo_t* l = layer.cr();
    // Must precede path(l): cairo transforms points as they are added, so a later translate would
    // not move the shadow.
    cairo_translate(l, dx, dy);
    path(l);
    setSource(l, palette::kWhite);
    cairo_fill(l);
    layer.blur(blur);
    paintMask(canvas, layer, color);
}

void paintMask(Canvas& canvas, const Canvas& mask, Rgba color, double dx, double dy) {
    cairo_t* cr = canvas.cr();
    cairo_save(cr);
    setSource(cr, color);
    cairo_mask_surface(cr, mask.surface(), dx, dy);
    cairo_restore(cr);
}

Canvas inkLayer(const Canvas& like, const std::function<void(cairo_t*)>& draw) {
    Canvas layer(like.width(), like.height());
    cairo_t* l = layer.cr();
    // Set before draw runs, so it can fill or stroke at once with white and round ends.
    setSource(l, palette::kWhite);
    cairo_set_line_cap(l, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(l, CAIRO_LINE_JOIN_ROUND);
    draw(l);
    return layer;
}

}  // namespace ts::artgen
