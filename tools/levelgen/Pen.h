// The drawing pen of the level objects: shapes in an object's own unit space, filled with a
// darker rim in the flat picture style.
#pragma once

#include <cairo.h>

#include <cmath>
#include <initializer_list>

#include "tools/levelgen/SceneObject.h"

namespace ts::levelgen {

inline constexpr double kPi = 3.14159265358979323846;
inline constexpr double kOutlinePx = 1.6;
inline const Rgb kInk = Rgb::hex(0x3a3340);
inline const Rgb kWhite = Rgb::hex(0xffffff);
inline const Rgb kGlass = Rgb::hex(0xcdeafa);
inline const Rgb kLeaf = Rgb::hex(0x4caf5a);
inline const Rgb kWood = Rgb::hex(0x9b6a43);

// Drawing in the object's own unit space: 1 unit = the object's size, y grows downward, the
// base of the object at y = 0, so most shapes live in y in [-1, 0].
struct Pen {
    cairo_t* cr;
    double lw;  // the rim width in units

    void colour(const Rgb& c) const { cairo_set_source_rgb(cr, c.r, c.g, c.b); }
    // Rim first, fill over it: overlapping sub-paths merge into one silhouette with one rim.
    void ink(const Rgb& c) const {
        colour(c.shade(0.62).mix(kInk, 0.25));
        cairo_set_line_width(cr, 2 * lw);
        cairo_stroke_preserve(cr);
        colour(c);
        cairo_fill(cr);
    }
    // Like ink(), with the object's pattern laid over the fill inside the same outline.
    void patterned(const Rgb& c, const SceneObject& o) const {
        colour(c.shade(0.62).mix(kInk, 0.25));
        cairo_set_line_width(cr, 2 * lw);
        cairo_stroke_preserve(cr);
        colour(c);
        if (o.pattern == 0) {
            cairo_fill(cr);
            return;
        }
        cairo_fill_preserve(cr);
        cairo_save(cr);
        cairo_clip(cr);
        // Always clearly lighter or darker than the body, so a new pattern shows in grey too.
        colour(c.luma() > 0.55 ? c.shade(0.5) : c.mix(kWhite, 0.7));
        if (o.pattern == 1) {
            for (double x = -2.0; x < 2.0; x += 0.2) {
                cairo_move_to(cr, x, 0.2);
                cairo_line_to(cr, x + 0.07, 0.2);
                cairo_line_to(cr, x + 1.47, -1.6);
                cairo_line_to(cr, x + 1.4, -1.6);
                cairo_close_path(cr);
            }
        } else if (o.pattern == 2) {
            for (double y = -1.6; y < 0.2; y += 0.16)
                for (double x = -1.2; x < 1.2; x += 0.16) {
                    double dx = std::fmod(std::round(y / 0.16), 2.0) == 0 ? 0 : 0.08;
                    cairo_new_sub_path(cr);
                    cairo_arc(cr, x + dx, y, 0.04, 0, 2 * kPi);
                }
        } else {
            for (double y = -1.6; y < 0.2; y += 0.12)
                for (double x = -1.2; x < 1.2; x += 0.24) {
                    double dx = std::fmod(std::round(y / 0.12), 2.0) == 0 ? 0 : 0.12;
                    cairo_rectangle(cr, x + dx, y, 0.12, 0.12);
                }
        }
        cairo_fill(cr);
        cairo_restore(cr);
        cairo_new_path(cr);
    }
    void flat(const Rgb& c) const {
        colour(c);
        cairo_fill(cr);
    }
    void line(const Rgb& c, double w) const {
        colour(c);
        cairo_set_line_width(cr, w);
        cairo_stroke(cr);
    }
    // A thick stroke with its own rim.
    void rope(const Rgb& c, double w) const {
        cairo_path_t* p = cairo_copy_path(cr);
        line(c.shade(0.62).mix(kInk, 0.25), w + 2 * lw);
        cairo_append_path(cr, p);
        cairo_path_destroy(p);
        line(c, w);
    }
    void circle(double x, double y, double r) const {
        cairo_new_sub_path(cr);
        cairo_arc(cr, x, y, r, 0, 2 * kPi);
    }
    void ellipse(double x, double y, double rx, double ry, double a0 = 0,
                 double a1 = 2 * kPi) const {
        cairo_save(cr);
        cairo_translate(cr, x, y);
        cairo_scale(cr, rx, ry);
        cairo_new_sub_path(cr);
        cairo_arc(cr, 0, 0, 1, a0, a1);
        cairo_restore(cr);
    }
    void rect(double x, double y, double w, double h) const { cairo_rectangle(cr, x, y, w, h); }
    void rrect(double x, double y, double w, double h, double r) const {
        cairo_new_sub_path(cr);
        cairo_arc(cr, x + w - r, y + r, r, -kPi / 2, 0);
        cairo_arc(cr, x + w - r, y + h - r, r, 0, kPi / 2);
        cairo_arc(cr, x + r, y + h - r, r, kPi / 2, kPi);
        cairo_arc(cr, x + r, y + r, r, kPi, 3 * kPi / 2);
        cairo_close_path(cr);
    }
    void poly(std::initializer_list<double> xy) const {
        const double* p = xy.begin();
        cairo_new_sub_path(cr);
        cairo_move_to(cr, p[0], p[1]);
        for (std::size_t i = 2; i + 1 < xy.size(); i += 2) cairo_line_to(cr, p[i], p[i + 1]);
        cairo_close_path(cr);
    }
    void segment(double x0, double y0, double x1, double y1) const {
        cairo_move_to(cr, x0, y0);
        cairo_line_to(cr, x1, y1);
    }
    void star(double x, double y, double ro, double ri, int points, double turn = 0) const {
        cairo_new_sub_path(cr);
        for (int i = 0; i < 2 * points; ++i) {
            double r = i % 2 ? ri : ro, t = turn - kPi / 2 + i * kPi / points;
            if (i == 0)
                cairo_move_to(cr, x + r * std::cos(t), y + r * std::sin(t));
            else
                cairo_line_to(cr, x + r * std::cos(t), y + r * std::sin(t));
        }
        cairo_close_path(cr);
    }
};

}  // namespace ts::levelgen
