// The display language. One place holds it: the stored key "Selectlang" (0 English, any other
// value the Chinese layouts). The command line may pick another for one run without storing
// it; the player's own choice is stored and ends that run's pick.
#pragma once

#include <cstdint>

class DisplayLanguage {
  public:
    static constexpr int32_t kEnglish = 0;
    static constexpr int32_t kChinese = 1;

    // The language of this run from the command line (kEnglish or kChinese); -1: the stored one.
    static inline int32_t runOverride = -1;

    // What the screens lay themselves out for: this run's pick, else the stored key.
    static int32_t value();
    static bool chinese() { return value() != kEnglish; }

    // The player picked a language: it is stored, shown from now on and kept across runs.
    static void choose(int32_t language);
    // Makes the localization service follow value(): 0 selects "English", 1 "Chinese
    // (Simplified)"; another stored value keeps the Chinese layouts and switches nothing.
    static void apply();

    static void reset() { runOverride = -1; }
};
