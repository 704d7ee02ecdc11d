// Every UI sprite of the game: file name, pixel size (equal to its layout size), purpose and
// how to draw it. The generator, the README and the tests all read this one table.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "tools/artgen/Canvas.h"

namespace ts::artgen {

struct SpriteEntry {
    std::string name;  // file name without ".png"
    int width;
    int height;
    std::string use;
    std::function<void(Canvas&)> draw;
};

const std::vector<SpriteEntry>& spriteCatalog();
const SpriteEntry* findSprite(const std::string& name);
std::vector<unsigned char> renderSprite(const SpriteEntry& entry);
std::string spriteReadme();
// The application icon as a square PNG of this many pixels.
std::vector<unsigned char> renderAppIcon(int size);

// The launcher icon's densities in an Android project's res/ folder: 48 dp at each.
struct AndroidIcon {
    const char* folder;
    int size;
};
inline constexpr AndroidIcon kAndroidLauncherIcons[] = {{"mipmap-mdpi", 48},
                                                        {"mipmap-hdpi", 72},
                                                        {"mipmap-xhdpi", 96},
                                                        {"mipmap-xxhdpi", 144},
                                                        {"mipmap-xxxhdpi", 192}};
inline const auto& androidLauncherIcons() {
    return kAndroidLauncherIcons;
}

}  // namespace ts::artgen
