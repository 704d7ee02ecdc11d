/*
 * Reads a whole regular file into a string under a byte limit, checking first the size the file
 * system reports and then the bytes as they arrive, and returns the outcome as a code with a
 * message in `error`.
 */
#include "tools/levelgen/BoundedFile.h"

#include <fstream>
#include <system_error>

namespace ts::levelgen {

namespace fs = std::filesystem;

ReadOutcome readBoundedFile(const fs::path& file, std::uintmax_t maxBytes, std::string& out,
                            std::string& error) {
    out.clear();
    std::error_code ec;
    const fs::file_status status = fs::status(file, ec);
    if (!fs::exists(status)) {
        error = "there is no " + file.string();
        return ReadOutcome::Missing;
    }
    // A FIFO or a device would block the read or never end it.
    if (!fs::is_regular_file(status)) {
        error = file.string() + " is not a regular file";
        return ReadOutcome::NotAFile;
    }
    auto tooLarge = [&] {
        out.clear();
        error = file.string() + " is larger than the " + std::to_string(maxBytes >> 20) +
                " MB a file of its kind may take";
        return ReadOutcome::TooLarge;
    };
    const std::uintmax_t size = fs::file_size(file, ec);
    if (!ec && size > maxBytes) return tooLarge();
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        error = "cannot open " + file.string();
        return ReadOutcome::Failed;
    }
    // Read in pieces and counted: the file may grow while it is read.
    char buf[65536];
    // The last piece is usually short, so read fails while gcount is above 0: 70,000 bytes come as
    // 65,536 and then 4,464.
    while (in.read(buf, sizeof buf) || in.gcount() > 0) {
        out.append(buf, static_cast<size_t>(in.gcount()));
        if (out.size() > maxBytes) return tooLarge();
    }
    // Plain end of file sets only eof and fail, so bad means the read itself broke.
    if (in.bad()) {
        error = "cannot read " + file.string();
        return ReadOutcome::Failed;
    }
    return ReadOutcome::Read;
}

}  // namespace ts::levelgen
