// The instruments: each renders one note into a signal. Soft, rounded timbres (bells, a
// mellow electric piano, plucks, a warm pad, a round bass), all from sines and triangles.
#pragma once

#include "tools/sfxgen/Signal.h"

namespace ts::sfxgen {

struct Note {
    double start;  // seconds
    double dur;    // seconds held; the release follows
    double midi;   // pitch as a MIDI note number (69 = A4 = 440 Hz)
    double amp;
};

double midiHz(double midi);

void bell(Signal& s, const Note& n);
void epiano(Signal& s, const Note& n);
void pluck(Signal& s, const Note& n);
void pad(Signal& s, const Note& n);
void bass(Signal& s, const Note& n);
// A soft square (odd harmonics, rolled off) for the coin and the buzz.
void softSquare(Signal& s, const Note& n, double glideToMidi, double decaySeconds);
// A sine whose pitch slides exponentially from `fromHz` to `toHz` over the note: thuds, ticks.
void sweep(Signal& s, double start, double seconds, double fromHz, double toHz, double amp,
           double decaySeconds);

}  // namespace ts::sfxgen
