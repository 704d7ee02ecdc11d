// A Cairo image surface with its drawing context, owned together; the unit every sprite is
// drawn on, and the scratch layer for shadows and glyph masks.
#pragma once

#include <cairo.h>

#include <memory>
#include <numbers>
#include <string>
#include <vector>

namespace ts::artgen {

inline constexpr double kPi = std::numbers::pi;

class Canvas {
  public:
    Canvas(int width, int height);

    cairo_t* cr() const { return cr_.get(); }
    cairo_surface_t* surface() const { return surface_.get(); }
    int width() const { return width_; }
    int height() const { return height_; }

    // Gaussian-like blur (three box passes) of every channel; premultiplied data stays valid.
    void blur(double radius);

    std::vector<unsigned char> pngBytes() const;

  private:
    struct SurfaceDeleter {
        void operator()(cairo_surface_t* s) const { cairo_surface_destroy(s); }
    };
    struct ContextDeleter {
        void operator()(cairo_t* c) const { cairo_destroy(c); }
    };

    int width_;
    int height_;
    std::unique_ptr<cairo_surface_t, SurfaceDeleter> surface_;
    std::unique_ptr<cairo_t, ContextDeleter> cr_;
};

}  // namespace ts::artgen
