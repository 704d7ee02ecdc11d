/*
 * Opens and reads content files through SDL, under a root folder or by bare path when the root is
 * empty. The constructor first tries to load a manifest of sizes and digests, using the same
 * read() as other files. If that succeeds, contains() answers from it first, and a listed-only
 * source refuses paths it does not name. Without a usable manifest, files are found by opening
 * them, even in a listed-only source.
 */
#include "platform/resources/ContentSource.h"

#include <nlohmann/json.hpp>

#include "platform/log/Log.h"

namespace ts {

namespace {

std::optional<uint64_t> hex64(const std::string& s) {
    // Sixteen digits fill the 64 bits, so no accepted text can overflow.
    if (s.empty() || s.size() > 16) return std::nullopt;
    uint64_t v = 0;
    for (char c : s) {
        // Only lower-case letters count as digits. "2f" becomes 2, then (2 << 4) | 15 = 47.
        int d = c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
        if (d < 0) return std::nullopt;
        v = (v << 4) | static_cast<uint64_t>(d);
    }
    return v;
}

}  // namespace

ContentSource::ContentSource(std::filesystem::path root, bool listedOnly)
    : root_(std::move(root)), listedOnly_(listedOnly) {
    auto text = read(kManifestFile);
    if (!text) {
        log::debug("content: no " + std::string(kManifestFile) + " in " + describe("") +
                   "; files are looked up by opening them");
        return;
    }
    try {
        auto j = nlohmann::json::parse(*text);
        // Filled apart from manifest_, so that one bad entry or a missing hash leaves the source
        // without a manifest and not with half of one.
        std::map<std::string, Entry, std::less<>> files;
        for (const auto& [path, e] : j.at("files").items()) {
            auto d = hex64(e.at("fnv1a64").get<std::string>());
            if (!d) throw std::runtime_error("bad digest of " + path);
            files[path] = Entry{e.at("size").get<uint64_t>(), *d};
        }
        hash_ = j.at("hash").get<std::string>();
        manifest_ = std::move(files);
        log::info("content: " + std::to_string(manifest_->size()) + " files, manifest " + hash_);
    } catch (const std::exception& e) {
        log::error("content: " + describe(kManifestFile) + " is unusable (" + e.what() +
                   "); files are looked up by opening them");
    }
}

std::shared_ptr<const ContentSource> ContentSource::none() {
    static const auto empty = std::make_shared<const ContentSource>(Nothing{});
    return empty;
}

std::string ContentSource::describe(std::string_view path) const {
    if (root_.empty()) return path.empty() ? "the packaged assets" : std::string(path);
    return (root_ / std::string(path)).string();
}

SDL_RWops* ContentSource::open(std::string_view path) const {
    if (empty_) return nullptr;
    // The manifest's own path is let through, as it need not list itself.
    if (listedOnly_ && manifest_ && path != kManifestFile && !manifest_->contains(path))
        return nullptr;
    std::string name = root_.empty() ? std::string(path) : (root_ / std::string(path)).string();
    return SDL_RWFromFile(name.c_str(), "rb");
}

bool ContentSource::contains(std::string_view path) const {
    if (manifest_ && manifest_->contains(path)) return true;
    if (manifest_ && listedOnly_) return false;
    SDL_RWops* rw = open(path);
    if (rw == nullptr) return false;
    // A folder opens on some systems but reads nothing: it is no file.
    Sint64 size = SDL_RWsize(rw);
    char byte = 0;
    // An empty file counts as a file; a longer one must yield its first byte.
    bool isFile = size >= 0 && (size == 0 || SDL_RWread(rw, &byte, 1, 1) == 1);
    SDL_RWclose(rw);
    return isFile;
}

size_t ContentSource::sizeLimit(std::string_view path) {
    // Tested before the extension, so that the manifest keeps its own limit whatever its name ends
    // in.
    if (path == kManifestFile) return kMaxManifestSize;
    if (path.ends_with(".json")) return kMaxJsonSize;
    return kMaxTextSize;
}

std::optional<std::string> ContentSource::read(std::string_view path) const {
    SDL_RWops* rw = open(path);
    if (rw == nullptr) return std::nullopt;
    const size_t limit = sizeLimit(path);
    // Closes the stream itself, so both places that use it can return at once.
    auto tooLarge = [&] {
        log::error("content: " + describe(path) + " is larger than the " +
                   std::to_string(limit >> 20) + " MB a file of its kind may take; it is not read");
        SDL_RWclose(rw);
        return std::nullopt;
    };
    std::string out;
    // The size is known before anything is read for a file; a stream without one is counted.
    Sint64 size = SDL_RWsize(rw);
    if (size > static_cast<Sint64>(limit)) return tooLarge();
    if (size > 0) out.reserve(static_cast<size_t>(size));
    char buf[16384];
    bool failed = false;
    for (;;) {
        size_t n = SDL_RWread(rw, buf, 1, sizeof buf);
        if (n == 0) {
            // A folder "opens" on some systems but fails its first read: it is no file.
            failed = out.empty() && size != 0;
            break;
        }
        out.append(buf, n);
        // Checked after each block, so the text outgrows the limit by one buffer at most.
        if (out.size() > limit) return tooLarge();
    }
    SDL_RWclose(rw);
    if (failed) return std::nullopt;
    return out;
}

// 64-bit FNV-1a: the XOR comes before the multiplication, which wraps on overflow. Passing the
// digest of one piece as the seed for the next gives the digest of both joined.
uint64_t ContentSource::digest(std::string_view bytes, uint64_t seed) {
    uint64_t h = seed;
    for (unsigned char c : bytes) {
        h ^= c;
        h *= 1099511628211ull;
    }
    return h;
}

}  // namespace ts
