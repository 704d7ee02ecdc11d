#include "platform/log/WholeFile.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <system_error>

namespace ts {

bool writeWholeFile(const std::filesystem::path& file, std::string_view bytes, std::string& error) {
    std::filesystem::path tmp = file;
    tmp += ".tmp";
    std::error_code ec;
    std::filesystem::remove(tmp, ec);  // a link or a FIFO in the way goes, not what it leads to
    // The x makes the open fail if the name has come back since the removal, rather than write
    // into what is there.
    std::FILE* out = std::fopen(tmp.c_str(), "wbx");
    if (out == nullptr) {
        error = std::strerror(errno);
        return false;
    }
    const bool written =
        std::fwrite(bytes.data(), 1, bytes.size(), out) == bytes.size() && std::fflush(out) == 0;
    // fclose may change errno, so the reason for a failed write or flush is kept first.
    const int writeErrno = errno;
    const bool closed = std::fclose(out) == 0;
    if (!written || !closed) {
        error = std::strerror(written ? errno : writeErrno);
        std::filesystem::remove(tmp, ec);
        return false;
    }
    std::filesystem::rename(tmp, file, ec);
    if (ec) {
        error = ec.message();
        std::filesystem::remove(tmp, ec);
        return false;
    }
    return true;
}

}  // namespace ts
