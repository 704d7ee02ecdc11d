/*
 * Fills the data, cache and state paths from environment variables, from one given folder or from
 * SDL. Each way starts from a fresh value, and only the SDL way can set the error that ok() tests.
 */
#include "platform/device/AppFolders.h"

#include <SDL_error.h>
#include <SDL_filesystem.h>
#include <SDL_stdinc.h>

namespace ts {

namespace fs = std::filesystem;

namespace {

// An XDG variable's folder, or empty when it is unset, empty or relative.
fs::path absoluteOrNothing(const char* value) {
    if (value == nullptr || *value == '\0') return {};
    fs::path p(value);
    return p.is_absolute() ? p : fs::path();
}

}  // namespace

AppFolders AppFolders::xdg(const Env& env) {
    fs::path home = absoluteOrNothing(env("HOME"));
    auto kind = [&](const char* variable, const char* belowHome) -> fs::path {
        // With HOME=/h, XDG_CACHE_HOME=/c gives /c/twinsight, while a relative "c" gives
        // /h/.cache/twinsight.
        if (fs::path p = absoluteOrNothing(env(variable)); !p.empty()) return p / "twinsight";
        if (!home.empty()) return home / belowHome / "twinsight";
        return {};
    };
    AppFolders f;
    f.data = kind("XDG_DATA_HOME", ".local/share");
    // No data folder means HOME gave nothing either, so the other two variables are not read. Past
    // this line data is set, which both fallbacks below rely on.
    if (f.data.empty()) return single(fs::current_path() / "twinsight-data");
    f.cache = kind("XDG_CACHE_HOME", ".cache");
    f.state = kind("XDG_STATE_HOME", ".local/state");
    // A kind with no folder of its own goes with the progress.
    if (f.cache.empty()) f.cache = f.data;
    if (f.state.empty()) f.state = f.data;
    return f;
}

AppFolders AppFolders::single(const fs::path& folder) {
    AppFolders f;
    f.data = f.cache = f.state = folder;
    return f;
}

AppFolders AppFolders::pref() {
    AppFolders f;
    char* path = SDL_GetPrefPath("twinsight", "twinsight");
    if (path == nullptr) {
        f.error = std::string("the system gives the game no folder for its progress (") +
                  SDL_GetError() + ")";
        return f;
    }
    f.data = f.cache = f.state = fs::path(path);
    // SDL allocated the string, and the path above holds its own copy.
    SDL_free(path);
    return f;
}

}  // namespace ts
