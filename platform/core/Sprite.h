// A picture loaded by path below the content folder. Its size is read from the file header
// at once; its pixels are decoded only when something needs them (drawing, a screenshot).
#pragma once

#include <filesystem>
#include <memory>
#include <mutex>
#include <string>

struct SDL_Surface;

namespace ts {

class SpriteData {
  public:
    SpriteData(std::string path, std::filesystem::path file, int width, int height);
    ~SpriteData();

    const std::string& path() const { return path_; }
    const std::filesystem::path& file() const { return file_; }
    int width() const { return width_; }
    int height() const { return height_; }
    // Decoded RGBA pixels, or null when the file cannot be decoded. Thread-safe.
    SDL_Surface* surface() const;
    bool isDecoded() const;
    void releasePixels();

  private:
    std::string path_;
    std::filesystem::path file_;
    int width_;
    int height_;
    mutable std::mutex mutex_;
    mutable SDL_Surface* surface_ = nullptr;
    mutable bool failed_ = false;
};

using Sprite = std::shared_ptr<const SpriteData>;

// An audio clip by path; the audio backend loads its samples when it first plays it.
struct AudioClipData {
    std::string path;
    std::filesystem::path file;
};
using AudioClip = std::shared_ptr<const AudioClipData>;

}  // namespace ts
