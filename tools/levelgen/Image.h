// An owned RGB raster over a Cairo image surface: drawn into, compared, read from and written
// to PNG (indexed when it has at most 256 colours, which flat art reduced by SharedPalette has).
#pragma once

#include <cairo.h>

#include <array>
#include <cstdint>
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
    // The colour as 0xRRGGBB.
    std::uint32_t rgb(int x, int y) const;
    // Writes straight into the pixels; call markDirty() before drawing on them again.
    void setRgb(int x, int y, std::uint32_t rgb);
    void markDirty() { cairo_surface_mark_dirty(surface_.get()); }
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
    unsigned char* data_ = nullptr;

    bool writeIndexedPng(const std::string& path) const;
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
