// Reduces a pair of pictures to one palette of at most 256 colours, so both can be stored as
// small indexed PNGs. Equal colours stay equal and every colour maps the same way in both
// pictures, so nothing that was identical between them starts to differ.
#pragma once

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "tools/levelgen/Image.h"

namespace ts::levelgen {

class SharedPalette {
  public:
    static constexpr std::size_t kMaxColours = 256;

    // Colours as 0xRRGGBB, chosen from the histogram of both pictures: every large flat area
    // keeps its exact colour; rarer edge blends go to the nearest kept colour.
    static std::vector<std::uint32_t> choose(const Image& a, const Image& b);
    // Repaints both pictures in the chosen colours.
    static void apply(Image& a, Image& b);
    // Repaints both pictures in the given colours (the nearest of them).
    static void apply(Image& a, Image& b, const std::vector<std::uint32_t>& palette);
};

// The nearest colour of a palette, remembered per colour.
class PaletteMap {
  public:
    explicit PaletteMap(std::vector<std::uint32_t> palette) : palette_(std::move(palette)) {}
    std::uint32_t operator()(std::uint32_t colour);

  private:
    std::vector<std::uint32_t> palette_;
    std::unordered_map<std::uint32_t, std::uint32_t> nearest_;
    // Neighbouring pixels mostly share their colour: the last answer saves most lookups.
    std::uint32_t lastColour_ = 0;
    std::uint32_t lastNearest_ = 0;
    bool haveLast_ = false;
};

}  // namespace ts::levelgen
