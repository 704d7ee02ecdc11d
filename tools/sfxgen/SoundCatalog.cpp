#include "tools/sfxgen/SoundCatalog.h"

#include <cmath>
#include <cstdio>
#include <sstream>

#include "tools/sfxgen/Random.h"
#include "tools/sfxgen/Voices.h"
#include "tools/sfxgen/VorbisFile.h"
#include "tools/sfxgen/WavFile.h"

namespace ts::sfxgen {

namespace {

constexpr int kEffectRate = 44100;
constexpr int kMusicRate = 22050;
// Any fixed number: Ogg streams carry one, and a random one would change the bytes every run.
constexpr int kOggSerial = 0x54775369;

// A soft, woody tick: short enough to sit under every button without tiring the ear.
Signal click() {
    Signal s(kEffectRate, 0.08);
    sweep(s, 0.0, 0.05, 2100, 1050, 1.0, 0.011);
    sweep(s, 0.0, 0.07, 640, 520, 0.45, 0.02);
    s.lowPass(6500);
    s.finish(kEffectPeakDbfs, 0.0008, 0.012);
    return s;
}

// Two bell notes a fifth apart, the second ringing on: "got it".
Signal find() {
    Signal s(kEffectRate, 0.9);
    bell(s, {0.0, 0.1, 84, 0.7});
    bell(s, {0.085, 0.5, 91, 1.0});
    bell(s, {0.085, 0.3, 103, 0.08});
    s.reverb(0.03, 0.7, 0.18);
    s.finish(kEffectPeakDbfs, 0.001, 0.12);
    return s;
}

// Two dull, falling thumps with a little buzz: clearly "no", but never harsh.
Signal wrong() {
    Signal s(kEffectRate, 0.45);
    sweep(s, 0.0, 0.16, 170, 110, 1.0, 0.07);
    softSquare(s, {0.0, 0.14, 45, 0.28}, 43, 0.06);
    sweep(s, 0.15, 0.28, 135, 80, 1.0, 0.09);
    softSquare(s, {0.15, 0.24, 41, 0.28}, 38, 0.08);
    s.lowPass(900);
    s.finish(kEffectPeakDbfs, 0.002, 0.06);
    return s;
}

// A rising arpeggio into a bright major chord, with a few sparkles on top.
Signal win() {
    Signal s(kEffectRate, 1.6);
    const double arp[] = {72, 76, 79, 84};
    for (int i = 0; i < 4; ++i) epiano(s, {i * 0.09, 0.12, arp[i], 0.55});
    for (double m : {72.0, 76.0, 79.0, 84.0}) epiano(s, {0.42, 0.75, m, 0.3});
    bell(s, {0.42, 0.7, 91, 0.45});
    bass(s, {0.42, 0.7, 48, 0.5});
    Random rng(0x51ce);
    const double sparkle[] = {96, 98, 100, 103, 105, 108};
    for (int i = 0; i < 7; ++i) {
        const double at = 0.5 + i * 0.1 + rng.uniform(0, 0.05);
        bell(s, {at, 0.05, sparkle[rng.next() % 6], rng.uniform(0.06, 0.12)});
    }
    s.reverb(0.035, 1.2, 0.25);
    s.finish(kEffectPeakDbfs, 0.002, 0.3);
    return s;
}

// A gentle falling line that settles on a soft minor chord: "oh well, try again".
Signal lose() {
    Signal s(kEffectRate, 1.5);
    const double line[] = {76, 72, 69};
    for (int i = 0; i < 3; ++i) epiano(s, {i * 0.24, 0.2, line[i], 0.55});
    for (double m : {57.0, 60.0, 64.0}) pad(s, {0.7, 0.35, m, 0.35});
    epiano(s, {0.72, 0.5, 64, 0.5});
    bass(s, {0.72, 0.5, 45, 0.35});
    s.lowPass(3200);
    s.reverb(0.04, 1.1, 0.25);
    s.finish(kEffectPeakDbfs, 0.002, 0.35);
    return s;
}

// A coin: two quick square-ish notes, then a shower of tiny high sparkles.
Signal award() {
    Signal s(kEffectRate, 0.8);
    softSquare(s, {0.0, 0.07, 83, 0.4}, 83, 0.2);
    softSquare(s, {0.07, 0.3, 88, 0.45}, 88, 0.22);
    Random rng(0xc011);
    for (int i = 0; i < 12; ++i) {
        const double at = 0.06 + rng.uniform(0, 0.5);
        bell(s, {at, 0.03, 96 + std::floor(rng.uniform(0, 8)), rng.uniform(0.05, 0.12)});
    }
    s.lowPass(5000);
    s.reverb(0.025, 0.6, 0.2);
    s.finish(kEffectPeakDbfs, 0.001, 0.15);
    return s;
}

// The logo sting: an airy swell that blooms into a bright, open chord.
Signal splash() {
    Signal s(kEffectRate, 1.6);
    Random rng(0x5b1a5);
    const double rate = s.rate();
    double lp = 0;
    s.add(0.0, static_cast<size_t>(0.6 * rate), [&](size_t i) {
        const double t = i / rate;
        const double cutoff = 300 + 5000 * (t / 0.6) * (t / 0.6);
        lp += (1 - std::exp(-6.283 * cutoff / rate)) * (rng.uniform(-1, 1) - lp);
        const double swell = t < 0.45 ? std::pow(t / 0.45, 2.0) : std::exp(-(t - 0.45) / 0.05);
        return 0.35 * lp * swell;
    });
    for (double m : {60.0, 64.0, 67.0, 71.0, 74.0}) pad(s, {0.4, 0.5, m, 0.22});
    for (double m : {72.0, 79.0}) epiano(s, {0.45, 0.7, m, 0.3});
    bell(s, {0.45, 0.6, 88, 0.35});
    bell(s, {0.58, 0.6, 91, 0.4});
    bell(s, {0.71, 0.6, 96, 0.25});
    bass(s, {0.45, 0.8, 36, 0.45});
    s.reverb(0.04, 1.5, 0.3);
    s.finish(kEffectPeakDbfs, 0.005, 0.35);
    return s;
}

// Calm loop: C, Am, F, G three times at 90 beats a minute, with pad, bass, a light pluck and
// a soft electric-piano melody. Notes that ring past the end continue at the start.
Signal music() {
    constexpr double kBeat = 60.0 / 90.0;
    constexpr double kBar = 4 * kBeat;
    constexpr int kBars = 12;
    Signal s(kMusicRate, kBars * kBar, true);
    struct Chord {
        double root;
        double tones[3];
    };
    const Chord chords[] = {
        {48, {60, 64, 67}}, {45, {57, 60, 64}}, {41, {57, 60, 65}}, {43, {55, 59, 62}}};
    // Melody: bar, beat, length in beats, note.
    struct M {
        int bar;
        double beat, len, midi;
    };
    const M melody[] = {
        {0, 0, 1.5, 76},   {0, 1.5, 0.5, 74},  {0, 2, 2, 72},     {1, 0, 1, 72},  {1, 1, 1, 76},
        {1, 2, 2, 81},     {2, 0, 1.5, 79},    {2, 1.5, 0.5, 77}, {2, 2, 1, 76},  {2, 3, 1, 72},
        {3, 0, 3, 74},     {3, 3, 1, 71},      {4, 0, 1, 79},     {4, 1, 1, 76},  {4, 2, 1.5, 79},
        {4, 3.5, 0.5, 81}, {5, 0, 2, 84},      {5, 2, 1, 81},     {5, 3, 1, 79},  {6, 0, 1, 77},
        {6, 1, 1, 81},     {6, 2, 1, 79},      {6, 3, 1, 77},     {7, 0, 2, 76},  {7, 2, 2, 74},
        {8, 0, 2, 72},     {8, 2, 2, 76},      {9, 0, 2, 76},     {9, 2, 1, 74},  {9, 3, 1, 72},
        {10, 0, 1.5, 69},  {10, 1.5, 0.5, 72}, {10, 2, 2, 77},    {11, 0, 2, 74}, {11, 2, 1, 79},
        {11, 3, 1, 71},
    };
    for (int bar = 0; bar < kBars; ++bar) {
        const Chord& c = chords[bar % 4];
        const double t0 = bar * kBar;
        for (double m : c.tones) pad(s, {t0, kBar - 0.2, m, 0.16});
        bass(s, {t0, 1.6 * kBeat, c.root, 0.42});
        bass(s, {t0 + 2 * kBeat, 1.6 * kBeat, c.root + (bar % 2 ? 7 : 0), 0.32});
        // The pluck pattern joins from the second round on, so the loop breathes.
        if (bar >= 4) {
            const double pattern[] = {c.tones[0] + 12, c.tones[2] + 12, c.tones[1] + 12,
                                      c.tones[2] + 12};
            for (int q = 0; q < 4; ++q) {
                pluck(s, {t0 + (q + 0.5) * kBeat, 0.3 * kBeat, pattern[q], 0.1});
            }
        }
    }
    for (const M& m : melody) {
        epiano(s, {m.bar * kBar + m.beat * kBeat, m.len * kBeat * 0.92, m.midi, 0.32});
    }
    s.lowPass(6000);
    s.reverb(0.045, 2.0, 0.28);
    s.finish(kMusicPeakDbfs, 0, 0);
    return s;
}

}  // namespace

const std::vector<SoundEntry>& soundCatalog() {
    static const std::vector<SoundEntry> catalog = {
        {"click", kEffectRate, false, kEffectPeakDbfs, false, "button click (SoundManager.Click)",
         click},
        {"find", kEffectRate, false, kEffectPeakDbfs, false, "a difference found (truediff)", find},
        {"wrong", kEffectRate, false, kEffectPeakDbfs, false, "a tap that missed (wrongdiff)",
         wrong},
        {"win", kEffectRate, false, kEffectPeakDbfs, false, "level won (Win)", win},
        {"lose", kEffectRate, false, kEffectPeakDbfs, false, "level lost (Lose)", lose},
        {"award", kEffectRate, false, kEffectPeakDbfs, false, "hints awarded (GameAward)", award},
        {"splash", kEffectRate, false, kEffectPeakDbfs, false, "splash screen sting", splash},
        {"music", kMusicRate, true, kMusicPeakDbfs, true,
         "background music, loops seamlessly (BGMusic)", music},
    };
    return catalog;
}

const SoundEntry* findSound(const std::string& name) {
    for (const SoundEntry& s : soundCatalog()) {
        if (s.name == name) return &s;
    }
    return nullptr;
}

std::vector<unsigned char> renderSound(const SoundEntry& entry) {
    const Signal signal = entry.synthesise();
    if (entry.vorbis)
        return encodeVorbis(signal.toPcm16(), signal.rate(), kMusicVorbisQuality, kOggSerial);
    return encodeWav(signal.toPcm16(), signal.rate());
}

}  // namespace ts::sfxgen

namespace ts::sfxgen {

std::string soundReadme() {
    std::ostringstream out;
    out << "# Sounds\n\n"
           "Synthesised by `tools/sfxgen` (do not edit by hand; run the `game_sounds` target\n"
           "after changing the synthesiser). Mono; effects are 16-bit PCM WAV peaking at "
        << kEffectPeakDbfs
        << " dBFS,\n"
           "faded in and out so they never click. The music is Ogg Vorbis (quality "
        << kMusicVorbisQuality << ") peaking at " << kMusicPeakDbfs
        << " dBFS,\n"
           "about 10 dB quieter than the effects, so an effect over it stays under "
        << kMixPeakLimitDbfs
        << " dBFS;\n"
           "it loops seamlessly (its last sample runs into its first).\n\n"
           "| file | rate | length | peak | use |\n|---|---|---|---|---|\n";
    for (const SoundEntry& s : soundCatalog()) {
        const Signal signal = s.synthesise();
        char length[32];
        std::snprintf(length, sizeof length, "%.2f s",
                      static_cast<double>(signal.size()) / signal.rate());
        out << "| " << s.fileName() << " | " << s.rate << " Hz | " << length << " | " << s.peakDbfs
            << " dBFS | " << s.use << " |\n";
    }
    return out.str();
}

}  // namespace ts::sfxgen
