// Icon shapes drawn in white ink (cut-outs cleared), centred on (cx, cy) in a box of size s;
// buttons use them as masks so every glyph gets the same embossed shadow.
#pragma once

#include <cairo.h>

namespace ts::artgen::glyph {

void back(cairo_t* cr, double cx, double cy, double s);
void gear(cairo_t* cr, double cx, double cy, double s);
void gift(cairo_t* cr, double cx, double cy, double s);
void share(cairo_t* cr, double cx, double cy, double s);
void mail(cairo_t* cr, double cx, double cy, double s);
void speaker(cairo_t* cr, double cx, double cy, double s, bool waves);
void music(cairo_t* cr, double cx, double cy, double s);
void vibrate(cairo_t* cr, double cx, double cy, double s, bool shaking);
void play(cairo_t* cr, double cx, double cy, double s);
void cross(cairo_t* cr, double cx, double cy, double s);
void plus(cairo_t* cr, double cx, double cy, double s);
void heart(cairo_t* cr, double cx, double cy, double s);
void bulb(cairo_t* cr, double cx, double cy, double s);
void camera(cairo_t* cr, double cx, double cy, double s);
void home(cairo_t* cr, double cx, double cy, double s);
void retry(cairo_t* cr, double cx, double cy, double s);
void next(cairo_t* cr, double cx, double cy, double s);
// Two upright bars: pause.
void pause(cairo_t* cr, double cx, double cy, double s);
void magnifier(cairo_t* cr, double cx, double cy, double s);
// The "off" slash: a clear gap with a white bar through the glyph already drawn.
void slash(cairo_t* cr, double cx, double cy, double s);

}  // namespace ts::artgen::glyph
