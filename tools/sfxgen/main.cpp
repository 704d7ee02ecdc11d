// sfxgen: synthesises the game's sounds into a folder, one file per catalog entry.
// Usage: sfxgen OUT_DIR [NAME...]   (no names: every sound)
#include <cstdio>
#include <exception>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tools/sfxgen/SoundCatalog.h"

// Returns 0 on success, 1 when synthesis or writing fails, and 2 for a bad command line. A name
// given twice is rendered and counted twice.
int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s OUT_DIR [NAME...]\n", argv[0]);
        return 2;
    }
    try {
        const std::filesystem::path outDir = argv[1];
        std::filesystem::create_directories(outDir);
        // These point into the static table in soundCatalog(), which lives until the program ends.
        std::vector<const ts::sfxgen::SoundEntry*> chosen;
        for (int i = 2; i < argc; ++i) {
            const auto* entry = ts::sfxgen::findSound(argv[i]);
            if (!entry) {
                std::fprintf(stderr, "sfxgen: unknown sound '%s'\n", argv[i]);
                // All names are looked up before the first sound is written, so a misspelt one
                // stops the run with no sound files changed.
                return 2;
            }
            chosen.push_back(entry);
        }
        // The README describes the whole catalog, so it is written only when no names are given.
        // soundReadme() synthesises each sound to measure its length, so a full run does that work
        // twice.
        if (chosen.empty()) {
            for (const auto& entry : ts::sfxgen::soundCatalog()) chosen.push_back(&entry);
            const std::string readme = ts::sfxgen::soundReadme();
            std::ofstream out(outDir / "README.md", std::ios::binary | std::ios::trunc);
            out << readme;
            if (!out) throw std::runtime_error("cannot write README.md");
        }
        for (const auto* entry : chosen) {
            // Holds Ogg data for entries marked `vorbis`. Rendering comes before the file is
            // opened, so an exception here leaves an existing file untouched.
            const auto wav = ts::sfxgen::renderSound(*entry);
            const auto path = outDir / entry->fileName();
            std::ofstream out(path, std::ios::binary | std::ios::trunc);
            out.write(reinterpret_cast<const char*>(wav.data()),
                      static_cast<std::streamsize>(wav.size()));
            if (!out) throw std::runtime_error("cannot write " + path.string());
        }
        std::printf("sfxgen: wrote %zu sounds to %s\n", chosen.size(), outDir.c_str());
        return 0;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "sfxgen: %s\n", e.what());
        return 1;
    }
}
