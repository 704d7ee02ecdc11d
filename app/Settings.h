// The player's settings: every default in one place, overridden from the command line, and
// handed on to the engine and to the values game code reads (GameSettings).
#pragma once

#include <array>

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/resources/PictureLimit.h"
#include "state/GameSettings.h"

struct Settings {
    // What the platform offers: a desktop (XDG folders, fontconfig, an X display, the
    // clipboard) or a phone (packaged content read by path, one private folder, the system
    // log, fonts from content). The phone build is always "android"; the desktop runs both.
    enum class Profile { Desktop, Android };

    struct Screenshot {
        double time = 0;
        std::filesystem::path file;
    };

    // Set by parse() from --content, else defaultContentDir() (looked for only then: a phone
    // never probes folders).
    std::filesystem::path contentDir;
#ifdef __ANDROID__
    Profile profile = Profile::Android;
#else
    Profile profile = Profile::Desktop;
#endif
    std::filesystem::path dataDir;  // empty: by kind, where the profile keeps them
    // Desktop stand-in for a phone's private storage under the android profile: the root SDL
    // puts its pref path below (on a phone the system decides).
    std::filesystem::path appStorage;
    // This run's language, over the stored one (and a first run's): empty, "en" or "zh".
    std::string language;
    std::filesystem::path font;  // empty: the first system font that covers Chinese
    // An always-up HTTPS page the connectivity probe fetches.
    std::string probeUrl = GameSettings::probeUrl;
    // The game's store page, addressed by the application id in its "id" query key.
    std::string storePageUrl = GameSettings::storePageUrl;
    std::string supportEmail = GameSettings::supportEmail;
    std::string productName = GameSettings::productName;
    bool offline = false;
    // Pictures larger than this either way are refused before decoding.
    ts::PictureSize maxPicture = ts::PictureLimit::kDefault;
    // Interstitials and banners show nothing: the desktop has no advert SDK, and a rewarded
    // video is the local thank-you card whatever this says. Kept as an option so that
    // command lines written for other builds still run.
    bool noAds = true;

    // Automation and tests.
    bool headless = false;
    bool fast = false;
    double fixedDt = 0;    // 0: frames advance by the wall clock
    double quitAfter = 0;  // 0: run until closed
    std::vector<Screenshot> screenshots;
    std::filesystem::path script;
    int32_t today = 0;  // YYYYMMDD the daily level is chosen for; 0: the local date
    // The time of day at start (seconds since 1970) for the real-time waits; empty: the clock's.
    std::optional<int64_t> now;
    int autoplay = 0;  // levels the game plays by itself before quitting; 0: none
    int width = 540;
    int height = 960;
    // Pixels at the window's top, bottom, left and right edges that the game keeps clear of,
    // as a phone's display cutout and gesture bars would ask (--insets; the phone's own come
    // through the Java bridge).
    std::array<int, 4> insets{};
    bool fullscreen = false;
    bool help = false;
    bool version = false;
    // Debug keys of the game (holding Delete on the home screen clears all progress).
    bool debugKeys = false;
    // The log also keeps its debug lines (every frame of a pinch or a drag).
    bool verbose = false;

    // Where the content is without --content: next to the executable's install prefix
    // (BIN/../share/twinsight/content), else the source tree the program was built from.
    static std::filesystem::path defaultContentDir();
    // The same choice from a given executable folder (empty: unknown) and source tree.
    static std::filesystem::path findContentDir(const std::filesystem::path& executableDir,
                                                const std::filesystem::path& sourceTree);
    // $XDG_DATA_HOME/twinsight, else $HOME/.local/share/twinsight, else ./twinsight-data.
    static std::filesystem::path defaultDataDir(const char* xdgDataHome, const char* home);

    struct Parsed;
    static Parsed parse(const std::vector<std::string>& args);
    static std::string usage();
    // "twinsight X.Y.Z".
    static std::string versionLine();

    // Copies the deployment values into GameSettings and the offline flag into Reachability,
    // and puts the local advert service in the place of the advert SDK.
    void apply() const;
};

struct Settings::Parsed {
    std::optional<Settings> settings;
    std::string error;  // set when settings is empty
};
