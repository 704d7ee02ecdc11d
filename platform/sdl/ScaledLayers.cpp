#include "platform/sdl/ScaledLayers.h"

#include <algorithm>
#include <cstring>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#elif defined(__ARM_NEON)
#include <arm_neon.h>
#endif

#include "platform/log/Log.h"

namespace ts {

namespace {

// Where pixel `i` of `n` samples a row of `size` texels: the texel at or left of its centre
// and the next one's weight in 256ths. Integer arithmetic, so that every build and every
// tile agrees on every pixel.
struct Sample {
    int index;
    int weight;
};

Sample sampleAt(int i, int n, int size) {
    int64_t u = (int64_t{2} * i + 1) * size * 256 / (int64_t{2} * n) - 128;
    u = std::clamp<int64_t>(u, 0, int64_t{size - 1} * 256);
    return {static_cast<int>(u >> 8), static_cast<int>(u & 255)};
}

}  // namespace

bool ScaledLayers::suits(int textureWidth, int textureHeight, int width, int height) {
    constexpr int kSmallest = 64;
    return textureWidth >= kSmallest && textureHeight >= kSmallest &&
           (width != textureWidth || height != textureHeight) && 2 * width >= textureWidth &&
           2 * height >= textureHeight && width <= 4 * textureWidth && height <= 4 * textureHeight;
}

bool ScaledLayers::lockable(const SDL_Surface* surface) {
    return surface->format->BytesPerPixel == 4 &&
           !SDL_ISPIXELFORMAT_INDEXED(surface->format->format);
}

TexturePtr ScaledLayers::lockableTexture(SDL_Renderer* renderer, SDL_Surface* surface) {
    if (!lockable(surface)) return nullptr;
    TexturePtr texture(SDL_CreateTexture(renderer, surface->format->format,
                                         SDL_TEXTUREACCESS_STREAMING, surface->w, surface->h));
    Uint32 format = 0;
    if (texture == nullptr ||
        SDL_QueryTexture(texture.get(), &format, nullptr, nullptr, nullptr) != 0 ||
        format != surface->format->format)
        return nullptr;
    bool locked = SDL_MUSTLOCK(surface) && SDL_LockSurface(surface) == 0;
    int updated = SDL_UpdateTexture(texture.get(), nullptr, surface->pixels, surface->pitch);
    if (locked) SDL_UnlockSurface(surface);
    return updated == 0 ? std::move(texture) : nullptr;
}

bool ScaledLayers::draw(uint64_t id, SDL_Texture* texture, const SDL_Rect& placed,
                        const SDL_Rect& visible) {
    Uint32 format = 0;
    int access = 0;
    if (SDL_QueryTexture(texture, &format, &access, nullptr, nullptr) != 0 ||
        access != SDL_TEXTUREACCESS_STREAMING || SDL_BYTESPERPIXEL(format) != 4)
        return false;
    SDL_Rect shown;
    if (!SDL_IntersectRect(&placed, &visible, &shown)) return true;  // none of it shows
    Uint8 r = 255, g = 255, b = 255, a = 255;
    SDL_BlendMode blend = SDL_BLENDMODE_NONE;
    SDL_GetTextureColorMod(texture, &r, &g, &b);
    SDL_GetTextureAlphaMod(texture, &a);
    SDL_GetTextureBlendMode(texture, &blend);
    const Key key{id, placed.w, placed.h};
    if (!layers_.contains(key)) {
        // A picture changing size (a pinch, a zoom animation) keeps one layer, not two: the
        // one of its last size goes before this one is made.
        for (auto it = layers_.begin(); it != layers_.end();) {
            if (std::get<0>(it->first) == id && it->second.lastUsed != frame_) {
                for (auto& [at, t] : it->second.tiles) keep(std::move(t.texture));
                it = layers_.erase(it);
            } else {
                ++it;
            }
        }
    }
    Layer& layer = layers_[key];
    layer.lastUsed = frame_;
    const int firstColumn = (shown.x - placed.x) / kTile;
    const int lastColumn = (shown.x + shown.w - 1 - placed.x) / kTile;
    const int firstRow = (shown.y - placed.y) / kTile;
    const int lastRow = (shown.y + shown.h - 1 - placed.y) / kTile;
    for (int row = firstRow; row <= lastRow; ++row) {
        for (int column = firstColumn; column <= lastColumn; ++column) {
            Tile* t = tile(layer, texture, placed.w, placed.h, column, row);
            if (t == nullptr) continue;
            SDL_Rect cell{placed.x + column * kTile, placed.y + row * kTile,
                          std::min(kTile, placed.w - column * kTile),
                          std::min(kTile, placed.h - row * kTile)};
            SDL_Rect part;
            if (!SDL_IntersectRect(&cell, &shown, &part)) continue;
            SDL_Rect src{part.x - cell.x, part.y - cell.y, part.w, part.h};
            SDL_Texture* tex = t->texture.get();
            SDL_SetTextureColorMod(tex, r, g, b);
            SDL_SetTextureAlphaMod(tex, a);
            SDL_SetTextureBlendMode(tex, blend);
            SDL_RenderCopy(renderer_, tex, &src, &part);
        }
    }
    return true;
}

ScaledLayers::Tile* ScaledLayers::tile(Layer& layer, SDL_Texture* texture, int width, int height,
                                       int column, int row) {
    auto it = layer.tiles.find({column, row});
    if (it != layer.tiles.end()) {
        it->second.lastUsed = frame_;
        return &it->second;
    }
    SDL_Rect part{column * kTile, row * kTile, std::min(kTile, width - column * kTile),
                  std::min(kTile, height - row * kTile)};
    Uint32 format = 0;
    SDL_QueryTexture(texture, &format, nullptr, nullptr, nullptr);
    TexturePtr made = textureFor(format, part.w, part.h);
    void* pixels = nullptr;
    int pitch = 0;
    if (made == nullptr || SDL_LockTexture(made.get(), nullptr, &pixels, &pitch) != 0) {
        log::error(std::string("renderer: cannot make a tile of a scaled picture: ") +
                   SDL_GetError());
        return nullptr;
    }
    bool filled = fill(texture, width, height, part, pixels, pitch);
    SDL_UnlockTexture(made.get());
    if (!filled) {
        keep(std::move(made));
        return nullptr;
    }
    Tile& t = layer.tiles[{column, row}];
    t = {std::move(made), frame_};
    return &t;
}

bool ScaledLayers::fill(SDL_Texture* texture, int width, int height, const SDL_Rect& part,
                        void* pixels, int pitch) {
    int textureWidth = 0, textureHeight = 0;
    SDL_QueryTexture(texture, nullptr, nullptr, &textureWidth, &textureHeight);
    void* source = nullptr;
    int sourcePitch = 0;
    // The software renderer hands out its own pixels of a streaming texture.
    if (SDL_LockTexture(texture, nullptr, &source, &sourcePitch) != 0) return false;
    const auto* in = static_cast<const uint8_t*>(source);
    const int n = part.w * 4;
    // Bilinear: each row of the tile between two source rows, each filtered across first.
    // The weights are spelled out per channel, as the vector code multiplies them.
    std::vector<int> left(part.w), right(part.w);
    std::vector<uint16_t> keep(n), take(n);
    for (int x = 0; x < part.w; ++x) {
        Sample s = sampleAt(part.x + x, width, textureWidth);
        left[x] = s.index * 4;
        right[x] = std::min(s.index + 1, textureWidth - 1) * 4;
        std::fill_n(&keep[x * 4], 4, static_cast<uint16_t>(256 - s.weight));
        std::fill_n(&take[x * 4], 4, static_cast<uint16_t>(s.weight));
    }
    std::vector<uint16_t> across[2] = {std::vector<uint16_t>(n), std::vector<uint16_t>(n)};
    int acrossRow[2] = {-1, -1};
    auto filterAcross = [&](int sourceRow, int keepRow) -> const uint16_t* {
        for (int k = 0; k < 2; ++k)
            if (acrossRow[k] == sourceRow) return across[k].data();
        int k = acrossRow[0] == keepRow ? 1 : 0;
        acrossRow[k] = sourceRow;
        filterRow(in + static_cast<ptrdiff_t>(sourceRow) * sourcePitch, left.data(), right.data(),
                  keep.data(), take.data(), part.w, across[k].data());
        return across[k].data();
    };
    for (int y = 0; y < part.h; ++y) {
        Sample s = sampleAt(part.y + y, height, textureHeight);
        const int below = std::min(s.index + 1, textureHeight - 1);
        const uint16_t* top = filterAcross(s.index, below);
        const uint16_t* bottom = filterAcross(below, s.index);
        blendRows(top, bottom, static_cast<uint16_t>(s.weight), n,
                  static_cast<uint8_t*>(pixels) + static_cast<ptrdiff_t>(y) * pitch);
    }
    SDL_UnlockTexture(texture);
    return true;
}

// The filter is most of a zoomed picture's first frame at a phone's size, so it runs four
// channels at once where the machine has vectors (SSE2 is every x86-64's, NEON every arm64
// phone's). The vector and the plain code compute the same integers, pixel for pixel.
void ScaledLayers::filterRow(const uint8_t* from, const int* left, const int* right,
                             const uint16_t* keep, const uint16_t* take, int count, uint16_t* to) {
    int x = 0;
#if defined(__SSE2__)
    // Two pixels a step: each channel times its weight fits 16 bits (255 * 256), and so does
    // their sum, as the two weights add up to 256.
    const __m128i zero = _mm_setzero_si128();
    auto two = [&](const int* at) {
        uint32_t a = 0, b = 0;
        std::memcpy(&a, from + at[x], 4);
        std::memcpy(&b, from + at[x + 1], 4);
        return _mm_unpacklo_epi8(_mm_unpacklo_epi32(_mm_cvtsi32_si128(static_cast<int>(a)),
                                                    _mm_cvtsi32_si128(static_cast<int>(b))),
                                 zero);
    };
    for (; x + 2 <= count; x += 2) {
        const __m128i k = _mm_loadu_si128(reinterpret_cast<const __m128i*>(keep + x * 4));
        const __m128i t = _mm_loadu_si128(reinterpret_cast<const __m128i*>(take + x * 4));
        _mm_storeu_si128(
            reinterpret_cast<__m128i*>(to + x * 4),
            _mm_add_epi16(_mm_mullo_epi16(two(left), k), _mm_mullo_epi16(two(right), t)));
    }
#elif defined(__ARM_NEON)
    // The same two pixels a step, in NEON's multiply-accumulate.
    auto two = [&](const int* at) {
        uint32_t a = 0, b = 0;
        std::memcpy(&a, from + at[x], 4);
        std::memcpy(&b, from + at[x + 1], 4);
        return vmovl_u8(vcreate_u8(uint64_t{a} | uint64_t{b} << 32));
    };
    for (; x + 2 <= count; x += 2)
        vst1q_u16(to + x * 4, vmlaq_u16(vmulq_u16(two(left), vld1q_u16(keep + x * 4)), two(right),
                                        vld1q_u16(take + x * 4)));
#endif
    for (; x < count; ++x) {
        const uint8_t* p = from + left[x];
        const uint8_t* q = from + right[x];
        for (int c = 0; c < 4; ++c)
            to[x * 4 + c] = static_cast<uint16_t>(p[c] * keep[x * 4] + q[c] * take[x * 4]);
    }
}

void ScaledLayers::blendRows(const uint16_t* top, const uint16_t* bottom, uint16_t weight, int n,
                             uint8_t* out) {
    const auto rest = static_cast<uint16_t>(256 - weight);
    int i = 0;
#if defined(__SSE2__)
    // Sixteen channels a step; each product is made whole (32 bits) from its two halves.
    const __m128i a = _mm_set1_epi16(static_cast<short>(rest));
    const __m128i b = _mm_set1_epi16(static_cast<short>(weight));
    const __m128i half = _mm_set1_epi32(32768);
    auto eight = [&](int at) {
        const __m128i t = _mm_loadu_si128(reinterpret_cast<const __m128i*>(top + at));
        const __m128i u = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bottom + at));
        const __m128i tl = _mm_mullo_epi16(t, a), th = _mm_mulhi_epu16(t, a);
        const __m128i ul = _mm_mullo_epi16(u, b), uh = _mm_mulhi_epu16(u, b);
        const __m128i lo = _mm_add_epi32(
            _mm_add_epi32(_mm_unpacklo_epi16(tl, th), _mm_unpacklo_epi16(ul, uh)), half);
        const __m128i hi = _mm_add_epi32(
            _mm_add_epi32(_mm_unpackhi_epi16(tl, th), _mm_unpackhi_epi16(ul, uh)), half);
        return _mm_packs_epi32(_mm_srli_epi32(lo, 16), _mm_srli_epi32(hi, 16));
    };
    for (; i + 16 <= n; i += 16)
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i),
                         _mm_packus_epi16(eight(i), eight(i + 8)));
#elif defined(__ARM_NEON)
    // Eight channels a step, the products widened to 32 bits as they are made.
    const uint16x4_t a = vdup_n_u16(rest), b = vdup_n_u16(weight);
    const uint32x4_t half = vdupq_n_u32(32768);
    auto four = [&](uint16x4_t t, uint16x4_t u) {
        return vshrn_n_u32(vaddq_u32(vmlal_u16(vmull_u16(t, a), u, b), half), 16);
    };
    for (; i + 8 <= n; i += 8) {
        const uint16x8_t t = vld1q_u16(top + i), u = vld1q_u16(bottom + i);
        vst1_u8(out + i, vmovn_u16(vcombine_u16(four(vget_low_u16(t), vget_low_u16(u)),
                                                four(vget_high_u16(t), vget_high_u16(u)))));
    }
#endif
    for (; i < n; ++i)
        out[i] = static_cast<uint8_t>(
            (uint32_t{top[i]} * rest + uint32_t{bottom[i]} * weight + 32768) >> 16);
}

void ScaledLayers::endFrame(int64_t sparePixels) {
    sparePixels_ = sparePixels;
    evict(frame_, sparePixels);
    // Kept textures serve the frames of a zoom or a pan, which make tiles every frame; once a
    // frame makes none they go (a still level would hold megabytes of them for nothing), but
    // for those made ahead for a picture still to come.
    if (!madeTiles_ && spare_.size() > ahead_)
        spare_.erase(spare_.begin(), spare_.end() - static_cast<ptrdiff_t>(ahead_));
    madeTiles_ = false;
    ++frame_;
}

void ScaledLayers::evict(uint64_t drawnFrame, int64_t sparePixels) {
    for (auto it = layers_.begin(); it != layers_.end();) {
        if (it->second.lastUsed != drawnFrame) {
            for (auto& [at, t] : it->second.tiles) keep(std::move(t.texture));
            it = layers_.erase(it);
        } else {
            ++it;
        }
    }
    // Of the tiles out of sight, the most recently drawn stay while they fit.
    std::vector<std::pair<uint64_t, std::pair<Layer*, std::pair<int, int>>>> away;
    for (auto& [key, layer] : layers_)
        for (auto& [at, t] : layer.tiles)
            if (t.lastUsed != drawnFrame) away.push_back({t.lastUsed, {&layer, at}});
    std::sort(away.begin(), away.end(),
              [](const auto& a, const auto& b) { return a.first > b.first; });
    int64_t kept = 0;
    for (const auto& [used, where] : away) {
        kept += int64_t{kTile} * kTile;
        if (kept <= sparePixels) continue;
        auto t = where.first->tiles.find(where.second);
        keep(std::move(t->second.texture));
        where.first->tiles.erase(t);
    }
}

void ScaledLayers::keep(TexturePtr texture) {
    Uint32 format = 0;
    int w = 0, h = 0;
    if (texture == nullptr || SDL_QueryTexture(texture.get(), &format, nullptr, &w, &h) != 0 ||
        w != kTile || h != kTile ||
        static_cast<int64_t>(spare_.size() + 1) * kTile * kTile > sparePixels_)
        return;
    spare_.push_back({format, std::move(texture)});
}

TexturePtr ScaledLayers::textureFor(Uint32 format, int width, int height) {
    // The last kept first: its pixels were touched most recently. A kept texture is a whole
    // tile's; a part tile (the last row or column) draws only what it filled.
    for (auto it = spare_.rbegin(); it != spare_.rend(); ++it) {
        if (it->format != format) continue;
        TexturePtr texture = std::move(it->texture);
        spare_.erase(std::next(it).base());
        ahead_ -= ahead_ > 0 ? 1 : 0;
        madeTiles_ = true;
        return texture;
    }
    madeTiles_ = true;
    return TexturePtr(
        SDL_CreateTexture(renderer_, format, SDL_TEXTUREACCESS_STREAMING, width, height));
}

bool ScaledLayers::prepare(Uint32 format, int64_t pixels, size_t bytes) {
    sparePixels_ = std::max(sparePixels_, pixels);
    // Those of another format (a list's thumbnails) would not serve the picture to come.
    std::erase_if(spare_, [&](const Spare& s) { return s.format != format; });
    ahead_ = spare_.size();
    int64_t held = 0;
    for (const Spare& s : spare_)
        if (s.format == format) held += int64_t{kTile} * kTile;
    const size_t tileBytes = size_t{kTile} * kTile * SDL_BYTESPERPIXEL(format);
    for (size_t made = 0; held + int64_t{kTile} * kTile <= pixels; made += tileBytes) {
        if (made + tileBytes > bytes) return false;
        TexturePtr texture(
            SDL_CreateTexture(renderer_, format, SDL_TEXTUREACCESS_STREAMING, kTile, kTile));
        if (texture == nullptr) return true;  // drawing makes its own, and says why
        spare_.push_back({format, std::move(texture)});
        ++ahead_;
        held += int64_t{kTile} * kTile;
    }
    return true;
}

size_t ScaledLayers::tiles() const {
    size_t n = 0;
    for (const auto& [key, layer] : layers_) n += layer.tiles.size();
    return n;
}

}  // namespace ts
