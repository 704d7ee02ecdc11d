/*
 * Keeps one process-wide limit on picture width and height and tests pictures against it from
 * their PNG header alone. A file or a stream yields its first kHeaderBytes, pngHeaderSize() turns
 * them into a size, and allows() compares that with the limit and logs a refusal. Pixels are never
 * touched, so the checks can run before a decoder is given the data.
 */
#include "platform/resources/PictureLimit.h"

#include <SDL_rwops.h>

#include <algorithm>
#include <atomic>
#include <fstream>
#include <string>

#include "platform/log/Log.h"

namespace ts {

namespace {

// Decoders run on background threads while the setting may be read anywhere.
std::atomic<int> gWidth{PictureLimit::kDefault.width};
std::atomic<int> gHeight{PictureLimit::kDefault.height};

}  // namespace

void PictureLimit::set(PictureSize largest) {
    // A side is at least 1: a limit given as 0 or below becomes 1, so it refuses nearly everything
    // but is never nonsense.
    gWidth = std::max(1, largest.width);
    gHeight = std::max(1, largest.height);
}

PictureSize PictureLimit::get() {
    return {gWidth.load(), gHeight.load()};
}

std::optional<PictureSize> PictureLimit::pngHeaderSize(const unsigned char* h, size_t count) {
    static const unsigned char kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    // The count is tested before any byte is looked at, so a file cut short is refused without
    // reading past the buffer.
    if (h == nullptr || count < kHeaderBytes || !std::equal(kSignature, kSignature + 8, h) ||
        std::string_view(reinterpret_cast<const char*>(h + 12), 4) != "IHDR")
        return std::nullopt;
    // PNG stores numbers with the highest byte first: 00 00 10 00 gives 4096. Width stands at byte
    // 16 and height at byte 20, right after the "IHDR" name at byte 12.
    auto bigEndian = [&](size_t o) {
        return (static_cast<uint32_t>(h[o]) << 24) | (static_cast<uint32_t>(h[o + 1]) << 16) |
               (static_cast<uint32_t>(h[o + 2]) << 8) | static_cast<uint32_t>(h[o + 3]);
    };
    const uint32_t w = bigEndian(16);
    const uint32_t ht = bigEndian(20);
    // PNG allows up to 2^31 - 1 each way; zero is no picture.
    if (w == 0 || ht == 0 || w > 0x7fffffffu || ht > 0x7fffffffu) return std::nullopt;
    return PictureSize{static_cast<int>(w), static_cast<int>(ht)};
}

std::optional<PictureSize> PictureLimit::pngFileSize(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    unsigned char h[kHeaderBytes];
    if (!in.read(reinterpret_cast<char*>(h), sizeof h)) return std::nullopt;
    return pngHeaderSize(h, sizeof h);
}

std::optional<PictureSize> PictureLimit::pngStreamSize(SDL_RWops* stream) {
    if (stream == nullptr) return std::nullopt;
    const Sint64 at = SDL_RWtell(stream);
    unsigned char h[kHeaderBytes];
    const size_t got = SDL_RWread(stream, h, 1, sizeof h);
    // The decoder that follows needs the signature again, so the position goes back even after a
    // short read.
    SDL_RWseek(stream, at < 0 ? 0 : at, RW_SEEK_SET);
    return pngHeaderSize(h, got);
}

bool PictureLimit::allows(PictureSize size, std::string_view what) {
    const PictureSize largest = get();
    // Each side is compared on its own, not the area: with a limit of 4096 x 4096, 4096 x 4096
    // passes and 5000 x 10 is refused.
    if (size.width <= largest.width && size.height <= largest.height) return true;
    log::warning("picture " + std::string(what) + " is " + std::to_string(size.width) + " x " +
                 std::to_string(size.height) + " pixels, above the limit of " +
                 std::to_string(largest.width) + " x " + std::to_string(largest.height) +
                 "; it is left empty");
    return false;
}

bool PictureLimit::allowsStream(SDL_RWops* stream, std::string_view what) {
    const auto size = pngStreamSize(stream);
    if (!size) {
        log::warning("not a PNG picture: " + std::string(what));
        return false;
    }
    return allows(*size, what);
}

bool PictureLimit::allowsFile(const std::filesystem::path& file) {
    const auto size = pngFileSize(file);
    if (!size) {
        log::warning("not a PNG picture: " + file.string());
        return false;
    }
    return allows(*size, file.string());
}

}  // namespace ts
