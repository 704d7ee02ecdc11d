/*
 * Each voice turns a note into a function of the sample index and passes it to Signal::add, which
 * mixes the result into the signal, so notes may overlap. Time inside that function counts from
 * the note's own start, and the waveform is multiplied by envelope(). The pad, softSquare and
 * sweep functions carry filter or phase state from one sample to the next, so they rely on being
 * called with rising indices; the others compute each sample from its index alone.
 */
#include "tools/sfxgen/Voices.h"

#include <cmath>
#include <numbers>

namespace ts::sfxgen {

namespace {

constexpr double kTau = 2 * std::numbers::pi;

// Attack ramp, exponential decay, and a raised-cosine release after `hold` seconds.
double envelope(double t, double attack, double hold, double release, double decay) {
    // A quarter sine climbs from 0 to 1. The decay counts from the note's start, attack included,
    // and a `decay` of 0 switches it off.
    double e = t < attack ? std::sin(0.5 * std::numbers::pi * t / attack) : 1.0;
    if (decay > 0) e *= std::exp(-t / decay);
    if (t > hold) {
        const double r = (t - hold) / release;
        // Halfway through the release the factor is 0.5. Without the test for r >= 1 the cosine
        // would climb again and the note would swell back.
        e *= r >= 1 ? 0.0 : 0.5 + 0.5 * std::cos(std::numbers::pi * r);
    }
    return e;
}

size_t samplesFor(const Signal& s, double seconds) {
    // The cast drops the fraction and the 1 makes up for it: a length worth 100.4 samples gives
    // 101, indices 0 to 100.
    return static_cast<size_t>(seconds * s.rate()) + 1;
}

// Takes radians like std::sin. The quarter-turn shift lines it up with a sine: phase 0 gives 0, a
// quarter turn gives 1.
double triangle(double phase) {
    const double x = phase / kTau + 0.25;
    return 1.0 - 4.0 * std::abs(x - std::floor(x) - 0.5);
}

}  // namespace

double midiHz(double midi) {
    // Twelve steps double the frequency, so 81 gives 880 Hz; fractional notes work too.
    return 440.0 * std::pow(2.0, (midi - 69.0) / 12.0);
}

void bell(Signal& s, const Note& n) {
    const double f = midiHz(n.midi);
    const double rate = s.rate();
    constexpr double kRelease = 0.3;
    // Slightly inharmonic upper partials give the glassy shimmer; they die away first.
    struct Partial {
        double ratio, gain, decay;
    };
    constexpr Partial kPartials[] = {
        {1.0, 1.0, 0.9}, {2.0, 0.32, 0.45}, {3.01, 0.12, 0.25}, {4.23, 0.06, 0.15}};
    s.add(n.start, samplesFor(s, n.dur + kRelease), [=](size_t i) {
        const double t = i / rate;
        double v = 0;
        for (const Partial& p : kPartials) {
            // Partials near or above half the sample rate would fold back as false tones. At 44100
            // Hz the limit is 19845 Hz, so note 108 (about 4186 Hz) keeps even its 4.23 partial,
            // at about 17707 Hz.
            if (f * p.ratio > rate * 0.45) continue;
            v += p.gain * std::sin(kTau * f * p.ratio * t) * std::exp(-t / p.decay);
        }
        // The envelope's decay is off because each partial already has its own.
        return n.amp * v * envelope(t, 0.002, n.dur, kRelease, 0);
    });
}

void epiano(Signal& s, const Note& n) {
    const double f = midiHz(n.midi);
    const double rate = s.rate();
    constexpr double kRelease = 0.25;
    s.add(n.start, samplesFor(s, n.dur + kRelease), [=](size_t i) {
        const double t = i / rate;
        // Two-operator FM; the index falls quickly, so the tine's bite gives way to a round tone.
        const double index = 1.1 * std::exp(-t / 0.18) + 0.25;
        // The modulator runs at the carrier's frequency, so the added tones fall on harmonics of
        // f.
        const double v = std::sin(kTau * f * t + index * std::sin(kTau * f * t));
        return n.amp * v * envelope(t, 0.006, n.dur, kRelease, 1.4);
    });
}

void pluck(Signal& s, const Note& n) {
    const double f = midiHz(n.midi);
    const double rate = s.rate();
    constexpr double kRelease = 0.12;
    s.add(n.start, samplesFor(s, n.dur + kRelease), [=](size_t i) {
        const double t = i / rate;
        const double v = std::sin(kTau * f * t) +
                         0.4 * std::sin(2 * kTau * f * t) * std::exp(-t / 0.08) +
                         0.15 * std::sin(3 * kTau * f * t) * std::exp(-t / 0.04);
        return n.amp * v * envelope(t, 0.003, n.dur, kRelease, 0.35);
    });
}

void pad(Signal& s, const Note& n) {
    const double f = midiHz(n.midi);
    const double rate = s.rate();
    constexpr double kRelease = 0.9;
    // Three detuned triangles, softened further by a gentle low-pass.
    const double a = 1.0 - std::exp(-kTau * 900.0 / rate);
    // The lambda copies this filter memory and `mutable` lets it update the copy, so each note
    // starts from silence.
    double lp = 0;
    s.add(n.start, samplesFor(s, n.dur + kRelease), [=](size_t i) mutable {
        const double t = i / rate;
        // The detuned outer voices beat slowly against the middle one, about 1.5 times a second at
        // 440 Hz.
        const double v = triangle(kTau * f * 0.9965 * t) + triangle(kTau * f * t + 1.3) +
                         triangle(kTau * f * 1.0035 * t + 2.1);
        lp += a * (v / 3.0 - lp);
        return n.amp * lp * envelope(t, 0.45, n.dur, kRelease, 0);
    });
}

void bass(Signal& s, const Note& n) {
    const double f = midiHz(n.midi);
    const double rate = s.rate();
    constexpr double kRelease = 0.2;
    s.add(n.start, samplesFor(s, n.dur + kRelease), [=](size_t i) {
        const double t = i / rate;
        const double v = std::sin(kTau * f * t) + 0.22 * std::sin(2 * kTau * f * t);
        // tanh rounds off the peaks and keeps the result below n.amp.
        return n.amp * std::tanh(1.2 * v) * envelope(t, 0.012, n.dur, kRelease, 2.5);
    });
}

void softSquare(Signal& s, const Note& n, double glideToMidi, double decaySeconds) {
    const double f0 = midiHz(n.midi), f1 = midiHz(glideToMidi);
    const double rate = s.rate();
    constexpr double kRelease = 0.05;
    double phase = 0;
    s.add(n.start, samplesFor(s, n.dur + kRelease), [=](size_t i) mutable {
        const double t = i / rate;
        // Pitch moves evenly in semitones: from 45 to 43 it is at 44 halfway. The clamp holds the
        // target during the release. n.dur must be above zero.
        const double f = f0 * std::pow(f1 / f0, std::min(1.0, t / n.dur));
        // Phase is summed step by step because f * t would give the wrong pitch while f changes.
        phase += kTau * f / rate;
        double v = 0;
        for (int k = 1; k <= 7; k += 2) {
            if (f * k > rate * 0.45) break;
            v += std::sin(k * phase) / (k * k * 0.5 + 0.5);
        }
        return n.amp * v * envelope(t, 0.003, n.dur, kRelease, decaySeconds);
    });
}

void sweep(Signal& s, double start, double seconds, double fromHz, double toHz, double amp,
           double decaySeconds) {
    const double rate = s.rate();
    double phase = 0;
    s.add(start, samplesFor(s, seconds), [=](size_t i) mutable {
        const double t = i / rate;
        phase += kTau * fromHz * std::pow(toHz / fromHz, t / seconds) / rate;
        // The release is the last fifth of `seconds`, not an addition after it: 0.05 s holds for
        // 0.04 and fades over 0.01.
        return amp * std::sin(phase) *
               envelope(t, 0.0015, seconds * 0.8, seconds * 0.2, decaySeconds);
    });
}

}  // namespace ts::sfxgen
