// One of the three inverted settings (sound, music, vibration) as a toggle button shows it:
// its stored key (0 means on), the Glob flag that mirrors it, and the button's picture. The
// home screen and the settings panel share it.
#pragma once

#include <string_view>

#include "platform/scene/Image.h"

struct SettingToggle {
    std::string_view key;
    bool& flag;
    ts::Image& image;
    const ts::Sprite& onSprite;
    const ts::Sprite& offSprite;

    // The click sound, then the flag inverted, shown, and stored as 0 for on and 1 for off.
    void flip() const;
    // The flag brought in line with the stored key, and shown.
    void sync() const;
};
