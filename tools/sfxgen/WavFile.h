// Encodes 16-bit PCM mono samples as a canonical RIFF/WAVE file (44-byte header).
#pragma once

#include <cstdint>
#include <vector>

namespace ts::sfxgen {

std::vector<unsigned char> encodeWav(const std::vector<int16_t>& samples, int rate);

}  // namespace ts::sfxgen
