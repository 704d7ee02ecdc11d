#include "tools/author/ContentCopy.h"

#include <system_error>

namespace ts::author {

namespace fs = std::filesystem;

bool ContentCopy::make(const fs::path& from, const fs::path& to, std::string& error) {
    std::error_code ec;
    if (!fs::is_regular_file(from / "LevelInfo", ec)) {
        error = "no game content at " + from.string() + " (no LevelInfo)";
        return false;
    }
    if (fs::exists(to, ec) && !(fs::is_directory(to, ec) && fs::is_empty(to, ec))) {
        error = to.string() + " already exists and is not empty; choose a new folder";
        return false;
    }
    // A copy rather than links: the levels, pictures and scene the tool rewrites must be the
    // user's own files, and nothing in the installed folder may change under the game.
    fs::path tmp = to;
    tmp += ".partial";
    // Never removed unless this run made it: a folder of that name may hold anything.
    if (fs::exists(fs::symlink_status(tmp, ec))) {
        error = tmp.string() +
                " already exists (left by an earlier init?); move it away or remove it first";
        return false;
    }
    fs::create_directories(tmp.parent_path().empty() ? fs::path(".") : tmp.parent_path(), ec);
    fs::copy(from, tmp, fs::copy_options::recursive | fs::copy_options::copy_symlinks, ec);
    if (ec) {
        error = "cannot copy " + from.string() + " to " + tmp.string() + ": " + ec.message();
        fs::remove_all(tmp, ec);
        return false;
    }
    fs::remove(to, ec);  // the empty folder, if one was there
    fs::rename(tmp, to, ec);
    if (ec) {
        error = "cannot move the copy into " + to.string() + ": " + ec.message();
        return false;
    }
    return true;
}

}  // namespace ts::author
