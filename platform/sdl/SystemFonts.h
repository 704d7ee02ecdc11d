// The desktop's own fonts for a language, as fontconfig chooses them.
#pragma once

#include <filesystem>
#include <optional>
#include <vector>

namespace ts {

class SystemFonts {
  public:
    // The file of the font fontconfig prefers for this language ("en", "zh-cn"), when the
    // machine has one that really covers it.
    static std::optional<std::filesystem::path> forLanguage(const char* language);
    // The same for several languages at once (fontconfig reads its configuration once): the
    // files found, in the order of the languages, each once.
    static std::vector<std::filesystem::path> forLanguages(
        const std::vector<const char*>& languages);
};

}  // namespace ts
