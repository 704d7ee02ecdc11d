// Colours, path builders and the shared effects (soft shadows, masks, gradients) that give all
// of the game's sprites one look.
#pragma once

#include <cairo.h>

#include <cstdint>
#include <functional>

#include "tools/artgen/Canvas.h"

namespace ts::artgen {

struct Rgba {
    double r = 0, g = 0, b = 0, a = 1;
};

constexpr Rgba hex(uint32_t rgb, double a = 1.0) {
    return {((rgb >> 16) & 0xff) / 255.0, ((rgb >> 8) & 0xff) / 255.0, (rgb & 0xff) / 255.0, a};
}
Rgba mix(Rgba from, Rgba to, double t);
Rgba withAlpha(Rgba c, double a);

// The palette: warm backgrounds and candy-coloured controls, one dark brown for ink.
namespace palette {
constexpr Rgba kInk = hex(0x5b3a29);
constexpr Rgba kCream = hex(0xfff7ea);
constexpr Rgba kCreamDeep = hex(0xffe9cc);
constexpr Rgba kPeach = hex(0xffd6b0);
constexpr Rgba kCoral = hex(0xff7f5e);
constexpr Rgba kGold = hex(0xffc83d);
constexpr Rgba kGoldDeep = hex(0xf29a12);
constexpr Rgba kWhite = hex(0xffffff);
constexpr Rgba kBlack = hex(0x000000);
}  // namespace palette

using PathFn = std::function<void(cairo_t*)>;

void setSource(cairo_t* cr, Rgba c);
// Vertical gradient from y0 (top colour) to y1 (bottom colour) as the current source.
void setVerticalGradient(cairo_t* cr, double y0, double y1, Rgba top, Rgba bottom);
void setRadialGradient(cairo_t* cr, double cx, double cy, double r, Rgba inner, Rgba outer);

void roundedRectPath(cairo_t* cr, double x, double y, double w, double h, double r);
void circlePath(cairo_t* cr, double cx, double cy, double r);
// Five-pointed star, point up; `inner` is the radius of the notches.
void starPath(cairo_t* cr, double cx, double cy, double outer, double inner);
// Heart whose bounding box is about `size` wide, centred on (cx, cy).
void heartPath(cairo_t* cr, double cx, double cy, double size);

// Fills `path` on a scratch layer, blurs it and lays it under what follows, offset by (dx, dy).
void softShadow(Canvas& canvas, const PathFn& path, double dx, double dy, double blur, Rgba color);
// Paints `color` through the alpha of `mask` (same size as canvas), offset by (dx, dy).
void paintMask(Canvas& canvas, const Canvas& mask, Rgba color, double dx = 0, double dy = 0);
// A white "ink" layer drawn by `draw`, used as a mask so glyphs get a matching shadow.
Canvas inkLayer(const Canvas& like, const std::function<void(cairo_t*)>& draw);

}  // namespace ts::artgen
