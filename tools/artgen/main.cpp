// artgen: draws the game's UI sprites into a folder, one PNG per catalog entry, plus README.md.
// Usage: artgen OUT_DIR [NAME...]   (no names: every sprite)
//        artgen --icons OUT_DIR       (the application icon in the hicolor theme's sizes)
//        artgen --android-icons RES_DIR   (the launcher icon as the APK's mipmaps)
#include <cstdio>
#include <exception>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tools/artgen/SpriteCatalog.h"

namespace {

// Replaces an existing file. The stream stays in its failed state, so the one check after the
// write also catches a file that could not be opened.
void writeFile(const std::filesystem::path& path, const void* data, size_t size) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(static_cast<const char*>(data), static_cast<std::streamsize>(size));
    if (!out) throw std::runtime_error("cannot write " + path.string());
}

}  // namespace

// Returns 0 on success, 2 for a bad command line and 1 when an exception ends the work. The two
// icon options are recognised as the first argument only; anything else there is taken as the
// output folder.
int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s OUT_DIR [NAME...]\n", argv[0]);
        return 2;
    }
    try {
        if (std::string(argv[1]) == "--icons") {
            if (argc != 3) {
                std::fprintf(stderr, "usage: %s --icons OUT_DIR\n", argv[0]);
                return 2;
            }
            // Each size is rendered separately; 48 goes to
            // OUT_DIR/hicolor/48x48/apps/twinsight.png.
            for (int size : {16, 24, 32, 48, 64, 128, 256, 512}) {
                std::string px = std::to_string(size);
                const std::filesystem::path dir =
                    std::filesystem::path(argv[2]) / "hicolor" / (px + "x" + px) / "apps";
                std::filesystem::create_directories(dir);
                const auto png = ts::artgen::renderAppIcon(size);
                writeFile(dir / "twinsight.png", png.data(), png.size());
            }
            std::printf("artgen: wrote the icons to %s\n", argv[2]);
            return 0;
        }
        if (std::string(argv[1]) == "--android-icons") {
            if (argc != 3) {
                std::fprintf(stderr, "usage: %s --android-icons RES_DIR\n", argv[0]);
                return 2;
            }
            for (const auto& mipmap : ts::artgen::androidLauncherIcons()) {
                const std::filesystem::path dir = std::filesystem::path(argv[2]) / mipmap.folder;
                std::filesystem::create_directories(dir);
                const auto png = ts::artgen::renderAppIcon(mipmap.size);
                writeFile(dir / "ic_launcher.png", png.data(), png.size());
            }
            std::printf("artgen: wrote the launcher icons to %s\n", argv[2]);
            return 0;
        }
        const std::filesystem::path outDir = argv[1];
        std::filesystem::create_directories(outDir);
        // Points at catalog entries without owning them, so the catalog must outlive this list.
        std::vector<const ts::artgen::SpriteEntry*> chosen;
        // Names are all looked up before the first sprite is rendered, so a misspelt one stops the
        // run with no PNG written. A name given twice is drawn and counted twice.
        for (int i = 2; i < argc; ++i) {
            const auto* entry = ts::artgen::findSprite(argv[i]);
            if (!entry) {
                std::fprintf(stderr, "artgen: unknown sprite '%s'\n", argv[i]);
                return 2;
            }
            chosen.push_back(entry);
        }
        // An unknown name has already returned, so an empty list means that no names were given.
        // The README is written on such a full run only; a partial run leaves it as it is.
        if (chosen.empty()) {
            for (const auto& entry : ts::artgen::spriteCatalog()) chosen.push_back(&entry);
            const std::string readme = ts::artgen::spriteReadme();
            writeFile(outDir / "README.md", readme.data(), readme.size());
        }
        for (const auto* entry : chosen) {
            const auto png = ts::artgen::renderSprite(*entry);
            writeFile(outDir / (entry->name + ".png"), png.data(), png.size());
        }
        std::printf("artgen: wrote %zu sprites to %s\n", chosen.size(), outDir.c_str());
        return 0;
    } catch (const std::exception& e) {
        // Files written before the failure stay in the folder.
        std::fprintf(stderr, "artgen: %s\n", e.what());
        return 1;
    }
}
