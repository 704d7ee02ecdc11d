// The content's manifest: every file below the content folder with its size and digest, and
// one hash over them all. The game reads it instead of listing folders (a phone's packaged
// assets cannot be listed) and names its thumbnail cache after the hash.
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <string_view>

namespace manifest {

inline constexpr const char* kFileName = "manifest.json";

struct Entry {
    uint64_t size = 0;
    uint64_t digest = 0;
    friend bool operator==(const Entry&, const Entry&) = default;
};
using Files = std::map<std::string, Entry>;  // by path relative to the folder, '/' separated

// FNV-1a, 64 bits.
uint64_t digest(std::string_view bytes, uint64_t seed = 14695981039346656037ull);
// Every regular file below `folder` except the manifest itself.
Files scan(const std::filesystem::path& folder);
// One hash over the paths, sizes and digests, as 16 hex digits.
std::string hashOf(const Files& files);
// The manifest's text: stable (sorted), one file a line.
std::string write(const Files& files);

}  // namespace manifest
