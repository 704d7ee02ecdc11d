// An owned RGB raster over a Cairo image surface: drawn into, compared, read from and written
// to PNG.
#pragma once

#include <cairo.h>

#include <array>
#include <memory>
#include <optional>
#include <string>

namespace ts::levelgen {

struct Pixel {
    int r = 0, g = 0, b = 0;
};

class Image {
  public:
    // An opaque image filled with white.
    Image(int width, int height);
    static std::optional<Image> loadPng(const std::string& path);

    bool writePng(const std::string& path) const;
    int width() const { return width_; }
    int height() const { return height_; }
    Pixel pixel(int x, int y) const;
    cairo_surface_t* surface() const { return surface_.get(); }

  private:
    struct SurfaceDeleter {
        void operator()(cairo_surface_t* s) const { cairo_surface_destroy(s); }
    };
    explicit Image(cairo_surface_t* owned);

    std::unique_ptr<cairo_surface_t, SurfaceDeleter> surface_;
    int width_ = 0;
    int height_ = 0;
    int stride_ = 0;
    const unsigned char* data_ = nullptr;
};

// A drawing context on an image, released when it goes out of scope.
class DrawContext {
  public:
    explicit DrawContext(Image& image) : cr_(cairo_create(image.surface())) {}
    ~DrawContext() {
        cairo_surface_flush(cairo_get_target(cr_));
        cairo_destroy(cr_);
    }
    DrawContext(const DrawContext&) = delete;
    DrawContext& operator=(const DrawContext&) = delete;
    cairo_t* get() const { return cr_; }

  private:
    cairo_t* cr_;
};

}  // namespace ts::levelgen
