// The font of every label: one file that covers Latin and Simplified Chinese, opened once per
// pixel size and weight. Finding the file is a setting with a fixed search order.
#pragma once

#include <filesystem>
#include <map>
#include <optional>
#include <utility>
#include <vector>

#include "platform/sdl/SdlHandles.h"

namespace ts {

class SdlFonts {
  public:
    // Known system files, best first: fonts with CJK coverage come before Latin-only ones.
    static const std::vector<std::filesystem::path>& knownFiles();
    // The chosen file: `preferred` when it exists, else the first known file present, else the
    // first .ttf/.otf/.ttc below the system font folders (a CJK-named one first). Nullopt when
    // the machine has no font at all.
    static std::optional<std::filesystem::path> locate(const std::filesystem::path& preferred);
    // The same search over explicit folders and candidates (tests).
    static std::optional<std::filesystem::path> locate(
        const std::filesystem::path& preferred, const std::vector<std::filesystem::path>& known,
        const std::vector<std::filesystem::path>& folders);

    explicit SdlFonts(std::optional<std::filesystem::path> file);
    const std::optional<std::filesystem::path>& file() const { return file_; }

    // The font at this pixel size and weight, or null when no font file is usable.
    TTF_Font* font(int pixelSize, bool bold);

  private:
    std::optional<std::filesystem::path> file_;
    std::map<std::pair<int, bool>, FontPtr> fonts_;
    bool reported_ = false;
};

}  // namespace ts
