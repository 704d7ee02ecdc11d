// A picture loaded by path below the content folder. Its size is read from the file header
// at once; its pixels are decoded only when something needs them (drawing, a screenshot).
#pragma once

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>

#include "platform/resources/Sprite.h"

struct SDL_Surface;

namespace ts {

class ContentSource;

class SpriteData : public std::enable_shared_from_this<SpriteData> {
  public:
    // Thumbnails are at most this wide in a window that shows the canvas at half its size
    // (540 x 960): level buttons show pictures at a fraction of their size. A larger window
    // asks for wider ones (the renderer says how wide).
    static constexpr int kThumbnailWidth = 192;

    // With a content source the pixels are read through it (`contentPath` relative to its
    // root); without one, from `file`.
    SpriteData(std::string path, std::filesystem::path file, int width, int height,
               std::shared_ptr<const ContentSource> source = nullptr, std::string contentPath = {});
    ~SpriteData();

    const std::string& path() const { return path_; }
    const std::filesystem::path& file() const { return file_; }
    int width() const { return width_; }
    int height() const { return height_; }
    // Decoded pixels in the drawing format (see below), or null when the file cannot be
    // decoded. Thread-safe.
    SDL_Surface* surface() const;
    bool isDecoded() const;
    // Decoded pixels may still come: they were neither handed to a texture and let go nor
    // found undecodable.
    bool mayDecode() const;
    // The file has no alpha channel (known once decoded): drawn as a plain copy, unblended.
    bool opaque() const;
    void releasePixels() const;
    // Pictures without alpha are decoded into this SDL pixel format (the window's own, so that
    // drawing them needs no conversion); RGBA until it is set.
    static void setOpaqueFormat(uint32_t sdlPixelFormat);
    // Pictures with alpha are decoded into this one (the window's channel order with alpha:
    // blending them then needs no swap of channels); RGBA until it is set. Thumbnails are
    // RGBA whatever it is.
    static void setTranslucentFormat(uint32_t sdlPixelFormat);
    // Forgets the small copy (it is made again on the next request).
    void releaseThumbnail() const;
    // Decodes the full pixels on the background loader, so that a later surface() is instant.
    // Pixels already handed to a texture are not decoded again (nobody would free them), but
    // with `again`, for a caller that has a texture made of them (Renderer::upload) which
    // frees them: the one they went to may be too small.
    // `ahead`: for a screen that may come later, decoded at low priority (yet before any
    // thumbnail), so that the screen on show keeps its frames.
    void prefetch(bool ahead = false, bool again = false) const;
    // A small copy `width` pixels wide (at most the picture's) for drawing far below the
    // sprite's size, or null while it is being made in the background (on first request).
    // Kept on disk in the thumbnail folder when one is set, one file for each width. A copy of
    // another width is made again: one still being made is finished first.
    SDL_Surface* thumbnail(int width = kThumbnailWidth) const;
    // A small copy was asked for and is still being made (false once made, or once its picture
    // failed to decode: nothing will come to wait for).
    bool thumbnailPending() const;
    // The small copy has no transparency (known once made): it is then in the window's format
    // and drawn as a plain copy, like an opaque picture.
    bool thumbnailOpaque() const;
    static void setThumbnailFolder(std::filesystem::path folder);

  private:
    std::string path_;
    std::filesystem::path file_;
    int width_;
    int height_;
    std::shared_ptr<const ContentSource> source_;
    std::string contentPath_;
    mutable std::mutex mutex_;     // the state below; never held while decoding
    mutable std::mutex decoding_;  // one decode of the full pixels at a time
    mutable SDL_Surface* surface_ = nullptr;
    mutable bool failed_ = false;
    mutable bool opaque_ = false;
    mutable bool handedOver_ = false;  // the pixels went to a texture and were let go
    mutable SDL_Surface* thumbnail_ = nullptr;
    mutable bool thumbnailRequested_ = false;
    mutable bool thumbnailFailed_ = false;
    mutable bool thumbnailOpaque_ = false;
    void makeThumbnail(int width) const;
    // `opaque`, when given, learns whether the file has no alpha (and the pixels are then in
    // the opaque format).
    SDL_Surface* decode(const char* why, bool* opaque = nullptr) const;
    // The decoded pixels, converted to the window's format if they were decoded before it was
    // known; called with `mutex_` held.
    SDL_Surface* inDrawingFormat() const;
    std::filesystem::path cacheFile(int width) const;
    friend class Resources;
    mutable std::atomic<bool> wanted_{false};  // prefetched for a scene still to come
};

// An audio clip by path; the audio backend loads its samples when it first plays it.
struct AudioClipData {
    std::string path;
    std::filesystem::path file;
    std::shared_ptr<const ContentSource> source = {};  // when set, read through it at contentPath
    std::string contentPath = {};
};

}  // namespace ts
