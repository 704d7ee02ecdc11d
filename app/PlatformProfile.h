// What each platform profile gives the player: where its files go, which fonts it draws with,
// where the log goes and how content is checked before anything starts.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "app/Settings.h"
#include "platform/device/AppFolders.h"

class PlatformProfile {
  public:
    explicit PlatformProfile(const Settings& settings) : settings_(settings) {}

    bool phone() const { return settings_.profile == Settings::Profile::Android; }
    // --data-dir when given; else the phone's pref path, or the desktop's XDG folders.
    ts::AppFolders folders() const;
    // The font chain: --font, then (desktop) fontconfig's Latin and Chinese choices, then the
    // fonts shipped in content (content paths, relative).
    std::vector<std::filesystem::path> fonts() const;
    // A phone's log is the system's (SDL_Log: logcat there, stderr here).
    void routeLog() const;
    // Whether the content can be read: on a phone by opening its manifest or first scene (no
    // folder is ever stat'ed), on a desktop by the folder being there.
    bool contentReadable(const std::string& firstScene) const;
    // The language of a fresh install (0 English, 1 Chinese, -1 the home scene's own value):
    // --language, else the name an older version kept in the store's folder ("language.txt"),
    // else the system's preferred locale.
    int firstRunLanguage(const std::filesystem::path& storeFolder) const;
    // The same choice from the option, the older version's file (empty: none) and the system's
    // first locale (null: none). Simplified Chinese is "zh" with any country but those that
    // write Traditional characters (TW, HK, MO), which get English: the game has no Traditional
    // translation.
    static int firstRunLanguage(const std::string& option, std::string_view remembered,
                                const char* systemLanguage, const char* systemCountry);
    // This run's language from --language (0 or 1), -1 without the option.
    int runLanguage() const;

    // A phone's window covers the whole screen: a window that is not fullscreen makes SDL keep
    // the status and navigation bars (fullscreen-desktop is the immersive mode there).
    bool fullscreenWindow() const;

  private:
    const Settings& settings_;
};
