// Every sound of the game: file name, sample rate, purpose and how to synthesise it. The
// generator and the tests read this one table.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "tools/sfxgen/Signal.h"

namespace ts::sfxgen {

struct SoundEntry {
    std::string name;  // file name without its extension
    int rate;
    bool looping;
    double peakDbfs;  // the level the synthesised peak is scaled to
    bool vorbis;      // shipped as Ogg Vorbis (long sounds), else as 16-bit PCM WAV
    std::string use;
    std::function<Signal()> synthesise;

    std::string fileName() const { return name + (vorbis ? ".ogg" : ".wav"); }
};

// Effects peak a little under full scale and the music about 10 dB (by loudness) under them,
// so that an effect over the music still leaves headroom: their two peaks together stay
// under kMixPeakLimitDbfs wherever they meet.
constexpr double kEffectPeakDbfs = -4.0;
constexpr double kMusicPeakDbfs = -14.5;
constexpr double kMixPeakLimitDbfs = -1.0;
// Vorbis quality of the music (0.3: about 45 kbit/s for mono 22 kHz, clean on phone speakers).
constexpr float kMusicVorbisQuality = 0.3f;

const std::vector<SoundEntry>& soundCatalog();
const SoundEntry* findSound(const std::string& name);
std::vector<unsigned char> renderSound(const SoundEntry& entry);
// The folder's README: every sound with its rate, length and use.
std::string soundReadme();

}  // namespace ts::sfxgen
