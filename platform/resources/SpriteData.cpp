#include <SDL_image.h>

#include <algorithm>
#include <functional>

#include "platform/log/Log.h"
#include "platform/resources/BackgroundLoader.h"
#include "platform/resources/ContentSource.h"
#include "platform/resources/PictureLimit.h"
#include "platform/resources/SpriteData.h"

namespace ts {

namespace fs = std::filesystem;

namespace {

std::mutex gFolderMutex;
fs::path gThumbnailFolder;

// Averages each box of source pixels into one: sharp and cheap enough for a one-off copy.
SDL_Surface* boxDownscale(SDL_Surface* src, int width) {
    int height = std::max(1, src->h * width / std::max(1, src->w));
    SDL_Surface* dst =
        SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ABGR8888);
    if (dst == nullptr) return nullptr;
    const auto* in = static_cast<const uint8_t*>(src->pixels);
    auto* out = static_cast<uint8_t*>(dst->pixels);
    for (int y = 0; y < height; ++y) {
        int y0 = y * src->h / height;
        int y1 = std::max(y0 + 1, (y + 1) * src->h / height);
        for (int x = 0; x < width; ++x) {
            int x0 = x * src->w / width;
            int x1 = std::max(x0 + 1, (x + 1) * src->w / width);
            uint32_t sum[4] = {0, 0, 0, 0};
            for (int sy = y0; sy < y1; ++sy) {
                const uint8_t* row = in + sy * src->pitch;
                for (int sx = x0; sx < x1; ++sx)
                    for (int k = 0; k < 4; ++k) sum[k] += row[sx * 4 + k];
            }
            uint32_t n = static_cast<uint32_t>((y1 - y0) * (x1 - x0));
            for (int k = 0; k < 4; ++k)
                out[y * dst->pitch + x * 4 + k] = static_cast<uint8_t>(sum[k] / n);
        }
    }
    return dst;
}

fs::path cacheFileNamed(const std::string& key) {
    std::lock_guard lock(gFolderMutex);
    if (gThumbnailFolder.empty()) return {};
    char name[32];
    std::snprintf(name, sizeof name, "%016llx.png",
                  static_cast<unsigned long long>(ContentSource::digest(key)));
    return gThumbnailFolder / name;
}

std::atomic<uint32_t> gOpaqueFormat{SDL_PIXELFORMAT_ABGR8888};
std::atomic<uint32_t> gTranslucentFormat{SDL_PIXELFORMAT_ABGR8888};

uint32_t drawingFormat(bool opaque) {
    return opaque ? gOpaqueFormat.load() : gTranslucentFormat.load();
}

// Pixels as the renderer wants them; `opaque` says whether the file had no transparency.
SDL_Surface* toDrawable(SDL_Surface* raw, bool& opaque) {
    if (raw == nullptr) return nullptr;
    opaque = raw->format->Amask == 0 && SDL_HasColorKey(raw) == SDL_FALSE;
    // The shipped pictures are indexed: opaque when no palette entry carries transparency.
    if (const SDL_Palette* palette = raw->format->palette; opaque && palette != nullptr)
        for (int i = 0; i < palette->ncolors && opaque; ++i) opaque = palette->colors[i].a == 255;
    SDL_Surface* s = SDL_ConvertSurfaceFormat(raw, drawingFormat(opaque), 0);
    SDL_FreeSurface(raw);
    return s;
}

// Whether every pixel of an ABGR surface is fully opaque.
bool everyPixelOpaque(const SDL_Surface* s) {
    for (int y = 0; y < s->h; ++y) {
        const auto* row =
            static_cast<const uint8_t*>(s->pixels) + static_cast<ptrdiff_t>(y) * s->pitch;
        for (int x = 0; x < s->w; ++x)
            if (row[x * 4 + 3] != 255) return false;
    }
    return true;
}

SDL_Surface* toAbgr(SDL_Surface* raw) {
    if (raw == nullptr) return nullptr;
    SDL_Surface* s = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_ABGR8888, 0);
    SDL_FreeSurface(raw);
    return s;
}

}  // namespace

SpriteData::SpriteData(std::string path, fs::path file, int width, int height,
                       std::shared_ptr<const ContentSource> source, std::string contentPath)
    : path_(std::move(path)),
      file_(std::move(file)),
      width_(width),
      height_(height),
      source_(std::move(source)),
      contentPath_(std::move(contentPath)) {}

SDL_Surface* SpriteData::decode(const char* why, bool* opaque) const {
    SDL_RWops* rw = source_ != nullptr ? source_->open(contentPath_)
                                       : SDL_RWFromFile(file_.string().c_str(), "rb");
    // Checked again where pixels are decoded: the file may have changed since its size was read.
    if (rw != nullptr && !PictureLimit::allowsStream(rw, file_.string())) {
        SDL_RWclose(rw);
        return nullptr;
    }
    SDL_Surface* raw = rw != nullptr ? IMG_Load_RW(rw, 1) : nullptr;
    // Pixels for drawing go into the renderer's format; others (thumbnails) are RGBA.
    SDL_Surface* s = opaque != nullptr ? toDrawable(raw, *opaque) : toAbgr(raw);
    if (s == nullptr)
        log::error("cannot decode picture " + file_.string() + why + ": " + IMG_GetError());
    return s;
}

// Content with a manifest names its thumbnails after the manifest's hash, so any change to
// the content makes new ones; loose files are keyed on their size and time instead.
fs::path SpriteData::cacheFile(int width) const {
    // Appended rather than concatenated: GCC 12 at -O3 warns (-Wrestrict) on "|" + string&&.
    std::string w = "|";
    w += std::to_string(width);
    if (source_ != nullptr && source_->hasManifest())
        return cacheFileNamed(source_->manifestHash() + "|" + contentPath_ + w);
    std::error_code ec;
    auto size = fs::file_size(file_, ec);
    // The file clock's tick count is an __int128 in some standard libraries, which to_string
    // does not take.
    const auto stamp =
        static_cast<long long>(fs::last_write_time(file_, ec).time_since_epoch().count());
    return cacheFileNamed(fs::absolute(file_, ec).string() + "|" + std::to_string(size) + "|" +
                          std::to_string(stamp) + w);
}

SpriteData::~SpriteData() {
    releasePixels();
    if (thumbnail_ != nullptr) SDL_FreeSurface(thumbnail_);
}

void SpriteData::setThumbnailFolder(fs::path folder) {
    std::lock_guard lock(gFolderMutex);
    gThumbnailFolder = std::move(folder);
}

SDL_Surface* SpriteData::surface() const {
    {
        std::lock_guard lock(mutex_);
        if (surface_ != nullptr || failed_) return inDrawingFormat();
    }
    // The decoding runs outside the lock of the picture's state: a frame that asks whether a
    // picture is decoded, or for its thumbnail, must not wait while a background thread of low
    // priority decodes the full picture. Only another call for the pixels waits, for these.
    std::lock_guard decoding(decoding_);
    {
        std::lock_guard lock(mutex_);
        if (surface_ != nullptr || failed_) return inDrawingFormat();
    }
    bool opaque = false;
    SDL_Surface* decoded = decode("", &opaque);
    std::lock_guard lock(mutex_);
    surface_ = decoded;
    opaque_ = opaque;
    failed_ = decoded == nullptr;
    return surface_;
}

SDL_Surface* SpriteData::inDrawingFormat() const {
    if (surface_ != nullptr && surface_->format->format != drawingFormat(opaque_)) {
        // Decoded before the window said which format it draws from (the first scene's art
        // decodes while SDL starts): converted once, here, not at every draw.
        if (SDL_Surface* s = SDL_ConvertSurfaceFormat(surface_, drawingFormat(opaque_), 0)) {
            SDL_FreeSurface(surface_);
            surface_ = s;
        }
    }
    return surface_;
}

bool SpriteData::isDecoded() const {
    std::lock_guard lock(mutex_);
    return surface_ != nullptr;
}

bool SpriteData::mayDecode() const {
    std::lock_guard lock(mutex_);
    return !handedOver_ && !failed_;
}

bool SpriteData::opaque() const {
    std::lock_guard lock(mutex_);
    return opaque_;
}

void SpriteData::setOpaqueFormat(uint32_t sdlPixelFormat) {
    gOpaqueFormat = sdlPixelFormat;
}

void SpriteData::setTranslucentFormat(uint32_t sdlPixelFormat) {
    gTranslucentFormat = sdlPixelFormat;
}

void SpriteData::releasePixels() const {
    std::lock_guard lock(mutex_);
    if (surface_ != nullptr) {
        SDL_FreeSurface(surface_);
        handedOver_ = true;
    }
    surface_ = nullptr;
}

void SpriteData::releaseThumbnail() const {
    std::lock_guard lock(mutex_);
    // One still being made finishes and is kept; only a finished copy can go.
    if (thumbnail_ == nullptr) return;
    SDL_FreeSurface(thumbnail_);
    thumbnail_ = nullptr;
    thumbnailRequested_ = false;
}

void SpriteData::prefetch(bool ahead, bool again) const {
    wanted_ = true;
    {
        std::lock_guard lock(mutex_);
        if (surface_ != nullptr || failed_ || (handedOver_ && !again)) return;
        handedOver_ = false;
    }
    auto self = shared_from_this();
    BackgroundLoader::instance().submit(
        [self] { self->surface(); },
        ahead ? BackgroundLoader::Lane::Ahead : BackgroundLoader::Lane::Soon);
}

SDL_Surface* SpriteData::thumbnail(int width) const {
    width = std::clamp(width, 1, std::max(1, width_));
    {
        std::lock_guard lock(mutex_);
        if (thumbnail_ != nullptr && thumbnail_->w == width) return thumbnail_;
        // Being made (of whichever width), or its picture cannot be decoded: nothing to do yet.
        if (thumbnailRequested_ && thumbnail_ == nullptr) return nullptr;
        // One of another width: the window changed size. Whoever drew it has its own texture.
        if (thumbnail_ != nullptr) SDL_FreeSurface(thumbnail_);
        thumbnail_ = nullptr;
        thumbnailOpaque_ = false;
        thumbnailRequested_ = true;
    }
    auto self = shared_from_this();
    BackgroundLoader::instance().submit([self, width] { self->makeThumbnail(width); },
                                        BackgroundLoader::Lane::Whenever);
    return nullptr;
}

bool SpriteData::thumbnailOpaque() const {
    std::lock_guard lock(mutex_);
    return thumbnailOpaque_;
}

bool SpriteData::thumbnailPending() const {
    std::lock_guard lock(mutex_);
    return thumbnailRequested_ && thumbnail_ == nullptr && !thumbnailFailed_;
}

void SpriteData::makeThumbnail(int width) const {
    // The size boxDownscale() makes; a cached file of any other size is not this thumbnail
    // (and one of full size would cost the memory that thumbnails are there to save).
    const PictureSize expected{width, std::max(1, height_ * width / std::max(1, width_))};
    fs::path cached = cacheFile(width);
    SDL_Surface* thumb = nullptr;
    std::error_code ec;
    if (!cached.empty() && fs::is_regular_file(cached, ec)) {
        const auto size = PictureLimit::pngFileSize(cached);
        if (size && size->width == expected.width && size->height == expected.height)
            thumb = toAbgr(IMG_Load(cached.string().c_str()));
        if (thumb != nullptr && (thumb->w != expected.width || thumb->h != expected.height)) {
            SDL_FreeSurface(thumb);
            thumb = nullptr;
        }
        if (thumb == nullptr)
            log::warning("thumbnail " + cached.string() + " is not a " +
                         std::to_string(expected.width) + " x " + std::to_string(expected.height) +
                         " picture; it is made again");
    }
    if (thumb == nullptr) {
        // Decode without keeping the full picture: a list of levels must not hold them all.
        SDL_Surface* full = decode(" for its thumbnail");
        if (full == nullptr) {
            std::lock_guard lock(mutex_);
            thumbnailFailed_ = true;
            return;
        }
        thumb = boxDownscale(full, width);
        SDL_FreeSurface(full);
        if (thumb != nullptr && !cached.empty()) {
            fs::create_directories(cached.parent_path(), ec);
            fs::path tmp = cached;
            tmp += ".tmp";
            fs::remove(tmp, ec);  // a link or a FIFO in the way goes, not what it leads to
            if (IMG_SavePNG(thumb, tmp.string().c_str()) == 0) fs::rename(tmp, cached, ec);
        }
    }
    // A level button shows a picture's small copy scaled: as a plain copy in the window's own
    // format that is a fraction of the work of blending it pixel by pixel.
    const bool opaque = thumb != nullptr && everyPixelOpaque(thumb);
    if (opaque && thumb->format->format != gOpaqueFormat)
        if (SDL_Surface* s = SDL_ConvertSurfaceFormat(thumb, gOpaqueFormat, 0)) {
            SDL_FreeSurface(thumb);
            thumb = s;
        }
    std::lock_guard lock(mutex_);
    thumbnail_ = thumb;
    thumbnailOpaque_ = opaque;
}

}  // namespace ts
