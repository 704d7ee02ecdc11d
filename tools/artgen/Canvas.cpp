#include "tools/artgen/Canvas.h"

#include <algorithm>
#include <cstdint>
#include <stdexcept>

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

std::vector<unsigned char> Canvas::pngBytes() const {
    std::vector<unsigned char> out;
    auto writer = [](void* closure, const unsigned char* data, unsigned int length) {
        auto* bytes = static_cast<std::vector<unsigned char>*>(closure);
        bytes->insert(bytes->end(), data, data + length);
        return CAIRO_STATUS_SUCCESS;
    };
    cairo_surface_flush(surface_.get());
    if (cairo_surface_write_to_png_stream(surface_.get(), writer, &out) != CAIRO_STATUS_SUCCESS) {
        throw std::runtime_error("cannot encode PNG");
    }
    return out;
}

}  // namespace ts::artgen
