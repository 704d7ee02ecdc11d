// The desktop's own fonts for a language, as fontconfig chooses them.
#pragma once

#include <filesystem>
#include <optional>

namespace ts {

class SystemFonts {
  public:
    // The file of the font fontconfig prefers for this language ("en", "zh-cn"), when the
    // machine has one that really covers it.
    static std::optional<std::filesystem::path> forLanguage(const char* language);
};

}  // namespace ts
