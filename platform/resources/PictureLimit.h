// The largest picture the game decodes. A PNG says its size in its first bytes, so a picture
// too large to hold is refused before any pixel is read, and left empty like a missing one.
#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string_view>

struct SDL_RWops;

namespace ts {

struct PictureSize {
    int width = 0;
    int height = 0;
};

class PictureLimit {
  public:
    static constexpr PictureSize kDefault{4096, 4096};
    static constexpr size_t kHeaderBytes = 24;

    static void set(PictureSize largest);
    static PictureSize get();

    // The size a PNG header gives: `bytes` are the first kHeaderBytes (or more) of the file.
    static std::optional<PictureSize> pngHeaderSize(const unsigned char* bytes, size_t count);
    static std::optional<PictureSize> pngFileSize(const std::filesystem::path& file);
    // The same from a stream, read where it stands and left there.
    static std::optional<PictureSize> pngStreamSize(SDL_RWops* stream);

    // Whether a picture of this size may be decoded; when not, logs that `what` is left empty.
    static bool allows(PictureSize size, std::string_view what);
    // The check before decoding a file: its header read and its size allowed.
    static bool allowsFile(const std::filesystem::path& file);
    static bool allowsStream(SDL_RWops* stream, std::string_view what);
};

}  // namespace ts
