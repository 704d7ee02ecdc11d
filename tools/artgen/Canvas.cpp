#include "tools/artgen/Canvas.h"

#include <algorithm>
#include <cstdint>
#include <stdexcept>

#include <png.h>

namespace ts::artgen {

Canvas::Canvas(int width, int height)
    : width_(width),
      height_(height),
      surface_(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height)),
      cr_(cairo_create(surface_.get())) {
    if (cairo_surface_status(surface_.get()) != CAIRO_STATUS_SUCCESS ||
        cairo_status(cr_.get()) != CAIRO_STATUS_SUCCESS) {
        throw std::runtime_error("cannot create a Cairo surface");
    }
    cairo_set_antialias(cr_.get(), CAIRO_ANTIALIAS_BEST);
}

namespace {

// One box pass over a line of `count` samples spaced `stride` apart; integer sums keep the
// result identical on every run and machine.
void boxLine(uint8_t* data, int count, int stride, int radius, std::vector<uint32_t>& tmp) {
    tmp.resize(count);
    for (int i = 0; i < count; ++i) tmp[i] = data[i * stride];
    const int window = 2 * radius + 1;
    uint32_t sum = 0;
    for (int i = -radius; i <= radius; ++i) sum += tmp[std::clamp(i, 0, count - 1)];
    for (int i = 0; i < count; ++i) {
        data[i * stride] = static_cast<uint8_t>((sum + window / 2) / window);
        sum += tmp[std::min(i + radius + 1, count - 1)];
        sum -= tmp[std::max(i - radius, 0)];
    }
}

}  // namespace

void Canvas::blur(double radius) {
    const int r = std::max(1, static_cast<int>(radius / 1.7 + 0.5));
    cairo_surface_flush(surface_.get());
    uint8_t* data = cairo_image_surface_get_data(surface_.get());
    const int stride = cairo_image_surface_get_stride(surface_.get());
    std::vector<uint32_t> tmp;
    for (int pass = 0; pass < 3; ++pass) {
        for (int y = 0; y < height_; ++y) {
            for (int c = 0; c < 4; ++c) boxLine(data + y * stride + c, width_, 4, r, tmp);
        }
        for (int x = 0; x < width_; ++x) {
            for (int c = 0; c < 4; ++c) boxLine(data + x * 4 + c, height_, stride, r, tmp);
        }
    }
    cairo_surface_mark_dirty(surface_.get());
}

// Rows are stored unfiltered: the sprites are gradients and flat colour, which deflate packs
// about as small either way, while undoing the filters (Paeth above all) took two thirds of
// the time to decode a full-screen picture, and the splash decodes before the first frame.
std::vector<unsigned char> Canvas::pngBytes() const {
    cairo_surface_flush(surface_.get());
    const uint8_t* data = cairo_image_surface_get_data(surface_.get());
    const int stride = cairo_image_surface_get_stride(surface_.get());
    // Cairo's pixels are native-endian 0xAARRGGBB words with premultiplied colour.
    auto pixel = [&](int x, int y) {
        return *reinterpret_cast<const uint32_t*>(data + static_cast<size_t>(y) * stride + 4 * x);
    };
    bool opaque = true;
    for (int y = 0; y < height_ && opaque; ++y)
        for (int x = 0; x < width_ && opaque; ++x) opaque = (pixel(x, y) >> 24) == 0xff;

    const int channels = opaque ? 3 : 4;
    // Made before setjmp: libpng's errors jump back to it, past nothing that needs destroying.
    std::vector<unsigned char> out;
    std::vector<unsigned char> row(static_cast<size_t>(width_) * channels);
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png != nullptr ? png_create_info_struct(png) : nullptr;
    if (info == nullptr || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        throw std::runtime_error("cannot encode PNG");
    }
    png_set_write_fn(
        png, &out,
        [](png_structp p, png_bytep bytes, png_size_t length) {
            auto* o = static_cast<std::vector<unsigned char>*>(png_get_io_ptr(p));
            o->insert(o->end(), bytes, bytes + length);
        },
        nullptr);
    png_set_IHDR(png, info, static_cast<png_uint_32>(width_), static_cast<png_uint_32>(height_), 8,
                 opaque ? PNG_COLOR_TYPE_RGB : PNG_COLOR_TYPE_RGB_ALPHA, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_NONE);
    png_set_compression_level(png, 9);
    png_write_info(png, info);
    for (int y = 0; y < height_; ++y) {
        for (int x = 0; x < width_; ++x) {
            const uint32_t p = pixel(x, y);
            const uint32_t a = p >> 24;
            unsigned char* o = &row[static_cast<size_t>(x) * channels];
            for (int c = 0; c < 3; ++c) {
                const uint32_t v = (p >> (16 - 8 * c)) & 0xff;
                // Colour back from premultiplied, rounded as Cairo's own writer does.
                o[c] = static_cast<unsigned char>(a == 0 ? 0 : opaque ? v : (v * 255 + a / 2) / a);
            }
            if (!opaque) o[3] = static_cast<unsigned char>(a);
        }
        png_write_row(png, row.data());
    }
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return out;
}

}  // namespace ts::artgen
