#include "platform/sdl/SdlRenderer.h"

#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <string_view>

#include "platform/log/Log.h"
#include "platform/log/WholeFile.h"
#include "platform/resources/SpriteData.h"

namespace ts {

namespace {

uint8_t toByte(float v) {
    return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
}

// How large a picture is drawn against its own size (the larger of its two axes).
float drawnScaleOf(const SpriteData& sprite, const SDL_FRect& rect) {
    return std::max(rect.w / static_cast<float>(std::max(1, sprite.width())),
                    rect.h / static_cast<float>(std::max(1, sprite.height())));
}

// Where a picture drawn through a scaled layer goes: its size rounded as a whole, so that a
// pan, which moves it by fractions of a pixel, never changes the size it is scaled to.
SDL_Rect placedFor(Vec2 center, Vec2 half, const Camera& camera) {
    Vec2 lo = camera.worldToScreen({center.x - std::abs(half.x), center.y - std::abs(half.y), 0});
    Vec2 hi = camera.worldToScreen({center.x + std::abs(half.x), center.y + std::abs(half.y), 0});
    float h = static_cast<float>(camera.screenHeight());
    return {static_cast<int>(std::lround(lo.x)), static_cast<int>(std::lround(h - hi.y)),
            static_cast<int>(std::lround(hi.x - lo.x)), static_cast<int>(std::lround(hi.y - lo.y))};
}

// World rectangle to SDL's window pixels (origin top left, y down).
SDL_FRect toSdl(Vec2 center, Vec2 half, const Camera& camera) {
    Vec2 lo = camera.worldToScreen({center.x - std::abs(half.x), center.y - std::abs(half.y), 0});
    Vec2 hi = camera.worldToScreen({center.x + std::abs(half.x), center.y + std::abs(half.y), 0});
    // Edges snap to whole pixels: neighbours then meet without a seam, and a canvas that is a
    // hair short of the window (5.4 and 9.6 are not exact floats) still fills its last row.
    float h = static_cast<float>(camera.screenHeight());
    float left = std::round(lo.x);
    float right = std::round(hi.x);
    float top = std::round(h - hi.y);
    float bottom = std::round(h - lo.y);
    return {left, top, right - left, bottom - top};
}

// A copy at half the size, for art drawn at most about that size (none for small or
// paletted pictures).
SurfacePtr halfSize(SDL_Surface* surface) {
    SurfacePtr halved;
    if (surface->w < 64 || surface->h < 64 || surface->format->BytesPerPixel != 4) return halved;
    halved.reset(SDL_CreateRGBSurfaceWithFormat(0, surface->w / 2, surface->h / 2, 32,
                                                surface->format->format));
    if (halved != nullptr && SDL_SoftStretchLinear(surface, nullptr, halved.get(), nullptr) != 0)
        halved.reset();
    return halved;
}

// Level buttons take the same share of the canvas at every size, so their pictures' small
// copies grow with the window: a phone's buttons, twice as wide as in a 540 x 960 window, would
// otherwise be drawn from full pictures (decoded on the spot) or from copies scaled up. Widths
// go in steps of 64 px, the nearest, so that nearby sizes share a copy (a full HD desktop keeps
// the base one), and never below the base width.
int thumbnailWidthFor(const Camera& camera) {
    constexpr float kBaseScale = 50.0f;  // pixels per world unit in a 540 x 960 window
    constexpr int kStep = 64;
    const float steps = static_cast<float>(SpriteData::kThumbnailWidth) * camera.pixelsPerUnit() /
                        (kBaseScale * kStep);
    return std::max(SpriteData::kThumbnailWidth, kStep * static_cast<int>(std::lround(steps)));
}

}  // namespace

SdlRenderer::SdlRenderer(SDL_Renderer* renderer, SdlFonts& fonts)
    : renderer_(renderer), fonts_(fonts), layers_(renderer) {
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    SDL_RendererInfo info{};
    software_ = SDL_GetRendererInfo(renderer_, &info) == 0 && info.name != nullptr &&
                std::string_view(info.name) == "software";
}

SdlRenderer::~SdlRenderer() = default;

// From the centre: the run of opaque pixels through the middle row, then every row above and
// below that is opaque along all of that run.
SDL_Rect SdlRenderer::opaqueInner(SDL_Surface* s) {
    constexpr int kSmallest = 32;
    constexpr int64_t kLargest = int64_t{1} << 19;
    if (s == nullptr || s->format->BytesPerPixel != 4 || s->format->Amask == 0 ||
        s->w < kSmallest || s->h < kSmallest || int64_t{s->w} * s->h > kLargest)
        return {0, 0, 0, 0};
    if (SDL_MUSTLOCK(s) && SDL_LockSurface(s) != 0) return {0, 0, 0, 0};
    const Uint32 amask = s->format->Amask;
    auto row = [s](int y) {
        return reinterpret_cast<const Uint32*>(static_cast<const uint8_t*>(s->pixels) +
                                               static_cast<ptrdiff_t>(y) * s->pitch);
    };
    auto opaque = [amask](Uint32 pixel) { return (pixel & amask) == amask; };
    const int cx = s->w / 2;
    const int cy = s->h / 2;
    const Uint32* middle = row(cy);
    int left = cx;
    int right = cx;
    if (opaque(middle[cx])) {
        while (left > 0 && opaque(middle[left - 1])) --left;
        right = cx + 1;
        while (right < s->w && opaque(middle[right])) ++right;
    }
    auto opaqueRow = [&](int y) {
        const Uint32* r = row(y);
        return std::all_of(r + left, r + right, opaque);
    };
    int top = cy;
    int bottom = cy;
    if (right > left) {
        bottom = cy + 1;
        while (top > 0 && opaqueRow(top - 1)) --top;
        while (bottom < s->h && opaqueRow(bottom)) ++bottom;
    }
    if (SDL_MUSTLOCK(s)) SDL_UnlockSurface(s);
    // Below a quarter of the picture the extra copies are not worth it.
    if (int64_t{right - left} * (bottom - top) * 4 < int64_t{s->w} * s->h) return {0, 0, 0, 0};
    return {left, top, right - left, bottom - top};
}

void SdlRenderer::requestScreenshot(std::filesystem::path file) {
    screenshots_.push_back(std::move(file));
}

SDL_Point SdlRenderer::outputSize() const {
    SDL_Point p{0, 0};
    SDL_GetRendererOutputSize(renderer_, &p.x, &p.y);
    return p;
}

void SdlRenderer::render(const std::vector<DrawItem>& items, const Camera& camera) {
    // A still screen costs one comparison a frame: nothing is drawn or presented.
    if (!dirty_ && !waitingForPixels_ && screenshots_.empty() && items == last_) {
        ++framesSkipped_;
        return;
    }
    dirty_ = false;
    waitingForPixels_ = false;
    drawAll(items, camera);
    // A screenshot shows the screen finished: pictures still being made in the background are
    // waited for, a while (a scripted run takes its shots in game time, which may run far
    // ahead of the clock). Only scripted runs take screenshots, so the bound is generous: on
    // two cores shared with other sanitized runs, the low-priority thumbnail workers of one
    // list took over 9 s. It is wall time, as the drawing between waits is slow there too.
    constexpr Uint64 kScreenshotPatienceMs = 30000;
    const Uint64 giveUpAt = SDL_GetTicks64() + kScreenshotPatienceMs;
    while (waitingForPixels_ && !screenshots_.empty() && SDL_GetTicks64() < giveUpAt) {
        SDL_Delay(5);
        waitingForPixels_ = false;
        drawAll(items, camera);
    }
    ++framesDrawn_;
    last_ = items;
    for (const auto& file : screenshots_) {
        if (std::string error; savePixels(file, error)) {
            log::info("screenshot: " + file.string());
        } else {
            log::error("screenshot: cannot write " + file.string() + ": " + error);
            ++screenshotFailures_;
        }
    }
    screenshots_.clear();
    if (present_) SDL_RenderPresent(renderer_);
    evictUnused();
    // Tiles out of sight stay up to half the window's pixels: a pan back shows them again.
    SDL_Point out = outputSize();
    layers_.endFrame(int64_t{out.x} * out.y / 2);
}

void SdlRenderer::drawAll(const std::vector<DrawItem>& items, const Camera& camera) {
    thumbnailWidth_ = thumbnailWidthFor(camera);
    pixelsPerUnit_ = camera.pixelsPerUnit();
    SDL_RenderSetClipRect(renderer_, nullptr);
    clipOn_ = false;
    findCovers(items, camera);
    // The canvas itself is black, as on a phone; the bars around it stay a shade lighter.
    DrawItem canvas;
    canvas.halfSize = camera.canvasHalfSize();
    canvas.color = {0, 0, 0, 1};
    SDL_FRect c = toSdl(canvas.center, canvas.halfSize, camera);
    clearUncovered({static_cast<int>(c.x), static_cast<int>(c.y), static_cast<int>(c.w),
                    static_cast<int>(c.h)});
    drawUncovered(canvas, 0, camera);
    for (size_t i = 0; i < items.size(); ++i) {
        applyClip(items[i], camera);
        drawUncovered(items[i], i + 1, camera);
    }
    SDL_RenderSetClipRect(renderer_, nullptr);
    clipOn_ = false;
}

void SdlRenderer::clearUncovered(const SDL_Rect& canvas) {
    // Only the bars: the canvas is filled next, and what covers hide is overwritten anyway (a
    // clear of the whole window was a tenth of a phone's frame).
    SDL_Point out = outputSize();
    pieces_.assign(1, SDL_Rect{0, 0, out.x, out.y});
    next_.clear();
    subtract(pieces_[0], canvas, next_);
    pieces_.swap(next_);
    for (const auto& [index, cover] : covers_) {
        next_.clear();
        for (const SDL_Rect& piece : pieces_) subtract(piece, cover, next_);
        pieces_.swap(next_);
    }
    if (pieces_.empty()) return;
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer_, kBarColor.r, kBarColor.g, kBarColor.b, 255);
    SDL_RenderFillRects(renderer_, pieces_.data(), static_cast<int>(pieces_.size()));
}

void SdlRenderer::drawItem(const DrawItem& d, const SDL_FRect& rect, const Camera& camera) {
    switch (d.kind) {
        case DrawItem::Kind::Sprite:
        case DrawItem::Kind::Particle:
            if (d.sprite != nullptr)
                drawSprite(d, rect, camera);
            else
                fillRect(d, rect);
            break;
        case DrawItem::Kind::Text:
            drawText(d, rect, camera);
            break;
    }
}

SDL_Rect SdlRenderer::areaOf(const DrawItem& d, const SDL_FRect& rect, const Camera& camera,
                             const SDL_Rect& visible) const {
    SDL_Rect area{static_cast<int>(rect.x), static_cast<int>(rect.y), static_cast<int>(rect.w),
                  static_cast<int>(rect.h)};
    if (d.sprite != nullptr) {  // a scaled layer may reach a pixel further
        SDL_Rect placed = placedFor(d.center, d.halfSize, camera);
        SDL_UnionRect(&area, &placed, &area);
    }
    SDL_Rect shown{0, 0, 0, 0};
    SDL_IntersectRect(&area, &visible, &shown);
    return shown;
}

void SdlRenderer::findCovers(const std::vector<DrawItem>& items, const Camera& camera) {
    covers_.clear();
    SDL_Point out = outputSize();
    const SDL_Rect window{0, 0, out.x, out.y};
    const int64_t worthIt = int64_t{out.x} * out.y / 64;
    auto hidden = [&](const SDL_Rect& area) {
        for (const auto& [index, cover] : covers_) {
            SDL_Rect in;
            if (SDL_IntersectRect(&area, &cover, &in) && SDL_RectEquals(&in, &area)) return true;
        }
        return false;
    };
    // From the top down: an item wholly under a cover drawn after it needs neither its texture
    // nor a place among the covers (whatever it would hide, that cover hides too).
    for (size_t i = items.size(); i-- > 0;) {
        const DrawItem& d = items[i];
        if (d.kind != DrawItem::Kind::Sprite || d.additive || toByte(d.color.a) != 255) continue;
        SDL_FRect rect = toSdl(d.center, d.halfSize, camera);
        SDL_Rect cover{static_cast<int>(rect.x), static_cast<int>(rect.y), static_cast<int>(rect.w),
                       static_cast<int>(rect.h)};
        SDL_Rect visible = d.clipped ? clipFor(d, camera) : window;
        if (!SDL_IntersectRect(&visible, &window, &visible)) continue;
        if (d.sprite != nullptr) {
            SDL_Rect area = areaOf(d, rect, camera, visible);
            if (int64_t{area.w} * area.h < worthIt || hidden(area)) continue;
            // A screen's first frame makes the textures of its big pictures here, not as they
            // are drawn (they show, so they would be made anyway): what the opaque ones hide
            // is then left out from that frame on.
            if (knownTexture(d, rect) == nullptr && !isSmall(d, rect))
                spriteTexture(*d.sprite, false, rect);
            // Only a copy of whole pixels is sure to reach every pixel of its rectangle.
            const SpriteTexture* entry = knownTexture(d, rect);
            if (entry == nullptr || !clipsExactly(d, rect, camera)) continue;
            if (!entry->opaque) {
                // Its opaque heart, copied as it is (see copyInnerUnblended).
                if (!copiesInner(d, *entry, rect)) continue;
                cover = {cover.x + entry->inner.x, cover.y + entry->inner.y, entry->inner.w,
                         entry->inner.h};
            }
            SDL_Rect placed = placedFor(d.center, d.halfSize, camera);
            if (!SDL_IntersectRect(&cover, &placed, &cover)) continue;
        }
        if (!SDL_IntersectRect(&cover, &visible, &cover)) continue;
        if (int64_t{cover.w} * cover.h >= worthIt && !hidden(cover)) covers_.push_back({i, cover});
    }
    std::reverse(covers_.begin(), covers_.end());
}

void SdlRenderer::drawUncovered(const DrawItem& d, size_t coveredFrom, const Camera& camera) {
    SDL_FRect rect = toSdl(d.center, d.halfSize, camera);
    // A label may reach out of its rectangle; it is always drawn whole.
    if (d.kind == DrawItem::Kind::Text) return drawItem(d, rect, camera);
    SDL_Rect visible;
    if (!visibleRect(visible)) return;
    SDL_Rect area = areaOf(d, rect, camera, visible);
    if (area.w <= 0 || area.h <= 0) return;
    // What an opaque item drawn later hides need not be drawn: it overwrites every pixel.
    constexpr size_t kMostPieces = 16;
    pieces_.assign(1, area);
    for (const auto& [index, cover] : covers_) {
        if (index < coveredFrom) continue;
        next_.clear();
        for (const SDL_Rect& piece : pieces_) subtract(piece, cover, next_);
        pieces_.swap(next_);
        if (pieces_.empty()) {
            // Hidden, but in use: its texture is kept as if it were drawn.
            if (d.sprite != nullptr)
                if (auto it = sprites_.find({d.sprite, isSmall(d, rect)}); it != sprites_.end())
                    it->second.lastUsed = framesDrawn_;
            return;
        }
        if (pieces_.size() > kMostPieces) return drawItem(d, rect, camera);
    }
    if (pieces_.size() == 1 && SDL_RectEquals(&pieces_[0], &area)) return drawItem(d, rect, camera);
    // Only what draws the same piece by piece as whole is drawn in pieces.
    if (!clipsExactly(d, rect, camera)) return drawItem(d, rect, camera);
    for (const SDL_Rect& piece : pieces_) {
        SDL_RenderSetClipRect(renderer_, &piece);
        clipRect_ = piece;
        clipOn_ = true;
        drawItem(d, rect, camera);
    }
}

void SdlRenderer::subtract(const SDL_Rect& from, const SDL_Rect& cut, std::vector<SDL_Rect>& out) {
    SDL_Rect in;
    if (!SDL_IntersectRect(&from, &cut, &in)) {
        out.push_back(from);
        return;
    }
    const int right = from.x + from.w;
    const int bottom = from.y + from.h;
    if (in.y > from.y) out.push_back({from.x, from.y, from.w, in.y - from.y});
    if (in.y + in.h < bottom) out.push_back({from.x, in.y + in.h, from.w, bottom - in.y - in.h});
    if (in.x > from.x) out.push_back({from.x, in.y, in.x - from.x, in.h});
    if (in.x + in.w < right) out.push_back({in.x + in.w, in.y, right - in.x - in.w, in.h});
}

bool SdlRenderer::clipsExactly(const DrawItem& d, const SDL_FRect& rect,
                               const Camera& camera) const {
    if (d.sprite == nullptr) return true;  // a fill
    if (d.halfSize.x < 0 || d.halfSize.y < 0) return false;
    const SpriteTexture* entry = knownTexture(d, rect);
    if (entry == nullptr) return false;
    // Copied unscaled, or through a scaled layer: whole pixels either way.
    if (static_cast<int>(rect.w) == entry->width && static_cast<int>(rect.h) == entry->height)
        return true;
    // Only a texture a layer can read is drawn through one (see drawSprite); others, such as
    // an opaque thumbnail, are scaled by SDL, which may leave out a row at an edge.
    int access = 0;
    SDL_Rect placed = placedFor(d.center, d.halfSize, camera);
    return software_ && ScaledLayers::suits(entry->width, entry->height, placed.w, placed.h) &&
           SDL_QueryTexture(entry->texture.get(), nullptr, &access, nullptr, nullptr) == 0 &&
           access == SDL_TEXTUREACCESS_STREAMING;
}

bool SdlRenderer::isSmall(const DrawItem& d, const SDL_FRect& rect) const {
    // Thumbnails stand in for big pictures drawn small (level buttons): a list of hundreds of
    // levels would otherwise hold every full picture. Both bounds follow the window's scale,
    // so that the same art is drawn from a thumbnail at every size: a bound of the drawn width
    // alone would send art of the play screen on a phone to copies too small for it.
    return d.sprite->width() > 2 * thumbnailWidth_ && rect.w <= static_cast<float>(thumbnailWidth_);
}

const SdlRenderer::SpriteTexture* SdlRenderer::knownTexture(const DrawItem& d,
                                                            const SDL_FRect& rect) const {
    auto it = sprites_.find({d.sprite, isSmall(d, rect)});
    if (it == sprites_.end() || it->second.owner.lock().get() != d.sprite) return nullptr;
    // One made at half size and drawn larger is made again when drawn: not known yet.
    if (it->second.half && drawnScaleOf(*d.sprite, rect) > kHalfAbove) return nullptr;
    return &it->second;
}

SDL_Rect SdlRenderer::clipFor(const DrawItem& d, const Camera& camera) {
    Vec2 center = (d.clipMin + d.clipMax) * 0.5f;
    Vec2 half = (d.clipMax - d.clipMin) * 0.5f;
    SDL_FRect f = toSdl(center, half, camera);
    return {static_cast<int>(std::floor(f.x)), static_cast<int>(std::floor(f.y)),
            static_cast<int>(std::ceil(f.x + f.w) - std::floor(f.x)),
            static_cast<int>(std::ceil(f.y + f.h) - std::floor(f.y))};
}

void SdlRenderer::applyClip(const DrawItem& d, const Camera& camera) {
    if (!d.clipped) {
        if (clipOn_) SDL_RenderSetClipRect(renderer_, nullptr);
        clipOn_ = false;
        return;
    }
    SDL_Rect r = clipFor(d, camera);
    if (clipOn_ && SDL_RectEquals(&r, &clipRect_)) return;
    SDL_RenderSetClipRect(renderer_, &r);
    clipRect_ = r;
    clipOn_ = true;
}

void SdlRenderer::fillRect(const DrawItem& d, const SDL_FRect& rect) {
    uint8_t alpha = toByte(d.color.a);
    // An opaque fill is a plain store: the software renderer would blend every pixel of it
    // even at full alpha, to the same result.
    SDL_SetRenderDrawBlendMode(renderer_, alpha == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(renderer_, toByte(d.color.r), toByte(d.color.g), toByte(d.color.b),
                           alpha);
    SDL_RenderFillRectF(renderer_, &rect);
}

void SdlRenderer::drawSprite(const DrawItem& d, const SDL_FRect& rect, const Camera& camera) {
    SpriteTexture* entry = spriteTexture(*d.sprite, isSmall(d, rect), rect);
    if (entry == nullptr) return;
    SDL_Texture* tex = entry->texture.get();
    uint8_t alpha = toByte(d.color.a);
    SDL_SetTextureColorMod(tex, toByte(d.color.r), toByte(d.color.g), toByte(d.color.b));
    SDL_SetTextureAlphaMod(tex, alpha);
    // A picture without transparency drawn fully opaque is a plain copy, not a blend.
    SDL_SetTextureBlendMode(tex, d.additive                      ? SDL_BLENDMODE_ADD
                                 : entry->opaque && alpha == 255 ? SDL_BLENDMODE_NONE
                                                                 : SDL_BLENDMODE_BLEND);
    int flip = SDL_FLIP_NONE;
    if (d.halfSize.x < 0) flip |= SDL_FLIP_HORIZONTAL;
    if (d.halfSize.y < 0) flip |= SDL_FLIP_VERTICAL;
    SDL_FRect dst = rect;
    // On the CPU a big picture drawn scaled is filtered once at that size, not every frame.
    if (software_ && flip == SDL_FLIP_NONE) {
        SDL_Rect placed = placedFor(d.center, d.halfSize, camera);
        if (ScaledLayers::suits(entry->width, entry->height, placed.w, placed.h)) {
            SDL_Rect visible;
            if (!visibleRect(visible)) return;
            if (layers_.draw(entry->id, tex, placed, visible)) return;
        } else if (placed.w == entry->width && placed.h == entry->height) {
            // Drawn at its own size it is a plain copy. Its edges snapped one by one can make it
            // a pixel wider or taller, and SDL would then stretch it every frame through a
            // scratch copy of that size (the picture frames: twice a frame in a level).
            dst = {static_cast<float>(placed.x), static_cast<float>(placed.y),
                   static_cast<float>(placed.w), static_cast<float>(placed.h)};
        }
    }
    SDL_Rect src{0, 0, entry->width, entry->height};
    if (!cropToVisible(dst, src, flip)) return;
    if (copiesInner(d, *entry, rect)) {
        copyInnerUnblended(*entry, src, dst);
    } else if (flip == SDL_FLIP_NONE)
        SDL_RenderCopyF(renderer_, tex, &src, &dst);
    else
        SDL_RenderCopyExF(renderer_, tex, &src, &dst, 0.0, nullptr,
                          static_cast<SDL_RendererFlip>(flip));
}

bool SdlRenderer::copiesInner(const DrawItem& d, const SpriteTexture& entry,
                              const SDL_FRect& rect) const {
    // On the CPU, drawn unscaled, unflipped, untinted and fully opaque: its heart's pixels
    // then land as they are, the same as blended.
    return software_ && entry.inner.w > 0 && !entry.opaque && !d.additive && d.halfSize.x > 0 &&
           d.halfSize.y > 0 && toByte(d.color.a) == 255 && toByte(d.color.r) == 255 &&
           toByte(d.color.g) == 255 && toByte(d.color.b) == 255 &&
           static_cast<int>(rect.w) == entry.width && static_cast<int>(rect.h) == entry.height;
}

void SdlRenderer::copyInnerUnblended(const SpriteTexture& entry, const SDL_Rect& src,
                                     const SDL_FRect& dst) {
    SDL_Texture* tex = entry.texture.get();
    // Texels and pixels match one to one (a crop to the window keeps that).
    const float dx = dst.x - static_cast<float>(src.x);
    const float dy = dst.y - static_cast<float>(src.y);
    auto copy = [&](const SDL_Rect& part) {
        SDL_FRect to{static_cast<float>(part.x) + dx, static_cast<float>(part.y) + dy,
                     static_cast<float>(part.w), static_cast<float>(part.h)};
        SDL_RenderCopyF(renderer_, tex, &part, &to);
    };
    SDL_Rect inner;
    border_.clear();
    if (SDL_IntersectRect(&entry.inner, &src, &inner)) {
        SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_NONE);
        copy(inner);
        subtract(src, inner, border_);
    } else {
        border_.push_back(src);
    }
    SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
    for (const SDL_Rect& part : border_) copy(part);
}

bool SdlRenderer::visibleRect(SDL_Rect& visible) const {
    SDL_Point out = outputSize();
    SDL_Rect window{0, 0, out.x, out.y};
    visible = window;
    return !clipOn_ || SDL_IntersectRect(&clipRect_, &window, &visible);
}

bool SdlRenderer::cropToVisible(SDL_FRect& dst, SDL_Rect& src, int flip) const {
    // SDL's software renderer would scale a picture that overhangs the window into a scratch
    // copy of its full size first (a zoomed picture: every frame).
    SDL_Rect visible;
    if (!visibleRect(visible)) return false;
    if (dst.w <= 0 || dst.h <= 0) return false;
    auto crop = [](float& pos, float& size, int& texPos, int& texSize, int lo, int hi,
                   bool mirrored) {
        float first = std::max(pos, static_cast<float>(lo));
        float last = std::min(pos + size, static_cast<float>(hi));
        if (last <= first) return false;
        if (first == pos && last == pos + size) return true;  // all of it shows
        // Whole texels, rounded outward; the clip trims what hangs over. Texels blown up to
        // more than two pixels are left whole: SDL would misplace a cut through one.
        float texelsPerPixel = static_cast<float>(texSize) / size;
        if (texelsPerPixel < 0.5f) return true;
        float t0 = std::clamp(std::floor((first - pos) * texelsPerPixel), 0.0f,
                              static_cast<float>(texSize));
        float t1 =
            std::clamp(std::ceil((last - pos) * texelsPerPixel), t0, static_cast<float>(texSize));
        if (t1 <= t0) return false;
        int from = static_cast<int>(t0);
        int count = static_cast<int>(t1 - t0);
        texPos = mirrored ? texSize - from - count : from;
        texSize = count;
        pos += t0 / texelsPerPixel;
        size = (t1 - t0) / texelsPerPixel;
        return true;
    };
    return crop(dst.x, dst.w, src.x, src.w, visible.x, visible.x + visible.w,
                (flip & SDL_FLIP_HORIZONTAL) != 0) &&
           crop(dst.y, dst.h, src.y, src.h, visible.y, visible.y + visible.h,
                (flip & SDL_FLIP_VERTICAL) != 0);
}

bool SdlRenderer::upload(const SpriteData& picture, float drawnScale) {
    const auto key = std::make_pair(&picture, false);
    if (auto it = sprites_.find(key);
        it != sprites_.end() && it->second.owner.lock().get() == &picture) {
        // Drawn meanwhile (or before): it has its texture, and needs no pixels. One of half
        // size for a picture to be drawn larger is drawn until the full one is whole.
        if (!it->second.half || drawnScale <= kHalfAbove) {
            partUpload_.reset();
            picture.releasePixels();
            noteTilesAhead(it->second);
            return true;
        }
    }
    if (partUpload_ == nullptr || partUpload_->owner.lock().get() != &picture) {
        partUpload_.reset();
        SDL_Surface* pixels = picture.surface();
        if (pixels == nullptr) return true;  // cannot be decoded: said already
        auto part = std::make_unique<PartUpload>();
        part->owner = picture.weak_from_this();
        // Art to be drawn small gets the texture that drawing it would make.
        if (drawnScale <= kHalfBelow) part->pixels = halfSize(pixels);
        part->half = part->pixels != nullptr;
        if (!part->half) {
            ++pixels->refcount;
            part->pixels.reset(pixels);
        }
        pixels = part->pixels.get();
        // Drawn by the CPU, a picture that may be drawn scaled is readable for its layers.
        const bool lockable = software_ && ScaledLayers::lockable(pixels);
        part->texture.reset(
            SDL_CreateTexture(renderer_, pixels->format->format,
                              lockable ? SDL_TEXTUREACCESS_STREAMING : SDL_TEXTUREACCESS_STATIC,
                              pixels->w, pixels->h));
        if (part->texture == nullptr) {
            log::error("renderer: cannot make a texture for " + picture.path() + ": " +
                       SDL_GetError());
            return true;
        }
        partUpload_ = std::move(part);
    }
    PartUpload& part = *partUpload_;
    SDL_Surface* pixels = part.pixels.get();
    const int rows = std::max(
        1, static_cast<int>(kUploadBytesPerCall / static_cast<size_t>(std::max(1, pixels->pitch))));
    const SDL_Rect strip{0, part.rowsDone, pixels->w, std::min(rows, pixels->h - part.rowsDone)};
    SDL_UpdateTexture(part.texture.get(), &strip,
                      static_cast<const uint8_t*>(pixels->pixels) +
                          static_cast<ptrdiff_t>(part.rowsDone) * pixels->pitch,
                      pixels->pitch);
    part.rowsDone += strip.h;
    if (part.rowsDone < pixels->h) return false;
    SDL_SetTextureBlendMode(part.texture.get(), SDL_BLENDMODE_BLEND);
    const bool opaque = picture.opaque();
    SpriteTexture& entry = sprites_[key];
    entry = {part.owner,
             std::move(part.texture),
             framesDrawn_,
             pixels->w,
             pixels->h,
             opaque,
             part.half,
             nextTextureId_++,
             opaque || !software_ ? SDL_Rect{0, 0, 0, 0} : opaqueInner(pixels)};
    partUpload_.reset();
    // The texture holds the pixels now: a decoded full picture is 3 MB that nobody needs.
    picture.releasePixels();
    noteTilesAhead(entry);
    return true;
}

void SdlRenderer::noteTilesAhead(const SpriteTexture& entry) {
    // A level's pictures are the opaque ones uploaded ahead at their full size; their first
    // frame draws one of them zoomed, through tiles covering up to half the window (a phone's
    // level start: 74 tiles), whose textures readyAhead() makes before that frame.
    Uint32 format = 0;
    int access = 0;
    if (software_ && entry.opaque && !entry.half &&
        SDL_QueryTexture(entry.texture.get(), &format, &access, nullptr, nullptr) == 0 &&
        access == SDL_TEXTUREACCESS_STREAMING)
        tilesAhead_ = format;
}

bool SdlRenderer::readyAhead() {
    if (tilesAhead_ == SDL_PIXELFORMAT_UNKNOWN) return false;
    const SDL_Point out = outputSize();
    if (!layers_.prepare(tilesAhead_, int64_t{out.x} * out.y / 2, kUploadBytesPerCall)) return true;
    tilesAhead_ = SDL_PIXELFORMAT_UNKNOWN;
    return false;
}

SDL_Surface* SdlRenderer::readyThumbnail(const SpriteData& sprite) {
    if (SDL_Surface* surface = sprite.thumbnail(thumbnailWidth_)) return surface;
    // Made in the background: draw again when it is there. A picture that cannot be decoded
    // has no small copy coming, and a still screen must not draw for it.
    if (sprite.thumbnailPending()) {
        waitingForPixels_ = true;
        return nullptr;
    }
    // It may have been finished between the two looks; nobody would draw again for it then,
    // and the screen would stay without it. One of an older width (the window was resized while
    // it was made) is asked for again by this look, and that one is waited for.
    SDL_Surface* surface = sprite.thumbnail(thumbnailWidth_);
    if (surface == nullptr && sprite.thumbnailPending()) waitingForPixels_ = true;
    return surface;
}

SdlRenderer::SpriteTexture* SdlRenderer::spriteTexture(const SpriteData& sprite, bool small,
                                                       const SDL_FRect& rect) {
    auto key = std::make_pair(&sprite, small);
    const float drawnScale = drawnScaleOf(sprite, rect);
    auto it = sprites_.find(key);
    if (it != sprites_.end()) {
        auto owner = it->second.owner.lock();
        bool outgrown = it->second.half && drawnScale > kHalfAbove;  // zoomed: the full pixels
        // A thumbnail of another width (the window changed size) is drawn until the new one
        // is made.
        bool resized = small && owner.get() == &sprite && it->second.width != thumbnailWidth_;
        if (resized && readyThumbnail(sprite) == nullptr) resized = false;
        if (owner.get() == &sprite && !outgrown && !resized) {
            it->second.lastUsed = framesDrawn_;
            return &it->second;
        }
        // The sprite died and another took its address, it grew, or its new thumbnail is here.
        sprites_.erase(it);
    }
    SDL_Surface* surface = nullptr;
    if (small) {
        surface = readyThumbnail(sprite);
        if (surface == nullptr) return nullptr;
    } else {
        surface = sprite.surface();
    }
    if (surface == nullptr) return nullptr;
    SurfacePtr halved;
    if (!small && drawnScale <= kHalfBelow) halved = halfSize(surface);
    SDL_Surface* source = halved != nullptr ? halved.get() : surface;
    // Drawn by the CPU, a picture that may be drawn scaled is made readable for its layers;
    // so is a thumbnail, drawn scaled on every frame of a scrolling list (at a phone's size
    // its fifteen level buttons filtered anew were a fifth of such a frame).
    TexturePtr tex;
    if (software_) tex = ScaledLayers::lockableTexture(renderer_, source);
    if (tex == nullptr) tex.reset(SDL_CreateTextureFromSurface(renderer_, source));
    int width = source->w;
    int height = source->h;
    bool opaque = small ? sprite.thumbnailOpaque() : sprite.opaque();
    const SDL_Rect inner = opaque || !software_ ? SDL_Rect{0, 0, 0, 0} : opaqueInner(source);
    // The texture holds the pixels now: a decoded full picture is 3 MB that nobody needs.
    if (!small) const_cast<SpriteData&>(sprite).releasePixels();
    if (tex == nullptr) {
        log::error("renderer: cannot make a texture for " + sprite.path() + ": " + SDL_GetError());
        return nullptr;
    }
    SDL_SetTextureBlendMode(tex.get(), SDL_BLENDMODE_BLEND);
    auto& entry = sprites_[key];
    entry = {sprite.weak_from_this(), std::move(tex),   framesDrawn_, width, height, opaque,
             halved != nullptr,       nextTextureId_++, inner};
    return &entry;
}

void SdlRenderer::drawText(const DrawItem& d, const SDL_FRect& rect, const Camera& camera) {
    int pixelSize = static_cast<int>(std::lround(d.fontSize * camera.pixelsPerUnit()));
    if (pixelSize < 1) return;
    LabelKey key{d.text,
                 pixelSize,
                 toByte(d.color.r),
                 toByte(d.color.g),
                 toByte(d.color.b),
                 d.bold,
                 std::max(0, static_cast<int>(std::lround(rect.w))),
                 d.align};
    LabelTexture* label = labelTexture(key);
    if (label == nullptr) return;
    SDL_SetTextureAlphaMod(label->texture.get(), toByte(d.color.a));
    SDL_FRect dst{0, rect.y + (rect.h - label->height) * 0.5f, static_cast<float>(label->width),
                  static_cast<float>(label->height)};
    switch (d.align) {
        case TextAlign::Left:
            dst.x = rect.x;
            break;
        case TextAlign::Center:
            dst.x = rect.x + (rect.w - label->width) * 0.5f;
            break;
        case TextAlign::Right:
            dst.x = rect.x + rect.w - label->width;
            break;
    }
    SDL_RenderCopyF(renderer_, label->texture.get(), nullptr, &dst);
}

void SdlRenderer::prepareText(std::string_view text, float fontSize, bool bold) {
    // The fonts keep what they rendered (SDL_ttf caches each glyph's pixels), so drawing the
    // text once, anywhere, leaves the label its glyphs ready; the copy itself is thrown away.
    // At a phone's size a level screen's first four labels took 2-3 ms to draw cold.
    const int pixelSize = static_cast<int>(std::lround(fontSize * pixelsPerUnit_));
    if (pixelSize < 1 || text.empty()) return;
    fonts_.render(text, pixelSize, bold, SDL_Color{255, 255, 255, 255}, 0, TextAlign::Left);
}

SdlRenderer::LabelTexture* SdlRenderer::labelTexture(const LabelKey& key) {
    if (auto it = labels_.find(key); it != labels_.end()) {
        it->second.lastUsed = framesDrawn_;
        return &it->second;
    }
    SDL_Color c{key.r, key.g, key.b, 255};
    SurfacePtr surface =
        fonts_.render(key.text, key.pixelSize, key.bold, c, key.wrapWidth, key.align);
    if (surface == nullptr) return nullptr;
    TexturePtr tex(SDL_CreateTextureFromSurface(renderer_, surface.get()));
    if (tex == nullptr) return nullptr;
    SDL_SetTextureBlendMode(tex.get(), SDL_BLENDMODE_BLEND);
    auto [it, inserted] =
        labels_.emplace(key, LabelTexture{std::move(tex), surface->w, surface->h, framesDrawn_});
    return &it->second;
}

void SdlRenderer::resetTextures() {
    layers_.clear();
    partUpload_.reset();
    sprites_.clear();
    labels_.clear();
    dirty_ = true;
}

void SdlRenderer::releaseUndrawnTextures() {
    // What the last frame drew carries its frame's number, one below the count.
    auto undrawn = [&](uint64_t lastUsed) { return lastUsed + 1 < framesDrawn_; };
    layers_.releaseUndrawn();
    partUpload_.reset();
    std::erase_if(labels_, [&](const auto& kv) { return undrawn(kv.second.lastUsed); });
    std::erase_if(sprites_, [&](const auto& kv) {
        return kv.second.owner.expired() || undrawn(kv.second.lastUsed);
    });
}

void SdlRenderer::evictUnused() {
    // A counting label (a timer) makes a new text every second: drop what has not been drawn
    // for a while once the cache grows.
    constexpr size_t kMaxLabels = 256;
    constexpr size_t kMaxSprites = 96;
    constexpr uint64_t kStaleFrames = 120;
    auto stale = [&](uint64_t lastUsed) { return lastUsed + kStaleFrames < framesDrawn_; };
    if (labels_.size() > kMaxLabels)
        std::erase_if(labels_, [&](const auto& kv) { return stale(kv.second.lastUsed); });
    // Textures of pictures that are gone (the last level's) go at once; the others once the
    // cache grows.
    std::erase_if(sprites_, [&](const auto& kv) {
        return kv.second.owner.expired() ||
               (sprites_.size() > kMaxSprites && stale(kv.second.lastUsed));
    });
    // Thumbnails of a scrolling list come and go a row at a time: those out of sight go once
    // all of them hold more than half the window's pixels, the least recently drawn first (a
    // phone's are four times the size, and a cache of many would be tens of MiB). Scrolled
    // back, they are made again from the small copies the list keeps for its buttons (a copy
    // of 432 KB; their scaled layers went with the frame they were last drawn in anyway), or
    // from disk.
    const SDL_Point out = outputSize();
    const size_t budget = size_t{2} * static_cast<size_t>(std::max(0, out.x)) *
                          static_cast<size_t>(std::max(0, out.y));
    size_t held = 0;
    outOfSight_.clear();
    for (auto it = sprites_.begin(); it != sprites_.end(); ++it) {
        if (!it->first.second) continue;
        held += size_t{4} * static_cast<size_t>(it->second.width) *
                static_cast<size_t>(it->second.height);
        if (it->second.lastUsed + 1 < framesDrawn_) outOfSight_.push_back(it);
    }
    if (held <= budget) return;
    std::sort(outOfSight_.begin(), outOfSight_.end(),
              [](auto a, auto b) { return a->second.lastUsed < b->second.lastUsed; });
    for (auto it : outOfSight_) {
        if (held <= budget) break;
        held -= size_t{4} * static_cast<size_t>(it->second.width) *
                static_cast<size_t>(it->second.height);
        sprites_.erase(it);
    }
}

namespace {

// A stream that gathers what the PNG encoder writes, so that the file is written (and its
// writing checked) in one piece.
SDL_RWops* bufferStream(std::string& bytes) {
    SDL_RWops* rw = SDL_AllocRW();
    if (rw == nullptr) return nullptr;
    rw->hidden.unknown.data1 = &bytes;
    rw->size = [](SDL_RWops* s) -> Sint64 {
        return static_cast<Sint64>(static_cast<std::string*>(s->hidden.unknown.data1)->size());
    };
    rw->seek = [](SDL_RWops* s, Sint64 offset, int whence) -> Sint64 {
        if (offset != 0 || whence != RW_SEEK_CUR) return -1;
        return static_cast<Sint64>(static_cast<std::string*>(s->hidden.unknown.data1)->size());
    };
    rw->read = [](SDL_RWops*, void*, size_t, size_t) -> size_t { return 0; };
    rw->write = [](SDL_RWops* s, const void* from, size_t size, size_t count) -> size_t {
        static_cast<std::string*>(s->hidden.unknown.data1)
            ->append(static_cast<const char*>(from), size * count);
        return count;
    };
    rw->close = [](SDL_RWops* s) -> int {
        SDL_FreeRW(s);
        return 0;
    };
    return rw;
}

}  // namespace

bool SdlRenderer::savePixels(const std::filesystem::path& file, std::string& error) const {
    SDL_Point size = outputSize();
    SurfacePtr shot(
        SDL_CreateRGBSurfaceWithFormat(0, size.x, size.y, 32, SDL_PIXELFORMAT_ABGR8888));
    if (shot == nullptr || SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_ABGR8888,
                                                shot->pixels, shot->pitch) != 0) {
        error = SDL_GetError();
        return false;
    }
    std::string png;
    SDL_RWops* stream = bufferStream(png);
    // The encoder closes the stream, whether it succeeds or not.
    if (stream == nullptr || IMG_SavePNG_RW(shot.get(), stream, 1) != 0) {
        error = SDL_GetError();
        return false;
    }
    return writeWholeFile(file, png, error);
}

}  // namespace ts
