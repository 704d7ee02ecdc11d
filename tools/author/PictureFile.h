// Reading a PNG or JPEG into an RGB raster, and fitting it to the level picture size without
// stretching: scaled to fit, the rest filled with the colour of the picture's border.
#pragma once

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
    // Nothing, with `error` set, when the file cannot be read as a picture.
    static std::optional<RgbRaster> load(const std::string& path, std::string& error);
    // The mean colour of the outermost ring of pixels.
    static levelgen::Pixel borderColour(const RgbRaster& picture);
    // `picture` scaled by one factor to fit width x height, centred on `fill`.
    static levelgen::Image fit(const RgbRaster& picture, int width, int height,
                               levelgen::Pixel fill);
};

}  // namespace ts::author
