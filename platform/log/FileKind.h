// What the game opens in its own folders (progress, cache, state) must be a plain file: a FIFO
// there would block the open for ever, a device or a folder is nobody's progress, and a file
// written through a symbolic link could be any other file of the user's.
#pragma once

#include <filesystem>
#include <string>

namespace ts {

// Empty when `path` is absent or a regular file (for writing: not reached through a symbolic
// link either); otherwise what it is instead, for a log line ("a FIFO").
std::string unusualFileKind(const std::filesystem::path& path, bool forWriting);

}  // namespace ts
