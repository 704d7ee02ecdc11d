// Reading a PNG or JPEG into an RGB raster, and fitting it to the level picture size without
// stretching: scaled to fit, the rest filled with the colour of the picture's border.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "tools/levelgen/Image.h"

namespace ts::author {

struct RgbRaster {
    int width = 0;
    int height = 0;
    std::vector<unsigned char> rgb;  // width * height * 3, rows top to bottom
};

class PictureFile {
  public:
    // Bounds on an input picture, checked from the file's size and header before any pixel is
    // decoded: a camera's largest photos fit, while a crafted file cannot take the machine's
    // memory (each pixel is held about eleven bytes over while a level is made).
    static constexpr std::uintmax_t kMaxFileBytes = 64u << 20;
    static constexpr long long kMaxPixels = 50'000'000;

    struct Header {
        bool png = false;  // else JPEG
        int width = 0;
        int height = 0;
    };
    // The format and size a PNG or JPEG file gives in its header; nothing for other files.
    static std::optional<Header> readHeader(const std::string& path);

    // Nothing, with `error` set, when the file cannot be read as a picture.
    static std::optional<RgbRaster> load(const std::string& path, std::string& error);
    // The mean colour of the outermost ring of pixels.
    static levelgen::Pixel borderColour(const RgbRaster& picture);
    // `picture` scaled by one factor to fit width x height, centred on `fill`.
    static levelgen::Image fit(const RgbRaster& picture, int width, int height,
                               levelgen::Pixel fill);
};

}  // namespace ts::author
