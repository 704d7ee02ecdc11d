// contentmanifest FOLDER: writes FOLDER/manifest.json, the list of every content file the game
// reads instead of listing folders. Run it (target content_manifest) after changing content.
#include <cstdio>
#include <fstream>

#include "tools/manifest/ContentManifest.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: contentmanifest CONTENT_FOLDER\n");
        return 2;
    }
    try {
        std::filesystem::path folder = argv[1];
        manifest::Files files = manifest::scan(folder);
        std::filesystem::path out = folder / manifest::kFileName;
        std::filesystem::path tmp = out;
        tmp += ".tmp";
        std::ofstream(tmp, std::ios::binary) << manifest::write(files);
        std::filesystem::rename(tmp, out);
        std::printf("%s: %zu files, hash %s\n", out.c_str(), files.size(),
                    manifest::hashOf(files).c_str());
    } catch (const std::exception& e) {
        std::fprintf(stderr, "contentmanifest: %s\n", e.what());
        return 1;
    }
    return 0;
}
