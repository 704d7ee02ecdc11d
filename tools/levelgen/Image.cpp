#include "tools/levelgen/Image.h"

#include <cstdint>
#include <cstring>

namespace ts::levelgen {

Image::Image(int width, int height)
    : Image(cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height)) {
    cairo_t* cr = cairo_create(surface_.get());
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_paint(cr);
    cairo_destroy(cr);
    cairo_surface_flush(surface_.get());
}

Image::Image(cairo_surface_t* owned) : surface_(owned) {
    width_ = cairo_image_surface_get_width(owned);
    height_ = cairo_image_surface_get_height(owned);
    stride_ = cairo_image_surface_get_stride(owned);
    data_ = cairo_image_surface_get_data(owned);
}

std::optional<Image> Image::loadPng(const std::string& path) {
    cairo_surface_t* s = cairo_image_surface_create_from_png(path.c_str());
    if (cairo_surface_status(s) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(s);
        return std::nullopt;
    }
    cairo_format_t f = cairo_image_surface_get_format(s);
    if (f != CAIRO_FORMAT_RGB24 && f != CAIRO_FORMAT_ARGB32) {
        cairo_surface_destroy(s);
        return std::nullopt;
    }
    cairo_surface_flush(s);
    return Image(s);
}

bool Image::writePng(const std::string& path) const {
    cairo_surface_flush(surface_.get());
    return cairo_surface_write_to_png(surface_.get(), path.c_str()) == CAIRO_STATUS_SUCCESS;
}

Pixel Image::pixel(int x, int y) const {
    // Cairo keeps native-endian 0xAARRGGBB words; our pictures are opaque, so the premultiplied
    // channels are the colour itself.
    std::uint32_t v;
    std::memcpy(&v, data_ + static_cast<std::ptrdiff_t>(y) * stride_ + x * 4, 4);
    return {static_cast<int>((v >> 16) & 0xff), static_cast<int>((v >> 8) & 0xff),
            static_cast<int>(v & 0xff)};
}

}  // namespace ts::levelgen
