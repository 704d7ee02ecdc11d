// Encodes 16-bit PCM mono samples as an Ogg Vorbis file. The same samples, quality and stream
// serial give the same bytes, so the committed file can be checked against the generator.
#pragma once

#include <cstdint>
#include <vector>

namespace ts::sfxgen {

std::vector<unsigned char> encodeVorbis(const std::vector<int16_t>& samples, int rate,
                                        float quality, int serial);

}  // namespace ts::sfxgen
