// twinsight-author: makes levels from a picture and an edited copy of it.
//   twinsight-author add ORIGINAL CHANGED [--content DIR] [--data-dir DIR]
//   twinsight-author check [--content DIR]
//   twinsight-author init [DIR] [--from INSTALLED_CONTENT]
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/device/AppFolders.h"
#include "platform/resources/BackgroundLoader.h"
#include "platform/resources/Resources.h"
#include "platform/resources/SpriteData.h"
#include "tools/author/ContentCopy.h"
#include "tools/author/LevelAuthor.h"
#include "tools/levelgen/LevelChecker.h"
#include "tools/manifest/ContentManifest.h"

namespace fs = std::filesystem;

namespace {

const char* kUsage =
    "usage: twinsight-author add ORIGINAL CHANGED [--content DIR] [--data-dir DIR]\n"
    "       twinsight-author check [--content DIR]\n"
    "       twinsight-author init [DIR] [--from INSTALLED_CONTENT]\n"
    "ORIGINAL and CHANGED are PNG or JPEG files of one size that differ in exactly five\n"
    "places. DIR defaults to the user's own content folder, DATA_DIR/content; the game plays\n"
    "it with: twinsight --content DIR\n";

// The game's own rule for its data folder.
fs::path defaultDataDir() {
    const char* xdg = std::getenv("XDG_DATA_HOME");
    if (xdg != nullptr && *xdg != '\0' && fs::path(xdg).is_absolute())
        return fs::path(xdg) / "twinsight";
    const char* home = std::getenv("HOME");
    if (home != nullptr && *home != '\0') return fs::path(home) / ".local/share/twinsight";
    return fs::current_path() / "twinsight-data";
}

// The content installed with the game, else the source tree's (a build that is not installed).
fs::path installedContent(const char* argv0) {
    std::error_code ec;
    fs::path exe = fs::canonical("/proc/self/exe", ec);
    if (ec) exe = fs::absolute(argv0, ec);
    fs::path shared = exe.parent_path().parent_path() / "share" / "twinsight" / "content";
    if (fs::is_regular_file(shared / "LevelInfo", ec)) return shared;
    return TS_BUILT_IN_CONTENT_DIR;
}

struct Args {
    std::vector<std::string> positional;
    fs::path content, dataDir, from;
    bool dataDirGiven = false;
    std::string error;
};

// Held on the content folder itself for as long as a run changes it: a second run picks its
// level number only once the first is done. The system lets go when the process ends.
class FolderLock {
  public:
    explicit FolderLock(const fs::path& folder) {
        fd_ = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (fd_ < 0 || ::flock(fd_, LOCK_EX | LOCK_NB) == 0) return;
        std::fprintf(stderr,
                     "twinsight-author: another twinsight-author run is changing %s; waiting "
                     "for it to finish\n",
                     folder.c_str());
        while (::flock(fd_, LOCK_EX) != 0 && errno == EINTR) {
        }
    }
    ~FolderLock() {
        if (fd_ >= 0) ::close(fd_);
    }
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;

  private:
    int fd_ = -1;
};

Args parse(int argc, char** argv) {
    Args a;
    for (int i = 2; i < argc; ++i) {
        std::string s = argv[i];
        fs::path* target = s == "--content"    ? &a.content
                           : s == "--data-dir" ? &a.dataDir
                           : s == "--from"     ? &a.from
                                               : nullptr;
        if (target != nullptr) {
            if (i + 1 >= argc || argv[i + 1][0] == '\0') {
                a.error = s + " needs a value";
                return a;
            }
            *target = argv[++i];
        } else if (s.starts_with("--")) {
            a.error = "unknown option " + s;
            return a;
        } else {
            a.positional.push_back(s);
        }
    }
    a.dataDirGiven = !a.dataDir.empty();
    if (a.dataDir.empty()) a.dataDir = defaultDataDir();
    if (a.content.empty()) a.content = a.dataDir / "content";
    return a;
}

// A content folder that has a manifest gets it written again, so that it lists the new level's
// files and its hash (which names the game's thumbnails) changes with them.
bool updateManifest(const fs::path& content, std::string& error) {
    const fs::path file = content / manifest::kFileName;
    std::error_code ec;
    if (!fs::exists(file, ec)) return true;
    fs::path tmp = file;
    tmp += ".tmp";
    fs::remove(tmp, ec);
    {
        std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
        out << manifest::write(manifest::scan(content));
        if (!out.flush()) {
            error = "cannot write " + tmp.string();
            return false;
        }
    }
    fs::rename(tmp, file, ec);
    if (ec) error = "cannot write " + file.string() + ": " + ec.message();
    return !ec;
}

// The level button's thumbnail, made by the game's own code into the game's cache (the folder
// and the name the game gives it), so level selection shows the new level without decoding
// its picture.
void makeThumbnail(const Args& a, int n) {
    const ts::AppFolders folders =
        a.dataDirGiven ? ts::AppFolders::single(a.dataDir) : ts::AppFolders::xdg(std::getenv);
    ts::SpriteData::setThumbnailFolder(folders.thumbnailFolder());
    ts::Resources content;
    content.setContentRoot(a.content);
    if (ts::Sprite sprite = content.sprite("OriginalImg/img_original_" + std::to_string(n)))
        sprite->thumbnail();
    ts::BackgroundLoader::instance().drain();
}

int add(const Args& a) {
    if (a.positional.size() != 2) {
        std::fprintf(stderr, "%s", kUsage);
        return 2;
    }
    FolderLock lock(a.content);
    auto r = ts::author::LevelAuthor::add(a.positional[0], a.positional[1], a.content,
                                          a.content / "previews");
    if (!r.ok) {
        std::fprintf(stderr, "twinsight-author: %s\n", r.message.c_str());
        return 1;
    }
    std::string error;
    if (!updateManifest(a.content, error))
        std::fprintf(stderr, "twinsight-author: the level is added, but %s\n", error.c_str());
    makeThumbnail(a, r.levelNumber);
    std::printf("level %d added to %s\n", r.levelNumber, a.content.c_str());
    for (size_t i = 0; i < r.areas.size(); ++i)
        std::printf("  difference %zu: %s\n", i + 1, r.areas[i].describe().c_str());
    std::printf("preview: %s\n", r.preview.c_str());
    std::printf("play it: twinsight --content %s\n", a.content.c_str());
    return 0;
}

int check(const Args& a) {
    if (!a.positional.empty()) {
        std::fprintf(stderr, "%s", kUsage);
        return 2;
    }
    auto findings = ts::levelgen::LevelChecker::checkContent(a.content.string());
    for (const auto& f : findings) std::printf("%s\n", f.message.c_str());
    bool ok = false;
    auto lines = ts::levelgen::LevelChecker::readLevelLines(a.content.string(), ok);
    if (findings.empty()) std::printf("%zu levels OK in %s\n", lines.size(), a.content.c_str());
    return findings.empty() ? 0 : 1;
}

int init(const Args& a, const char* argv0) {
    if (a.positional.size() > 1) {
        std::fprintf(stderr, "%s", kUsage);
        return 2;
    }
    fs::path to = a.positional.empty() ? a.content : fs::path(a.positional[0]);
    fs::path from = a.from.empty() ? installedContent(argv0) : a.from;
    std::string error;
    if (!ts::author::ContentCopy::make(from, to, error)) {
        std::fprintf(stderr, "twinsight-author: %s\n", error.c_str());
        return 1;
    }
    std::printf("made %s from %s\nadd levels: twinsight-author add ORIGINAL CHANGED --content %s\n",
                to.c_str(), from.c_str(), to.c_str());
    return 0;
}

int run(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "%s", kUsage);
        return 2;
    }
    std::string command = argv[1];
    if (command == "--help" || command == "-h" || command == "help") {
        std::printf("%s", kUsage);
        return 0;
    }
    Args a = parse(argc, argv);
    if (!a.error.empty()) {
        std::fprintf(stderr, "twinsight-author: %s\n%s", a.error.c_str(), kUsage);
        return 2;
    }
    if (command == "add") return add(a);
    if (command == "check") return check(a);
    if (command == "init") return init(a, argv[0]);
    std::fprintf(stderr, "twinsight-author: unknown command %s\n%s", command.c_str(), kUsage);
    return 2;
}
}  // namespace

int main(int argc, char** argv) {
    return run(argc, argv);
}
