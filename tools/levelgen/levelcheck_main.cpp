// levelcheck: verifies the shipped levels (pictures, hit areas, level file) of a content folder.
//   levelcheck [CONTENT_DIR]
#include <cstdio>
#include <string>

#include "tools/levelgen/LevelChecker.h"

using namespace ts::levelgen;

int main(int argc, char** argv) {
    if (argc > 2) {
        std::fprintf(stderr, "usage: levelcheck [CONTENT_DIR]\n");
        return 2;
    }
    std::string dir = argc == 2 ? argv[1] : "content";
    auto findings = LevelChecker::checkContent(dir);
    for (const Finding& f : findings) std::printf("%s\n", f.message.c_str());
    bool ok = false;
    auto lines = LevelChecker::readLevelLines(dir, ok);
    if (findings.empty()) std::printf("%zu levels OK\n", lines.size());
    return findings.empty() ? 0 : 1;
}
