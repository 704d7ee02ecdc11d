/*
 * Wraps a Cairo surface so that its pixels can be read and set directly, and moves pictures from
 * and to PNG files. Both constructors end in the one that caches the surface's size, stride and
 * data pointer, which the pixel accessors then use without going through Cairo. Cairo's own
 * drawing must be flushed before those accessors read it. Writing tries a palette PNG first and
 * falls back to Cairo's writer.
 */
#include "tools/levelgen/Image.h"

#include <png.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <map>
#include <vector>

namespace ts::levelgen {

Image::Image(int width, int height)
    : Image(cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height)) {
    // A new surface starts zeroed, which would show as black, so it is painted white and flushed
    // for direct reads.
    cairo_t* cr = cairo_create(surface_.get());
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_paint(cr);
    cairo_destroy(cr);
    cairo_surface_flush(surface_.get());
}

// Takes ownership of the surface. The cached pointer belongs to the surface, not to this object,
// so it stays right when the image is moved.
Image::Image(cairo_surface_t* owned) : surface_(owned) {
    width_ = cairo_image_surface_get_width(owned);
    height_ = cairo_image_surface_get_height(owned);
    stride_ = cairo_image_surface_get_stride(owned);
    data_ = cairo_image_surface_get_data(owned);
}

std::optional<Image> Image::loadPng(const std::string& path) {
    cairo_surface_t* s = cairo_image_surface_create_from_png(path.c_str());
    // Cairo reports a failed load through an error surface, not a null pointer, and that surface
    // must be released too.
    if (cairo_surface_status(s) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(s);
        return std::nullopt;
    }
    // The pixel accessors read four bytes per pixel, so formats with another layout are turned
    // away.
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
    // Any failure of the palette writer, not just too many colours, leads to Cairo's writer, which
    // opens the same path again.
    if (writeIndexedPng(path)) return true;
    return cairo_surface_write_to_png(surface_.get(), path.c_str()) == CAIRO_STATUS_SUCCESS;
}

namespace {

struct FileCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
};

}  // namespace

// Palette sorted by colour, filter off, strongest deflate: the same pixels always give the same
// bytes. False (and nothing written) when the picture has more than 256 colours.
bool Image::writeIndexedPng(const std::string& path) const {
    // Runs of one colour are looked up once (most of a flat picture).
    std::map<std::uint32_t, int> index;
    for (int y = 0; width_ > 0 && y < height_; ++y) {
        std::uint32_t last = rgb(0, y);
        index.emplace(last, 0);
        for (int x = 1; x < width_; ++x) {
            const std::uint32_t c = rgb(x, y);
            if (c == last) continue;
            last = c;
            index.emplace(c, 0);
            if (index.size() > 256) return false;
        }
        // The check inside the loop runs only after a colour change within the row, so this one
        // catches a new colour in the first pixel.
        if (index.size() > 256) return false;
    }
    std::vector<png_color> palette;
    // The map iterates in colour order, so each index is the colour's rank: the lowest value gets
    // 0.
    for (auto& [colour, i] : index) {
        i = static_cast<int>(palette.size());
        palette.push_back({static_cast<png_byte>(colour >> 16), static_cast<png_byte>(colour >> 8),
                           static_cast<png_byte>(colour)});
    }
    std::vector<png_byte> rows(static_cast<std::size_t>(width_) * height_);
    for (int y = 0; width_ > 0 && y < height_; ++y) {
        std::uint32_t last = rgb(0, y);
        png_byte at = static_cast<png_byte>(index[last]);
        for (int x = 0; x < width_; ++x) {
            const std::uint32_t c = rgb(x, y);
            if (c != last) last = c, at = static_cast<png_byte>(index[c]);
            rows[static_cast<std::size_t>(y) * width_ + x] = at;
        }
    }

    std::unique_ptr<std::FILE, FileCloser> file(std::fopen(path.c_str(), "wb"));
    if (!file) return false;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!info) {
        png_destroy_write_struct(&png, nullptr);
        return false;
    }
    // libpng reports errors by jumping back here. The file, palette and rows are created before
    // this point, so the jump skips no destructors.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_init_io(png, file.get());
    png_set_compression_level(png, 9);
    png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_NONE);
    png_set_IHDR(png, info, static_cast<png_uint_32>(width_), static_cast<png_uint_32>(height_), 8,
                 PNG_COLOR_TYPE_PALETTE, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_BASE,
                 PNG_FILTER_TYPE_BASE);
    png_set_PLTE(png, info, palette.data(), static_cast<int>(palette.size()));
    png_write_info(png, info);
    for (int y = 0; y < height_; ++y)
        png_write_row(png, &rows[static_cast<std::size_t>(y) * width_]);
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    // Buffered data may fail to reach the disk only at the close, so the file is released from its
    // owner and closed by hand to see the result.
    return std::fclose(file.release()) == 0;
}

std::uint32_t Image::rgb(int x, int y) const {
    std::uint32_t v;
    // Rows are stride_ bytes apart, which may be more than width times 4. The mask drops the top
    // byte, which carries no colour.
    std::memcpy(&v, data_ + static_cast<std::ptrdiff_t>(y) * stride_ + x * 4, 4);
    return v & 0xffffff;
}

void Image::setRgb(int x, int y, std::uint32_t rgb) {
    // The top byte is set to full alpha so that the pixel stays opaque on a surface that has an
    // alpha channel.
    std::uint32_t v = 0xff000000u | (rgb & 0xffffff);
    std::memcpy(data_ + static_cast<std::ptrdiff_t>(y) * stride_ + x * 4, &v, 4);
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
