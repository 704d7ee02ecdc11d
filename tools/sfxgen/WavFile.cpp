/*
 * Writes the header fields in file order and then the samples, all into one vector. The sizes come
 * from the sample count up front, so nothing has to be patched afterwards.
 */
#include "tools/sfxgen/WavFile.h"

#include <string_view>

namespace ts::sfxgen {

namespace {

// Byte by byte: GCC 12 at -O3 warns falsely (-Wstringop-overflow) about a range insert here.
void put(std::vector<unsigned char>& out, std::string_view tag) {
    for (char c : tag) out.push_back(static_cast<unsigned char>(c));
}

void putLe(std::vector<unsigned char>& out, uint32_t value, int bytes) {
    // Lowest byte first, as RIFF requires: 44100 (0xAC44) in four bytes becomes 44 AC 00 00.
    for (int i = 0; i < bytes; ++i) out.push_back(static_cast<unsigned char>(value >> (8 * i)));
}

}  // namespace

std::vector<unsigned char> encodeWav(const std::vector<int16_t>& samples, int rate) {
    const uint32_t dataBytes = static_cast<uint32_t>(samples.size() * 2);
    std::vector<unsigned char> out;
    out.reserve(44 + dataBytes);
    put(out, "RIFF");
    // The 44 header bytes less the 8 of the RIFF tag and this field.
    putLe(out, 36 + dataBytes, 4);
    put(out, "WAVE");
    put(out, "fmt ");
    putLe(out, 16, 4);
    putLe(out, 1, 2);  // PCM
    putLe(out, 1, 2);  // mono
    putLe(out, static_cast<uint32_t>(rate), 4);
    // Bytes per second, two per sample: 88200 at 44100 Hz.
    putLe(out, static_cast<uint32_t>(rate) * 2, 4);
    putLe(out, 2, 2);
    putLe(out, 16, 2);
    put(out, "data");
    putLe(out, dataBytes, 4);
    for (int16_t s : samples) putLe(out, static_cast<uint16_t>(s), 2);
    return out;
}

}  // namespace ts::sfxgen
