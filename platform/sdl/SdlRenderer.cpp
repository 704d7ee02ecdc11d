#include "platform/sdl/SdlRenderer.h"

#include <SDL_image.h>

#include <algorithm>
#include <cmath>

#include "platform/log/Log.h"
#include "platform/log/WholeFile.h"
#include "platform/resources/SpriteData.h"

namespace ts {

namespace {

uint8_t toByte(float v) {
    return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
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

}  // namespace

SdlRenderer::SdlRenderer(SDL_Renderer* renderer, SdlFonts& fonts)
    : renderer_(renderer), fonts_(fonts) {
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
}

SdlRenderer::~SdlRenderer() = default;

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
}

void SdlRenderer::drawAll(const std::vector<DrawItem>& items, const Camera& camera) {
    SDL_RenderSetClipRect(renderer_, nullptr);
    clipOn_ = false;
    SDL_SetRenderDrawColor(renderer_, kBarColor.r, kBarColor.g, kBarColor.b, 255);
    SDL_RenderClear(renderer_);
    // The canvas itself is black, as on a phone; the bars around it stay a shade lighter.
    SDL_FRect canvas = toSdl({0, 0}, camera.canvasHalfSize(), camera);
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderFillRectF(renderer_, &canvas);
    for (const DrawItem& d : items) {
        applyClip(d, camera);
        SDL_FRect rect = toSdl(d.center, d.halfSize, camera);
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
    SDL_RenderSetClipRect(renderer_, nullptr);
    clipOn_ = false;
}

void SdlRenderer::applyClip(const DrawItem& d, const Camera& camera) {
    if (!d.clipped) {
        if (clipOn_) SDL_RenderSetClipRect(renderer_, nullptr);
        clipOn_ = false;
        return;
    }
    Vec2 center = (d.clipMin + d.clipMax) * 0.5f;
    Vec2 half = (d.clipMax - d.clipMin) * 0.5f;
    SDL_FRect f = toSdl(center, half, camera);
    SDL_Rect r{static_cast<int>(std::floor(f.x)), static_cast<int>(std::floor(f.y)),
               static_cast<int>(std::ceil(f.x + f.w) - std::floor(f.x)),
               static_cast<int>(std::ceil(f.y + f.h) - std::floor(f.y))};
    if (clipOn_ && SDL_RectEquals(&r, &clipRect_)) return;
    SDL_RenderSetClipRect(renderer_, &r);
    clipRect_ = r;
    clipOn_ = true;
}

void SdlRenderer::fillRect(const DrawItem& d, const SDL_FRect& rect) {
    SDL_SetRenderDrawColor(renderer_, toByte(d.color.r), toByte(d.color.g), toByte(d.color.b),
                           toByte(d.color.a));
    SDL_RenderFillRectF(renderer_, &rect);
}

void SdlRenderer::drawSprite(const DrawItem& d, const SDL_FRect& rect, const Camera&) {
    // Thumbnails stand in for big pictures drawn small (level buttons): a list of hundreds of
    // levels would otherwise hold every full picture.
    bool small = d.sprite->width() > 2 * SpriteData::kThumbnailWidth &&
                 rect.w <= static_cast<float>(SpriteData::kThumbnailWidth);
    SpriteTexture* entry = spriteTexture(*d.sprite, small, rect);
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
    SDL_Rect src{0, 0, entry->width, entry->height};
    if (!cropToVisible(dst, src, flip)) return;
    if (flip == SDL_FLIP_NONE)
        SDL_RenderCopyF(renderer_, tex, &src, &dst);
    else
        SDL_RenderCopyExF(renderer_, tex, &src, &dst, 0.0, nullptr,
                          static_cast<SDL_RendererFlip>(flip));
}

bool SdlRenderer::cropToVisible(SDL_FRect& dst, SDL_Rect& src, int flip) const {
    // What can be seen: the window, and within it the clip of a scrolling viewport. SDL's
    // software renderer would scale a picture that overhangs the window into a scratch copy
    // of its full size first (a zoomed picture: every frame).
    SDL_Point out = outputSize();
    SDL_Rect window{0, 0, out.x, out.y};
    SDL_Rect visible = window;
    if (clipOn_ && !SDL_IntersectRect(&clipRect_, &window, &visible)) return false;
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

bool SdlRenderer::upload(const SpriteData& picture) {
    const auto key = std::make_pair(&picture, false);
    if (auto it = sprites_.find(key);
        it != sprites_.end() && it->second.owner.lock().get() == &picture) {
        partUpload_.reset();  // drawn meanwhile: it has its texture
        return true;
    }
    if (partUpload_ == nullptr || partUpload_->owner.lock().get() != &picture) {
        partUpload_.reset();
        SDL_Surface* pixels = picture.surface();
        if (pixels == nullptr) return true;  // cannot be decoded: said already
        auto part = std::make_unique<PartUpload>();
        part->owner = picture.weak_from_this();
        ++pixels->refcount;
        part->pixels.reset(pixels);
        part->texture.reset(SDL_CreateTexture(renderer_, pixels->format->format,
                                              SDL_TEXTUREACCESS_STATIC, pixels->w, pixels->h));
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
    sprites_[key] = {part.owner, std::move(part.texture), framesDrawn_, pixels->w,
                     pixels->h,  picture.opaque(),        false};
    partUpload_.reset();
    // The texture holds the pixels now: a decoded full picture is 3 MB that nobody needs.
    picture.releasePixels();
    return true;
}

SdlRenderer::SpriteTexture* SdlRenderer::spriteTexture(const SpriteData& sprite, bool small,
                                                       const SDL_FRect& rect) {
    auto key = std::make_pair(&sprite, small);
    // Drawn at most this share of its size, a picture gets a texture of half its size: in a
    // small window every piece of art is drawn at half size, and copying it at its own size is
    // far cheaper than scaling it down every frame (and takes a quarter of the memory).
    constexpr float kHalfBelow = 0.6f;
    float drawnScale = std::max(rect.w / static_cast<float>(std::max(1, sprite.width())),
                                rect.h / static_cast<float>(std::max(1, sprite.height())));
    auto it = sprites_.find(key);
    if (it != sprites_.end()) {
        auto owner = it->second.owner.lock();
        bool outgrown = it->second.half && drawnScale > 0.75f;  // zoomed in: the full pixels
        if (owner.get() == &sprite && !outgrown) {
            it->second.lastUsed = framesDrawn_;
            return &it->second;
        }
        sprites_.erase(it);  // the sprite died and another took its address, or it grew
    }
    SDL_Surface* surface = nullptr;
    if (small) {
        surface = sprite.thumbnail();
        if (surface == nullptr) {
            waitingForPixels_ = true;  // made in the background; draw again when it is there
            return nullptr;
        }
    } else {
        surface = sprite.surface();
    }
    if (surface == nullptr) return nullptr;
    SurfacePtr halved;
    if (!small && drawnScale <= kHalfBelow && surface->w >= 64 && surface->h >= 64 &&
        surface->format->BytesPerPixel == 4) {
        halved.reset(SDL_CreateRGBSurfaceWithFormat(0, surface->w / 2, surface->h / 2, 32,
                                                    surface->format->format));
        if (halved != nullptr &&
            SDL_SoftStretchLinear(surface, nullptr, halved.get(), nullptr) != 0)
            halved.reset();
    }
    SDL_Surface* source = halved != nullptr ? halved.get() : surface;
    TexturePtr tex(SDL_CreateTextureFromSurface(renderer_, source));
    int width = source->w;
    int height = source->h;
    bool opaque = !small && sprite.opaque();
    // The texture holds the pixels now: a decoded full picture is 3 MB that nobody needs.
    if (!small) const_cast<SpriteData&>(sprite).releasePixels();
    if (tex == nullptr) {
        log::error("renderer: cannot make a texture for " + sprite.path() + ": " + SDL_GetError());
        return nullptr;
    }
    SDL_SetTextureBlendMode(tex.get(), SDL_BLENDMODE_BLEND);
    auto& entry = sprites_[key];
    entry = {sprite.weak_from_this(), std::move(tex), framesDrawn_, width, height, opaque,
             halved != nullptr};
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
    partUpload_.reset();
    sprites_.clear();
    labels_.clear();
    dirty_ = true;
}

void SdlRenderer::releaseUndrawnTextures() {
    // What the last frame drew carries its frame's number, one below the count.
    auto undrawn = [&](uint64_t lastUsed) { return lastUsed + 1 < framesDrawn_; };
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
