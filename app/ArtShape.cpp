#include "app/ArtShape.h"

#include <SDL_surface.h>

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace {

// A pixel at least half covered belongs to the shape; the soft edge of a shadow does not.
constexpr uint8_t kSolid = 128;

}  // namespace

ArtShape measureArtShape(SDL_Surface* picture) {
    ArtShape shape;
    if (picture == nullptr || picture->w <= 0 || picture->h <= 0 || picture->format->Amask == 0)
        return shape;
    SDL_Surface* rgba = picture->format->format == SDL_PIXELFORMAT_RGBA32
                            ? picture
                            : SDL_ConvertSurfaceFormat(picture, SDL_PIXELFORMAT_RGBA32, 0);
    if (rgba == nullptr) return shape;
    const bool locked = SDL_MUSTLOCK(rgba) && SDL_LockSurface(rgba) == 0;
    const int w = rgba->w, h = rgba->h;
    auto solid = [&](int x, int y) {
        const auto* row = static_cast<const uint8_t*>(rgba->pixels) + y * rgba->pitch;
        return row[x * 4 + 3] >= kSolid;
    };
    int minX = w, maxX = -1, minY = h, maxY = -1;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if (solid(x, y)) {
                minX = std::min(minX, x);
                maxX = std::max(maxX, x);
                minY = std::min(minY, y);
                maxY = std::max(maxY, y);
            }
    if (maxX >= minX) {
        const int bw = maxX - minX + 1, bh = maxY - minY + 1;
        // Down the diagonal from a top corner of the box to the first solid pixel: a corner of
        // radius r leaves r * (1 - 1/sqrt 2) of it empty. The bottom corners carry the shadow.
        auto corner = [&](int x0, int dx) {
            const int most = std::min(bw, bh) / 2;
            int t = 0;
            while (t < most && !solid(x0 + dx * t, minY + t)) ++t;
            return static_cast<float>(t) / (1.0f - 1.0f / std::sqrt(2.0f));
        };
        const float r = std::min(
            {corner(minX, 1), corner(maxX, -1), static_cast<float>(std::min(bw, bh)) * 0.5f});
        shape = {static_cast<float>(minX) / static_cast<float>(w),
                 static_cast<float>(minY) / static_cast<float>(h),
                 static_cast<float>(maxX + 1) / static_cast<float>(w),
                 static_cast<float>(maxY + 1) / static_cast<float>(h), r / static_cast<float>(w)};
    }
    if (locked) SDL_UnlockSurface(rgba);
    if (rgba != picture) SDL_FreeSurface(rgba);
    return shape;
}
