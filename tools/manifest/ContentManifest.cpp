/*
 * Turns a folder tree into a map of sizes and digests and renders it as JSON text. The digest
 * takes its start value as a parameter, so scan can feed a file in pieces and hashOf can chain all
 * entries into one hash. Both hashOf and write follow the map's sorted order, so the order in
 * which the folder is listed does not matter.
 */
#include "tools/manifest/ContentManifest.h"

#include <cstdio>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace manifest {

namespace fs = std::filesystem;

namespace {

std::string hex(uint64_t v) {
    char buf[17];
    std::snprintf(buf, sizeof buf, "%016llx", static_cast<unsigned long long>(v));
    return buf;
}

// Escapes quotes and backslashes and throws on control bytes; bytes from 0x80 up pass unchanged.
std::string jsonString(const std::string& s) {
    std::string out = "\"";
    for (char c : s) {
        if (c == '"' || c == '\\') out += '\\';
        if (static_cast<unsigned char>(c) < 0x20) throw std::runtime_error("control byte in " + s);
        out += c;
    }
    return out + "\"";
}

}  // namespace

uint64_t digest(std::string_view bytes, uint64_t seed) {
    uint64_t h = seed;
    for (unsigned char c : bytes) {
        h ^= c;
        h *= 1099511628211ull;
    }
    return h;
}

Files scan(const fs::path& folder) {
    Files files;
    for (const auto& e : fs::recursive_directory_iterator(folder)) {
        if (!e.is_regular_file()) continue;
        std::string rel = fs::relative(e.path(), folder).generic_string();
        if (rel == kFileName) continue;
        // In pieces: a content folder may hold a file of any size (a user's own video, say).
        std::ifstream in(e.path(), std::ios::binary);
        Entry entry{0, digest("")};
        char buf[65536];
        // The last, short read fails but still delivers bytes, hence the gcount test: 150000 bytes
        // arrive as 65536, 65536 and 18928.
        while (in.read(buf, sizeof buf) || in.gcount() > 0) {
            const auto n = static_cast<size_t>(in.gcount());
            entry.digest = digest(std::string_view(buf, n), entry.digest);
            entry.size += n;
        }
        files[rel] = entry;
    }
    return files;
}

std::string hashOf(const Files& files) {
    uint64_t h = digest("");
    // The separators keep neighbouring fields apart; without them "a1" with size 2 would start
    // like "a" with size 12.
    for (const auto& [path, e] : files)
        h = digest(path + '\0' + std::to_string(e.size) + '\0' + hex(e.digest) + '\n', h);
    return hex(h);
}

std::string write(const Files& files) {
    std::string out = "{\"format\": 1, \"hash\": \"" + hashOf(files) + "\", \"files\": {\n";
    bool first = true;
    for (const auto& [path, e] : files) {
        out += first ? "" : ",\n";
        first = false;
        out += "  " + jsonString(path) + ": {\"size\": " + std::to_string(e.size) +
               ", \"fnv1a64\": \"" + hex(e.digest) + "\"}";
    }
    return out + "\n}}\n";
}

}  // namespace manifest
