/*
 * Turns the command line into one Settings value and hands part of it on to the game's shared
 * state. parse() fills a local Settings through two tables, one of flags that set a bool and one
 * of handlers that check a value and store it. The handlers refer straight to that local object,
 * so they are of use only while parse() runs. The first error ends the parse and drops what was
 * filled in so far. The content folder is worked out only after the whole line has been accepted.
 * apply() is a separate step, and until it is called a parsed Settings changes nothing outside
 * itself.
 */
#include "app/Settings.h"

#include <SDL_filesystem.h>
#include <SDL_stdinc.h>

#include <charconv>
#include <cmath>
#include <functional>
#include <map>

#include "app/PhoneMessages.h"
#include "platform/device/AppFolders.h"
#include "platform/json/DecimalParse.h"
#include "platform/net/Reachability.h"
#include "services/LocalAds.h"
#include "state/DailyPuzzle.h"
#include "state/GameSettings.h"
#include "state/WallClock.h"

#ifndef TS_VERSION
// Used only when the build does not define a version itself.
#define TS_VERSION "0.0.0"
#endif

#ifndef TS_DEFAULT_CONTENT_DIR
// Without a definition from the build, the fallback is a relative path, so it is looked up from
// the working directory.
#define TS_DEFAULT_CONTENT_DIR "content"
#endif

namespace fs = std::filesystem;

namespace {

// The whole string has to be the number: parsing must stop exactly at the end, so trailing
// characters are refused. Infinity and NaN are refused too, which lets callers compare the result
// with plain < and <=.
bool toNumber(const std::string& s, double& out) {
    const char* end = s.data() + s.size();
    auto [ptr, ec] = ts::parseDouble(s.data(), end, out);
    return ec == std::errc() && ptr == end && std::isfinite(out);
}

// Splits at the first lower-case x: "540x960" has it at index 3, so characters 0 to 2 give 540 and
// 4 to 6 give 960. Both parts must be used up entirely and lie between 16 and 16384. A false
// result may still have changed w or h; parse() copes because it discards the Settings on any
// error.
bool toSize(const std::string& s, int& w, int& h) {
    size_t x = s.find('x');
    if (x == std::string::npos) return false;
    const char* b = s.data();
    auto r1 = std::from_chars(b, b + x, w);
    auto r2 = std::from_chars(b + x + 1, b + s.size(), h);
    return r1.ec == std::errc() && r1.ptr == b + x && r2.ec == std::errc() &&
           r2.ptr == b + s.size() && w >= 16 && h >= 16 && w <= 16384 && h <= 16384;
}

using Handler = std::function<std::string(const std::string&)>;
using Handlers = std::map<std::string, Handler>;

// Builds a handler that writes to out only after the check, so a refused value leaves the default
// in place. Both out and the characters of what must outlive the handler, as only a reference and
// a pointer are kept; the callers pass string literals.
Handler positive(double& out, const char* what) {
    return [&out, what](const std::string& v) -> std::string {
        double d = 0;
        if (!toNumber(v, d) || d <= 0) return std::string(what) + " needs a number above 0";
        out = d;
        return {};
    };
}

// Accepts any value; an empty one is already turned away by parse().
Handler text(std::string& out) {
    return [&out](const std::string& v) -> std::string {
        out = v;
        return {};
    };
}

// The path is stored as given, with no look at the disk, so a missing file or folder is not
// noticed here.
Handler path(fs::path& out) {
    return [&out](const std::string& v) -> std::string {
        out = v;
        return {};
    };
}

// The options that name a file, a folder or an address.
Handlers whereOptions(Settings& s) {
    return {
        {"--content", path(s.contentDir)},     {"--data-dir", path(s.dataDir)},
        {"--app-storage", path(s.appStorage)}, {"--font", path(s.font)},
        {"--script", path(s.script)},          {"--probe-url", text(s.probeUrl)},
        {"--store-url", text(s.storePageUrl)}, {"--support-email", text(s.supportEmail)},
    };
}

// The options that shape the run: the platform, the language, time, automation, the date.
Handlers runOptions(Settings& s) {
    return {
        {"--profile",
         [&s](const std::string& v) -> std::string {
             // Replaces the default that the header picks by platform, and an unknown word is an
             // error rather than a fall back to that default.
             if (v == "desktop")
                 s.profile = Settings::Profile::Desktop;
             else if (v == "android")
                 s.profile = Settings::Profile::Android;
             else
                 return "--profile needs desktop or android";
             return {};
         }},
        {"--language",
         [&s](const std::string& v) -> std::string {
             if (v != "en" && v != "zh") return "--language needs en or zh";
             s.language = v;
             return {};
         }},
        {"--fixed-dt", positive(s.fixedDt, "--fixed-dt")},
        {"--quit-after", positive(s.quitAfter, "--quit-after")},
        {"--autoplay",
         [&s](const std::string& v) -> std::string {
             const char* end = v.data() + v.size();
             auto [ptr, ec] = std::from_chars(v.data(), end, s.autoplay);
             // The whole value must be a whole number: "5" passes, while "5x" stops before its end
             // and "0" fails the last test.
             return ec == std::errc() && ptr == end && s.autoplay > 0
                        ? ""
                        : "--autoplay needs a number of levels above 0";
         }},
        {"--today",
         [&s](const std::string& v) -> std::string {
             std::optional<int32_t> date = DailyPuzzle::parseIsoDate(v);
             if (!date) return "--today needs a date YYYY-MM-DD, e.g. 2026-12-24";
             s.today = *date;
             return {};
         }},
        {"--now",
         [&s](const std::string& v) -> std::string {
             // The result goes straight into the optional, so a time that cannot be read leaves it
             // empty, and that emptiness is what selects the error.
             s.now = WallClock::parseLocal(v);
             return s.now ? "" : "--now needs a local time YYYY-MM-DDTHH:MM, e.g. 2026-12-24T18:30";
         }},
    };
}

// The options of the window and the pictures: sizes, the safe area and screenshots.
Handlers screenOptions(Settings& s) {
    return {
        {"--size",
         [&s](const std::string& v) -> std::string {
             return toSize(v, s.width, s.height) ? "" : "--size needs WxH, e.g. 540x960";
         }},
        {"--insets",
         [&s](const std::string& v) -> std::string {
             auto in = parseInsets(v);
             if (!in) return "--insets needs four pixel counts T,B,L,R, e.g. 48,32,0,0";
             // Stored in the order the option is written: "48,32,0,0" keeps 48 pixels clear at the
             // top and 32 at the bottom.
             s.insets = *in;
             return {};
         }},
        {"--max-picture",
         [&s](const std::string& v) -> std::string {
             return toSize(v, s.maxPicture.width, s.maxPicture.height)
                        ? ""
                        : "--max-picture needs WxH between 16 and 16384, e.g. 4096x4096";
         }},
        {"--screenshot",
         [&s](const std::string& v) -> std::string {
             // Only the first colon separates, so a file name may contain more of them.
             // "4:home.png" has it at index 1, giving time 4 and file home.png. Time 0 is allowed
             // here, unlike in positive().
             size_t colon = v.find(':');
             double t = 0;
             if (colon == std::string::npos || colon + 1 == v.size() ||
                 !toNumber(v.substr(0, colon), t) || t < 0)
                 return "--screenshot needs TIME:FILE, e.g. 4:home.png";
             // Each use adds an entry, in command-line order and not sorted by time.
             s.screenshots.push_back({t, v.substr(colon + 1)});
             return {};
         }},
    };
}

}  // namespace

// The installed folder counts only if it has a scenes folder inside. The error_code overloads keep
// a folder that cannot be read from throwing; it simply counts as absent.
fs::path Settings::findContentDir(const fs::path& executableDir, const fs::path& sourceTree) {
    if (!executableDir.empty()) {
        fs::path installed = executableDir / ".." / "share" / "twinsight" / "content";
        std::error_code ec;
        if (fs::is_directory(installed / "scenes", ec)) {
            fs::path tidy = fs::weakly_canonical(installed, ec);
            // Tidying only removes the ".." from the path, so if it fails the untidied path still
            // serves.
            return ec ? installed : tidy;
        }
    }
    return sourceTree;
}

fs::path Settings::defaultContentDir() {
#ifdef __ANDROID__
    return {};  // the packaged assets: content paths are opened as they are
#endif
    fs::path exeDir;
    // SDL may return null here, which leaves exeDir empty and so selects the source tree. The
    // string belongs to the caller and is released with SDL_free once copied.
    if (char* base = SDL_GetBasePath()) {
        exeDir = base;
        SDL_free(base);
    }
    return findContentDir(exeDir, TS_DEFAULT_CONTENT_DIR);
}

// Answers the folder lookup from the two arguments instead of the real environment, so the result
// can be checked with made-up values. Any other variable name is reported as unset.
fs::path Settings::defaultDataDir(const char* xdgDataHome, const char* home) {
    return ts::AppFolders::xdg([&](const char* name) -> const char* {
               std::string_view n(name);
               return n == "XDG_DATA_HOME" ? xdgDataHome : n == "HOME" ? home : nullptr;
           })
        .data;
}

std::string Settings::usage() {
    // Written by hand and not built from the option tables, so a new option has to be added in
    // both places.
    return "usage: twinsight [options]\n"
           "  --content DIR        content folder (default: the installed one, else the\n"
           "                       source tree's content/)\n"
           "  --data-dir DIR       store, log and caches (default: $XDG_DATA_HOME/twinsight)\n"
           "  --profile P          desktop (default) or android: only what a phone offers\n"
           "  --app-storage DIR    under --profile android, the stand-in for the phone's\n"
           "                       private storage (SDL's pref path goes below it)\n"
           "  --language L         en or zh for this run, over the stored choice (a first\n"
           "                       run keeps it; default: the system's locale)\n"
           "  --font FILE          font for labels (default: a system font covering Chinese)\n"
           "  --offline            act as if no network were reachable\n"
           "  --no-ads             no interstitials or banners (the default on the desktop;\n"
           "                       a rewarded video shows a short local card)\n"
           "  --probe-url URL      page the connectivity probe fetches\n"
           "  --store-url URL      the game's store page\n"
           "  --support-email ADDR address of the support button\n"
           "  --size WxH           window size (default 540x960)\n"
           "  --insets T,B,L,R     pixels at the top, bottom, left and right that the game\n"
           "                       keeps clear of, as a phone's cutout and gesture bars\n"
           "  --max-picture WxH    larger pictures are refused (default 4096x4096)\n"
           "  --fullscreen         start fullscreen (F11 or Alt+Enter toggles)\n"
           "  --headless           no window or sound device: dummy video and audio drivers\n"
           "  --fixed-dt S         every frame advances game time by S seconds\n"
           "  --fast               frames back to back, not paced to the clock\n"
           "  --quit-after S       quit after S seconds of game time\n"
           "  --screenshot T:FILE  write the frame at T seconds to FILE.png (repeatable)\n"
           "  --script FILE        timed commands: taps, drags, pinches, keys, dumps\n"
           "  --autoplay N         the game plays N levels by itself, then quits (soak runs)\n"
           "  --today YYYY-MM-DD   the date of the daily level (default: the local date)\n"
           "  --now YYYY-MM-DDTHH:MM  the local time at start, for the free hints and the\n"
           "                       video pause; it runs on from there (default: the clock)\n"
           "  --debug-keys         holding Delete on the home screen clears all progress\n"
           "  --verbose            the log keeps debug lines too (every frame of a gesture)\n"
           "  --version            print the version and quit\n"
           "  --help               this text\n";
}

std::string Settings::versionLine() {
    return std::string("twinsight ") + TS_VERSION;
}

Settings::Parsed Settings::parse(const std::vector<std::string>& args) {
    Settings s;
    Handlers withValue = whereOptions(s);
    // merge() moves entries across but leaves behind a name that is already present, so option
    // names must differ between the three tables.
    withValue.merge(runOptions(s));
    withValue.merge(screenOptions(s));
    std::map<std::string, bool*> flags = {
        {"--offline", &s.offline}, {"--no-ads", &s.noAds},    {"--headless", &s.headless},
        {"--fast", &s.fast},       {"--help", &s.help},       {"--fullscreen", &s.fullscreen},
        {"-h", &s.help},           {"--version", &s.version}, {"--debug-keys", &s.debugKeys},
        {"--verbose", &s.verbose},
    };
    for (size_t i = 0; i < args.size(); ++i) {
        std::string name = args[i];
        std::optional<std::string> inlineValue;
        // Splits at the first "=" only, so a value may hold further ones. "--size=540x960" becomes
        // the name --size and the value 540x960. Names without two dashes are not split.
        if (size_t eq = name.find('='); name.starts_with("--") && eq != std::string::npos) {
            inlineValue = name.substr(eq + 1);
            name = name.substr(0, eq);
        }
        // A flag takes no value: "--fast=1" passes this test by, is not found among the handlers
        // either, and ends as an unknown option.
        if (auto f = flags.find(name); f != flags.end() && !inlineValue) {
            *f->second = true;
            continue;
        }
        auto h = withValue.find(name);
        if (h == withValue.end()) return {std::nullopt, "unknown option " + args[i]};
        std::string value;
        if (inlineValue) {
            value = *inlineValue;
        } else {
            if (i + 1 >= args.size()) return {std::nullopt, name + " needs a value"};
            // Moves i past the value so that the loop does not read it as an option. The next
            // argument is taken even if it begins with a dash.
            value = args[++i];
        }
        // Catches both "--font=" and an empty separate argument.
        if (value.empty()) return {std::nullopt, name + " needs a value"};
        // An empty string from a handler means success. A repeated option runs its handler again,
        // so the last value wins, except for screenshots, which add up.
        if (std::string err = h->second(value); !err.empty()) return {std::nullopt, err};
    }
    if (s.contentDir.empty()) s.contentDir = defaultContentDir();
    // The handlers still refer to s, but none is called after this move.
    return {std::move(s), {}};
}

void Settings::apply() const {
    GameSettings::probeUrl = probeUrl;
    GameSettings::storePageUrl = storePageUrl;
    GameSettings::supportEmail = supportEmail;
    GameSettings::productName = productName;
    ts::Reachability::setForceUnreachable(offline);
    ts::PictureLimit::set(maxPicture);
    LocalAds::enabled = true;
    // Passed on even when it is 0, which stands for the local date.
    DailyPuzzle::fixedToday = today;
    // The clock is set only if a time was given; otherwise it is left alone.
    if (now) WallClock::set(*now);
}
