/*
 * Classifies a path by the type of what it names, following a link only for reads; nothing is
 * opened, so a FIFO cannot block the check itself.
 */
#include "platform/log/FileKind.h"

#include <sys/stat.h>

namespace ts {

std::string unusualFileKind(const std::filesystem::path& path, bool forWriting) {
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0) return {};
    if (S_ISLNK(st.st_mode)) {
        if (forWriting) return "a symbolic link";
        // A link whose target is missing counts as absent.
        if (::stat(path.c_str(), &st) != 0) return {};
    }
    if (S_ISREG(st.st_mode)) return {};
    if (S_ISFIFO(st.st_mode)) return "a FIFO";
    if (S_ISDIR(st.st_mode)) return "a folder";
    if (S_ISSOCK(st.st_mode)) return "a socket";
    return "a device";
}

}  // namespace ts
