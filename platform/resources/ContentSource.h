// Reads content by relative path through SDL_RWops, the only way a phone can read its packaged
// assets: no folder is ever listed or stat'ed. What would need a listing comes from the
// content's manifest ("manifest.json", written by the content tools).
#pragma once

#include <SDL_rwops.h>

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace ts {

class ContentSource {
  public:
    static constexpr const char* kManifestFile = "manifest.json";
    // The most a content file read whole into memory may take, by kind: far above any shipped
    // file (the largest is under 100 KB), low enough that reading and parsing one cannot take
    // a phone's memory. The level list grows with its levels (100,000 levels of 200 bytes are
    // 20 MB); a JSON file is parsed into a tree some ten times its size; sounds are decoded
    // whole (pictures are bounded by their pixels, see PictureLimit).
    static constexpr size_t kMaxTextSize = 32u << 20;
    static constexpr size_t kMaxJsonSize = 4u << 20;
    static constexpr size_t kMaxManifestSize = 8u << 20;
    static constexpr size_t kMaxSoundSize = 16u << 20;
    static size_t sizeLimit(std::string_view path);

    struct Entry {
        uint64_t size = 0;
        uint64_t digest = 0;  // FNV-1a over the bytes
    };

    // `root` prefixes every path (empty: paths are used as given, as on a phone). The manifest is
    // read at once. With `listedOnly` a file it does not list is absent and never opened;
    // otherwise (and always without a manifest) such a file is looked for by opening it.
    explicit ContentSource(std::filesystem::path root, bool listedOnly = false);
    // A source that holds nothing (before any content folder is set).
    static std::shared_ptr<const ContentSource> none();
    struct Nothing {};
    explicit ContentSource(Nothing) : empty_(true) {}

    const std::filesystem::path& root() const { return root_; }
    bool hasManifest() const { return manifest_.has_value(); }
    // Changes whenever any content file changes; empty without a manifest.
    const std::string& manifestHash() const { return hash_; }
    const std::map<std::string, Entry, std::less<>>* entries() const {
        return manifest_ ? &*manifest_ : nullptr;
    }

    // Whether the content holds this file (a relative path such as "resources/LvlObj.json").
    bool contains(std::string_view path) const;
    // The whole file, or nullopt when it is absent, unreadable or above its sizeLimit (logged).
    std::optional<std::string> read(std::string_view path) const;
    // A stream over the file for a decoder (the caller closes it), or null.
    SDL_RWops* open(std::string_view path) const;
    // Where the file is, for messages.
    std::string describe(std::string_view path) const;

    // FNV-1a, 64 bits: the digest the manifest records for every file.
    static uint64_t digest(std::string_view bytes, uint64_t seed = kDigestSeed);
    static constexpr uint64_t kDigestSeed = 14695981039346656037ull;

  private:
    std::filesystem::path root_;
    bool empty_ = false;
    bool listedOnly_ = false;
    std::optional<std::map<std::string, Entry, std::less<>>> manifest_;
    std::string hash_;
};

}  // namespace ts
