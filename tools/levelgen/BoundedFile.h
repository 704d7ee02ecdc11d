// Reading a content file whole, under a size limit, for the content tools: a file that a user
// points them at, or that lies in a user's content folder, must not take the machine's memory.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

namespace ts::levelgen {

// The level list and the notes grow with the levels (100,000 levels of 200 bytes are 20 MB);
// a scene is a few hundred objects at most, parsed into a tree some ten times its size.
inline constexpr std::uintmax_t kMaxListFileBytes = 32u << 20;
inline constexpr std::uintmax_t kMaxSceneFileBytes = 4u << 20;

enum class ReadOutcome { Read, Missing, NotAFile, TooLarge, Failed };

// The whole of a regular file of at most `maxBytes`; otherwise `error` says why ("FILE is
// larger than the 4 MB ..."), and nothing is read of a file found too large from its size.
ReadOutcome readBoundedFile(const std::filesystem::path& file, std::uintmax_t maxBytes,
                            std::string& out, std::string& error);

}  // namespace ts::levelgen
