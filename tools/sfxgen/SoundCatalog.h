// Every sound of the game: file name, sample rate, purpose and how to synthesise it. The
// generator and the tests read this one table.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "tools/sfxgen/Signal.h"

namespace ts::sfxgen {

struct SoundEntry {
    std::string name;  // file name without ".wav"
    int rate;
    bool looping;
    std::string use;
    std::function<Signal()> synthesise;
};

// Peak level every sound is normalised to.
constexpr double kPeakDbfs = -3.0;

const std::vector<SoundEntry>& soundCatalog();
const SoundEntry* findSound(const std::string& name);
std::vector<unsigned char> renderSound(const SoundEntry& entry);
// The folder's README: every sound with its rate, length and use.
std::string soundReadme();

}  // namespace ts::sfxgen
