/*
 * Answers the start-up questions whose answer depends on the profile, out of the settings and the
 * system. The phone branches mostly test phone(), a run-time setting, while __ANDROID__ and
 * TS_WITHOUT_SYSTEM_FONTS remove code at build time, so the phone profile can also run in a
 * desktop build. The object keeps only a reference to the settings, which must outlive it. For the
 * first-run language, one overload gathers the inputs from the store's folder and SDL, and the
 * static one decides from plain values.
 */
#include "app/PlatformProfile.h"

#include <SDL.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <fstream>

#include "platform/log/FileKind.h"
#include "platform/log/Log.h"
#include "platform/resources/ContentSource.h"
#include "platform/sdl/SdlFonts.h"
#ifndef TS_WITHOUT_SYSTEM_FONTS
#include "platform/sdl/SystemFonts.h"
#endif

namespace fs = std::filesystem;

ts::AppFolders PlatformProfile::folders() const {
    if (!settings_.dataDir.empty()) return ts::AppFolders::single(settings_.dataDir);
    if (!phone()) return ts::AppFolders::xdg([](const char* name) { return std::getenv(name); });
#ifndef __ANDROID__
    // SDL puts a desktop's pref path below XDG_DATA_HOME; the stand-in storage takes its place.
    if (!settings_.appStorage.empty())
        setenv("XDG_DATA_HOME", fs::absolute(settings_.appStorage).c_str(), 1);
#endif
    // Has to follow the setenv above, which replaces an XDG_DATA_HOME already in the environment.
    return ts::AppFolders::pref();
}

std::vector<fs::path> PlatformProfile::fonts() const {
    std::vector<fs::path> chain;
    // A path that turns up twice keeps its first place, so a --font that fontconfig also returns
    // stays at the head of the chain.
    auto add = [&](const fs::path& p) {
        if (!p.empty() && std::find(chain.begin(), chain.end(), p) == chain.end())
            chain.push_back(p);
    };
    if (!settings_.font.empty()) {
        std::error_code ec;
        // Only an absolute path to a regular file is taken; anything else costs a warning, not the
        // start.
        if (settings_.font.is_absolute() && fs::is_regular_file(settings_.font, ec))
            add(settings_.font);
        else
            ts::log::warning("font: " + settings_.font.string() + " not found; using the others");
    }
#ifndef TS_WITHOUT_SYSTEM_FONTS
    if (!phone()) {
        for (const fs::path& f : ts::SystemFonts::forLanguages({"en", "zh-cn"})) add(f);
    }
#endif
    for (const fs::path& p : ts::SdlFonts::shipped()) add(p);
    return chain;
}

bool PlatformProfile::fullscreenWindow() const {
#ifdef __ANDROID__
    return true;
#else
    return settings_.fullscreen && !settings_.headless;
#endif
}

void PlatformProfile::routeLog() const {
    if (!phone()) return;
    // SDL drops application messages below Info by default, which would lose the debug lines.
    SDL_LogSetPriority(SDL_LOG_CATEGORY_APPLICATION, SDL_LOG_PRIORITY_VERBOSE);
    ts::log::setConsole([](ts::LogLevel level, std::string_view line) {
        SDL_LogPriority p = level == ts::LogLevel::Debug     ? SDL_LOG_PRIORITY_DEBUG
                            : level == ts::LogLevel::Info    ? SDL_LOG_PRIORITY_INFO
                            : level == ts::LogLevel::Warning ? SDL_LOG_PRIORITY_WARN
                                                             : SDL_LOG_PRIORITY_ERROR;
        // A string_view need not end in a null character, so its length goes along as the
        // precision; the fixed format keeps a percent sign in the line from being read as a
        // conversion.
        SDL_LogMessage(SDL_LOG_CATEGORY_APPLICATION, p, "%.*s", static_cast<int>(line.size()),
                       line.data());
    });
}

bool PlatformProfile::contentReadable(const std::string& firstScene) const {
    if (phone()) {
        ts::ContentSource content(settings_.contentDir);
        return content.contains(firstScene);
    }
    std::error_code ec;
    return fs::is_directory(settings_.contentDir, ec);
}

namespace {

int optionLanguage(const std::string& option) {
    if (option == "en") return 0;
    if (option == "zh") return 1;
    return -1;
}

std::string_view trimmed(std::string_view s) {
    // isspace is undefined for negative values, which bytes of non-ASCII text can be where char is
    // signed.
    const auto space = [](char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; };
    while (!s.empty() && space(s.front())) s.remove_prefix(1);
    while (!s.empty() && space(s.back())) s.remove_suffix(1);
    return s;
}

// Older versions kept the label language in a file of its own beside the store; its name is
// read once more when the store has no language yet, and never written again.
std::string rememberedLanguage(const fs::path& storeFolder) {
    constexpr size_t kLongestName = 64;
    if (storeFolder.empty()) return {};
    const fs::path file = storeFolder / "language.txt";
    // A FIFO would hold the start for ever in open().
    if (const std::string kind = ts::unusualFileKind(file, false); !kind.empty()) {
        ts::log::warning("player: " + file.string() + " is " + kind +
                         ", not a regular file; it is not read");
        return {};
    }
    std::ifstream in(file, std::ios::binary);
    if (!in) return {};
    // Room for one character more than the longest name: if all 65 arrive, the file is too long
    // and is ignored, rather than taken as a cut-off name.
    std::string text(kLongestName + 1, '\0');
    in.read(text.data(), static_cast<std::streamsize>(text.size()));
    text.resize(static_cast<size_t>(in.gcount()));
    if (text.size() > kLongestName) return {};
    return std::string(trimmed(text));
}

}  // namespace

int PlatformProfile::firstRunLanguage(const std::string& option, std::string_view remembered,
                                      const char* systemLanguage, const char* systemCountry) {
    // The first source with an answer wins. A remembered name other than the two below counts as
    // none and falls through to the locale; there "zh" without a country gives 1.
    if (const int picked = optionLanguage(option); picked >= 0) return picked;
    if (remembered == "English") return 0;
    if (remembered == "Chinese (Simplified)") return 1;
    if (systemLanguage == nullptr || std::string_view(systemLanguage) != "zh") return -1;
    const std::string_view country = systemCountry != nullptr ? systemCountry : "";
    if (country == "TW" || country == "HK" || country == "MO") return 0;
    return 1;
}

int PlatformProfile::firstRunLanguage(const fs::path& storeFolder) const {
    SDL_Locale* locales = SDL_GetPreferredLocales();
    // SDL ends the list with an entry whose language is null, so an empty list is caught here as
    // well.
    const bool any = locales != nullptr && locales[0].language != nullptr;
    int language =
        firstRunLanguage(settings_.language, rememberedLanguage(storeFolder),
                         any ? locales[0].language : nullptr, any ? locales[0].country : nullptr);
    // Freed only after the choice is made, since the language and country strings belong to this
    // same block.
    SDL_free(locales);
    return language;
}

int PlatformProfile::runLanguage() const {
    return optionLanguage(settings_.language);
}
