/*
 * Reduces two pictures to one shared set of colours. choose counts the colours of both into one
 * histogram and fills the palette in three passes: large flat areas, then colours far from those
 * already taken, then the most frequent of the rest while slots remain. apply repaints both
 * pictures through a single PaletteMap, which looks for the nearest palette colour and remembers
 * each answer. The palette must hold at least one colour, since the map starts from its front
 * entry.
 */
#include "tools/levelgen/SharedPalette.h"

#include <algorithm>
#include <limits>
#include <unordered_map>

namespace ts::levelgen {

namespace {

// Areas this large are flat fills, whose colour must survive exactly.
constexpr int kFlatPixels = 400;
// A rarer colour joins the palette only when it is this far (squared RGB) from every colour
// already in it, so the slots go to blends that look different.
constexpr int kMinSpread = 10 * 10;

int distance2(std::uint32_t p, std::uint32_t q) {
    int dr = static_cast<int>((p >> 16) & 0xff) - static_cast<int>((q >> 16) & 0xff);
    int dg = static_cast<int>((p >> 8) & 0xff) - static_cast<int>((q >> 8) & 0xff);
    int db = static_cast<int>(p & 0xff) - static_cast<int>(q & 0xff);
    return dr * dr + dg * dg + db * db;
}

void count(const Image& img, std::unordered_map<std::uint32_t, int>& hist) {
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) ++hist[img.rgb(x, y)];
}

}  // namespace

std::vector<std::uint32_t> SharedPalette::choose(const Image& a, const Image& b) {
    std::unordered_map<std::uint32_t, int> hist;
    count(a, hist);
    count(b, hist);
    // Most frequent first, ties by colour value, so the choice never depends on hash order.
    std::vector<std::pair<int, std::uint32_t>> byCount;
    byCount.reserve(hist.size());
    for (auto [colour, n] : hist) byCount.push_back({n, colour});
    std::sort(byCount.begin(), byCount.end(), [](const auto& p, const auto& q) {
        return p.first != q.first ? p.first > q.first : p.second < q.second;
    });
    std::vector<std::uint32_t> palette;
    std::vector<bool> taken(byCount.size(), false);
    auto take = [&](std::size_t i) {
        palette.push_back(byCount[i].second);
        taken[i] = true;
    };
    // Counts are summed over both pictures, so 250 pixels in one and 150 in the other reach the
    // limit of 400.
    for (std::size_t i = 0; i < byCount.size() && palette.size() < kMaxColours; ++i)
        if (byCount[i].first >= kFlatPixels) take(i);
    // A difference of (10, 0, 0) gives 100 and joins, while (5, 5, 5) gives 75 and is passed over.
    for (std::size_t i = 0; i < byCount.size() && palette.size() < kMaxColours; ++i) {
        if (taken[i]) continue;
        bool apart = std::all_of(palette.begin(), palette.end(), [&](std::uint32_t c) {
            return distance2(c, byCount[i].second) >= kMinSpread;
        });
        if (apart) take(i);
    }
    // If both pictures together have at most 256 colours, this pass takes all that is left and
    // apply changes no pixel.
    for (std::size_t i = 0; i < byCount.size() && palette.size() < kMaxColours; ++i)
        if (!taken[i]) take(i);
    return palette;
}

std::uint32_t PaletteMap::operator()(std::uint32_t c) {
    if (haveLast_ && c == lastColour_) return lastNearest_;
    std::uint32_t best = palette_.front();
    if (auto it = nearest_.find(c); it != nearest_.end()) {
        best = it->second;
    } else {
        int bestD = std::numeric_limits<int>::max();
        // The strict test keeps the first of equally near colours, so palette order settles ties.
        for (std::uint32_t p : palette_) {
            int d = distance2(p, c);
            if (d < bestD) bestD = d, best = p;
        }
        nearest_.emplace(c, best);
    }
    haveLast_ = true;
    lastColour_ = c;
    lastNearest_ = best;
    return best;
}

void SharedPalette::apply(Image& a, Image& b) {
    apply(a, b, choose(a, b));
}

void SharedPalette::apply(Image& a, Image& b, const std::vector<std::uint32_t>& palette) {
    PaletteMap mapOf(palette);
    for (Image* img : {&a, &b})
        for (int y = 0; y < img->height(); ++y)
            for (int x = 0; x < img->width(); ++x) img->setRgb(x, y, mapOf(img->rgb(x, y)));
    a.markDirty();
    b.markDirty();
}

}  // namespace ts::levelgen
