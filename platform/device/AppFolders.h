// Where the game keeps its own files, by kind: progress (the store and the remembered
// language), the thumbnail cache and the log. A desktop follows the XDG base directories; a
// phone has the one private folder SDL_GetPrefPath gives.
#pragma once

#include <filesystem>
#include <functional>
#include <string>

namespace ts {

struct AppFolders {
    std::filesystem::path data;
    std::filesystem::path cache;
    std::filesystem::path state;
    // Set when no folder could be had: progress is then kept in memory only.
    std::string error;

    bool ok() const { return error.empty(); }
    std::filesystem::path storeFolder() const { return data; }
    std::filesystem::path thumbnailFolder() const { return cache / "thumbnails"; }
    std::filesystem::path logFile() const { return state / "twinsight.log"; }

    using Env = std::function<const char*(const char*)>;
    // $XDG_DATA_HOME, $XDG_CACHE_HOME and $XDG_STATE_HOME, each below "twinsight", with the XDG
    // defaults below $HOME; a relative value counts as unset. Without HOME either, a folder
    // in the working folder.
    static AppFolders xdg(const Env& env);
    // Everything in one folder (--data-dir).
    static AppFolders single(const std::filesystem::path& folder);
    // SDL_GetPrefPath("twinsight", "twinsight") for every kind.
    static AppFolders pref();
};

}  // namespace ts
