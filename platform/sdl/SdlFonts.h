// Label texts drawn through a chain of fonts (each character from the first font that has it),
// wrapped at spaces and between Chinese characters.
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "platform/base/TextAlign.h"
#include "platform/resources/ContentSource.h"
#include "platform/sdl/SdlHandles.h"

namespace ts {

// No single system font covers both Latin and Simplified Chinese: the Chinese fallback font has
// no Latin letters at all, so a Latin font comes first in the chain and the Chinese one after.
class SdlFonts {
  public:
    // Known system files, Latin ones before Chinese ones.
    static const std::vector<std::filesystem::path>& knownFiles();
    // The chain: `preferred` first when it exists, then every known file present; when none is
    // present, the fonts found below the system font folders (Chinese-looking names first).
    static std::vector<std::filesystem::path> locate(const std::filesystem::path& preferred);
    static std::vector<std::filesystem::path> locate(
        const std::filesystem::path& preferred, const std::vector<std::filesystem::path>& known,
        const std::vector<std::filesystem::path>& folders);

    // Relative paths of the chain are content paths, read through `content` (fonts shipped
    // with the game); absolute ones are files of the system.
    explicit SdlFonts(std::vector<std::filesystem::path> chain,
                      std::shared_ptr<const ContentSource> content = nullptr);
    // The fonts shipped in content, Latin first.
    static std::vector<std::filesystem::path> shipped();
    const std::vector<std::filesystem::path>& chain() const { return chain_; }

    // The font of the chain at this pixel size and weight, or null when it cannot be opened.
    TTF_Font* font(size_t index, int pixelSize, bool bold);
    // The text drawn in `color` on a transparent surface, wrapped at `wrapWidth` pixels (0: only
    // at line breaks), lines aligned as asked. Null when no font is usable or the text is empty.
    SurfacePtr render(std::string_view utf8, int pixelSize, bool bold, SDL_Color color,
                      int wrapWidth, TextAlign align);
    // The lines the text breaks into at this width (for tests).
    std::vector<std::string> wrap(std::string_view utf8, int pixelSize, bool bold, int wrapWidth);

  private:
    struct Glyph {
        uint32_t code;
        uint32_t byte;  // offset in the text
        uint32_t bytes;
        uint8_t font;  // index in the chain
    };
    using Line = std::pair<size_t, size_t>;  // glyph range [first, last)

    std::vector<Glyph> shape(std::string_view utf8, int pixelSize, bool bold);
    int width(std::string_view utf8, const std::vector<Glyph>& g, size_t a, size_t b, int px,
              bool bold);
    std::vector<Line> breakLines(std::string_view utf8, const std::vector<Glyph>& g, int px,
                                 bool bold, int wrapWidth);

    std::vector<std::filesystem::path> chain_;
    std::shared_ptr<const ContentSource> content_;
    std::map<std::tuple<size_t, int, bool>, FontPtr> fonts_;
    std::vector<bool> reported_;
};

}  // namespace ts
