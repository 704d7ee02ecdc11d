#include "platform/sdl/SystemFonts.h"

#include <fontconfig/fontconfig.h>

#include <memory>

namespace ts {

namespace {

struct PatternFree {
    void operator()(FcPattern* p) const { FcPatternDestroy(p); }
};
struct LangSetFree {
    void operator()(FcLangSet* l) const { FcLangSetDestroy(l); }
};
using PatternPtr = std::unique_ptr<FcPattern, PatternFree>;

}  // namespace

std::optional<std::filesystem::path> SystemFonts::forLanguage(const char* language) {
    if (FcInit() == FcFalse) return std::nullopt;
    PatternPtr pattern(FcPatternCreate());
    if (pattern == nullptr) return std::nullopt;
    std::unique_ptr<FcLangSet, LangSetFree> wanted(FcLangSetCreate());
    FcLangSetAdd(wanted.get(), reinterpret_cast<const FcChar8*>(language));
    FcPatternAddLangSet(pattern.get(), FC_LANG, wanted.get());
    FcPatternAddString(pattern.get(), FC_STYLE, reinterpret_cast<const FcChar8*>("Regular"));
    FcConfigSubstitute(nullptr, pattern.get(), FcMatchPattern);
    FcDefaultSubstitute(pattern.get());
    FcResult result = FcResultNoMatch;
    PatternPtr match(FcFontMatch(nullptr, pattern.get(), &result));
    if (match == nullptr || result != FcResultMatch) return std::nullopt;
    // fontconfig always answers with something; only a font that covers the language counts.
    FcLangSet* covers = nullptr;
    if (FcPatternGetLangSet(match.get(), FC_LANG, 0, &covers) != FcResultMatch ||
        FcLangSetHasLang(covers, reinterpret_cast<const FcChar8*>(language)) == FcLangDifferentLang)
        return std::nullopt;
    FcChar8* file = nullptr;
    if (FcPatternGetString(match.get(), FC_FILE, 0, &file) != FcResultMatch || file == nullptr)
        return std::nullopt;
    return std::filesystem::path(reinterpret_cast<const char*>(file));
}

}  // namespace ts
