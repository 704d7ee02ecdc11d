// Process-wide values of the game: the level count and the on/off flags that mirror the
// inverted sound, music and vibration keys.
#pragma once

#include <cstdint>

struct Glob {
    static inline bool isVibrate = true;
    static inline bool isSound = true;
    static inline bool isMusic = true;
    static inline int32_t TotalLevel = 0;

    static void reset() {
        isVibrate = isSound = isMusic = true;
        TotalLevel = 0;
    }
};
