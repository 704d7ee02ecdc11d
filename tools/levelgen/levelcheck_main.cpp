// levelcheck: verifies the shipped levels (pictures, hit areas, level file, notes on the kinds
// of change) of a content folder, and prints one line per level: its setting, smallest hit area
// and kinds of change.
//   levelcheck [CONTENT_DIR]
#include <cstdio>
#include <string>

#include "tools/levelgen/LevelChecker.h"
#include "tools/levelgen/LevelLine.h"

using namespace ts::levelgen;

int main(int argc, char** argv) {
    if (argc > 2) {
        std::fprintf(stderr, "usage: levelcheck [CONTENT_DIR]\n");
        return 2;
    }
    std::string dir = argc == 2 ? argv[1] : "content";
    auto findings = LevelChecker::checkContent(dir);
    bool ok = false;
    auto lines = LevelChecker::readLevelLines(dir, ok);
    auto notes = LevelNotes::read(dir);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        auto areas = LevelLine::parse(lines[i]);
        const LevelNote* note = notes && i < notes->size() ? &(*notes)[i] : nullptr;
        if (note && note->line != LevelNotes::fingerprint(lines[i])) note = nullptr;
        std::printf("%s\n", LevelChecker::summary(static_cast<int>(i + 1),
                                                  areas ? *areas : std::vector<HitArea>{}, note)
                                .c_str());
    }
    for (const Finding& f : findings) std::printf("%s\n", f.message.c_str());
    if (findings.empty()) std::printf("%zu levels OK\n", lines.size());
    return findings.empty() ? 0 : 1;
}
