#include "platform/sdl/SystemFonts.h"

#include <fontconfig/fontconfig.h>

#include <algorithm>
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

// fontconfig keeps its configuration for the process unless it is let go; the game asks once
// at start, for every language together, and never again.
struct Session {
    bool ok = FcInit() == FcTrue;
    ~Session() {
        if (ok) FcFini();
    }
};

std::optional<std::filesystem::path> preferredFor(const char* language) {
    PatternPtr pattern(FcPatternCreate());
    if (pattern == nullptr) return std::nullopt;
    std::unique_ptr<FcLangSet, LangSetFree> wanted(FcLangSetCreate());
    FcLangSetAdd(wanted.get(), reinterpret_cast<const FcChar8*>(language));
    FcPatternAddLangSet(pattern.get(), FC_LANG, wanted.get());
    FcPatternAddString(pattern.get(), FC_STYLE, reinterpret_cast<const FcChar8*>("Regular"));
    FcConfigSubstitute(nullptr, pattern.get(), FcMatchPattern);
    FcDefaultSubstitute(pattern.get());
    // The family comes before the language in fontconfig's own order, so its first choice
    // may not cover the language at all: the first of its ranked list that does is taken.
    FcResult result = FcResultNoMatch;
    FcFontSet* set = FcFontSort(nullptr, pattern.get(), FcFalse, nullptr, &result);
    if (set == nullptr) return std::nullopt;
    std::optional<std::filesystem::path> found;
    for (int i = 0; i < set->nfont && !found; ++i) {
        FcPattern* font = set->fonts[i];
        FcLangSet* covers = nullptr;
        FcChar8* file = nullptr;
        if (FcPatternGetLangSet(font, FC_LANG, 0, &covers) == FcResultMatch &&
            FcLangSetHasLang(covers, reinterpret_cast<const FcChar8*>(language)) !=
                FcLangDifferentLang &&
            FcPatternGetString(font, FC_FILE, 0, &file) == FcResultMatch && file != nullptr)
            found = std::filesystem::path(reinterpret_cast<const char*>(file));
    }
    FcFontSetDestroy(set);
    return found;
}

}  // namespace

std::optional<std::filesystem::path> SystemFonts::forLanguage(const char* language) {
    Session session;
    if (!session.ok) return std::nullopt;
    return preferredFor(language);
}

std::vector<std::filesystem::path> SystemFonts::forLanguages(
    const std::vector<const char*>& languages) {
    std::vector<std::filesystem::path> files;
    Session session;
    if (!session.ok) return files;
    for (const char* language : languages)
        if (auto file = preferredFor(language);
            file && std::find(files.begin(), files.end(), *file) == files.end())
            files.push_back(*file);
    return files;
}

}  // namespace ts
