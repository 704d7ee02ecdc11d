// The game as a desktop user gets it: installed into a prefix, or unpacked from its Debian
// package, then started from "/" with no --content; it finds its content and shows home.
#include <SDL.h>
#include <SDL_image.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <thread>

// Installs or unpacks the game and runs the result as a child process, judging it by exit code,
// printed text and files left behind. Each program goes through runIn, which hands this process's
// environment on to the child. startFromRoot writes a short script and plays it, and expectHome
// compares the home screen it leaves with one drawn by the build tree's own program. All files lie
// under one folder named after the process id, shared by the tests and removed after the last.
extern char** environ;

namespace {

namespace fs = std::filesystem;
using Json = nlohmann::json;

// The code stays -1 when the program could not be started, was ended by a signal or ran out of
// time, so a check for 0 covers these too.
struct Finished {
    int code = -1;
    std::string output;
};

// Runs a program with these arguments in `dir`, its output into `log`; bounded in time.
Finished runIn(const std::vector<std::string>& args, const fs::path& dir, const fs::path& log) {
    // argv needs writable strings, hence the copy. Its pointers lead into `all`, which must stay
    // unchanged until the spawn, and the list must end with a null pointer.
    std::vector<std::string> all = args;
    std::vector<char*> argv;
    for (auto& a : all) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The child carries these actions out in the order they are added. Standard error is copied
    // from standard output only after that points to the log, so both land in one file. The folder
    // changes last, so a relative log path would still count from the caller's folder.
    posix_spawn_file_actions_addopen(&actions, 1, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    posix_spawn_file_actions_addchdir_np(&actions, dir.c_str());
    pid_t pid = 0;
    Finished r;
    // A name without a slash, such as "dpkg-deb", is looked up in PATH. Failure comes back as the
    // return value, not through errno.
    int rc = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0) return r;
    int status = 0;
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(300);
    // With WNOHANG the call gives 0 while the child still runs, so the loop can watch the deadline
    // between short sleeps.
    while (waitpid(pid, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > deadline) {
            // The second waitpid blocks until the killed child is collected, so no zombie is left.
            // Its status then tells of a signal, which makes the code -1.
            kill(pid, SIGKILL);
            waitpid(pid, &status, 0);
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    std::ifstream in(log);
    std::stringstream s;
    s << in.rdbuf();
    r.output = s.str();
    return r;
}

// Pixels are four bytes each, row after row without gaps. A file that could not be read gives
// width 0 and no pixels.
struct Image {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;
};

Image readPng(const fs::path& file) {
    Image img;
    SDL_Surface* raw = IMG_Load(file.c_str());
    if (raw == nullptr) return img;
    // One common pixel format makes pictures comparable byte by byte, however their files store
    // the colours.
    SDL_Surface* s = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_ABGR8888, 0);
    SDL_FreeSurface(raw);
    img.width = s->w;
    img.height = s->h;
    for (int y = 0; y < s->h; ++y) {
        // A surface row may be longer in memory than its pixels, so rows are found by pitch but
        // only w * 4 bytes are copied: 2160 for a width of 540. Padding would otherwise spoil the
        // comparison.
        const auto* row = static_cast<const uint8_t*>(s->pixels) + y * s->pitch;
        img.rgba.insert(img.rgba.end(), row, row + s->w * 4);
    }
    SDL_FreeSurface(s);
    return img;
}

class InstallTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        root_ = fs::temp_directory_path() / ("twinsight-install-" + std::to_string(getpid()));
        // A folder left by an earlier process with the same id would mix old files into the
        // results.
        fs::remove_all(root_);
        fs::create_directories(root_);
    }
    static void TearDownTestSuite() { fs::remove_all(root_); }

    // The game from `exe`, started in "/", headless: a dump and a screenshot on the home
    // screen, then quit.
    Finished startFromRoot(const fs::path& exe, const std::string& tag) {
        // Each tag has its own script, data folder and results, so no run starts from what another
        // one saved.
        fs::path dir = root_ / tag;
        fs::create_directories(dir);
        std::ofstream(dir / "script.txt")
            << "6 dump " << (dir / "home.json").string() << "\n"
            << "6 screenshot " << (dir / "home.png").string() << "\n6.1 quit\n";
        return runIn(
            {exe.string(), "--headless", "--fast", "--fixed-dt", "0.0166667", "--offline",
             "--data-dir", (dir / "data").string(), "--script", (dir / "script.txt").string()},
            "/", dir / "output.txt");
    }
    // The same run from the build tree, to compare with.
    const Image& buildTreeHome() {
        // The build tree's game runs once, when first asked for, and later calls reuse its
        // picture.
        static Image home = [this] {
            Finished r = startFromRoot(TWINSIGHT_EXE, "build-tree");
            EXPECT_EQ(r.code, 0) << r.output;
            return readPng(root_ / "build-tree" / "home.png");
        }();
        return home;
    }
    // A failed ASSERT here leaves only this function, not the test that called it, so anything
    // placed after the call would still run.
    void expectHome(const fs::path& exe, const std::string& tag, const fs::path& content) {
        Finished r = startFromRoot(exe, tag);
        ASSERT_EQ(r.code, 0) << r.output;
        EXPECT_NE(r.output.find("player: content " + content.string()), std::string::npos)
            << r.output;
        std::ifstream in(root_ / tag / "home.json");
        Json dump = Json::parse(in, nullptr, false);
        EXPECT_EQ(dump["scene"]["name"], "Home") << r.output;
        Image shot = readPng(root_ / tag / "home.png");
        // An unreadable screenshot has width 0 and stops here, so two empty pictures can't pass as
        // equal.
        ASSERT_EQ(shot.width, 540);
        EXPECT_TRUE(shot.rgba == buildTreeHome().rgba) << "the installed game draws another home";
    }

    // It is static because GoogleTest makes a new fixture object for each test.
    static inline fs::path root_;
};

TEST_F(InstallTest, InstalledTreeHasEverythingAndStartsFromAnyFolder) {
    fs::path prefix = root_ / "prefix";
    Finished install =
        runIn({CMAKE_COMMAND, "--install", TS_BUILD_DIR, "--prefix", prefix.string()}, "/",
              root_ / "install.txt");
    ASSERT_EQ(install.code, 0) << install.output;
    for (const char* f :
         {"bin/twinsight", "share/twinsight/content/scenes/1_home.json",
          "share/twinsight/content/LevelInfo", "share/twinsight/content/resources/ui/app_icon.png",
          "share/applications/com.twinsight.game.desktop",
          "share/metainfo/com.twinsight.game.metainfo.xml"})
        EXPECT_TRUE(fs::is_regular_file(prefix / f)) << f;
    for (int size : {16, 32, 48, 64, 128, 256}) {
        std::string px = std::to_string(size);
        Image icon =
            readPng(prefix / "share/icons/hicolor" / (px + "x" + px) / "apps/twinsight.png");
        EXPECT_EQ(icon.width, size);
        EXPECT_EQ(icon.height, size);
    }
    // The desktop's own checkers accept the entry and the metadata.
    if (fs::exists("/usr/bin/desktop-file-validate")) {
        Finished v = runIn({"desktop-file-validate",
                            (prefix / "share/applications/com.twinsight.game.desktop").string()},
                           "/", root_ / "validate.txt");
        EXPECT_EQ(v.code, 0) << v.output;
        // The validator can print warnings and still exit with 0, so its output must be empty as
        // well.
        EXPECT_EQ(v.output, "");
    }
    if (fs::exists("/usr/bin/appstreamcli")) {
        Finished v = runIn({"appstreamcli", "validate", "--no-net",
                            (prefix / "share/metainfo/com.twinsight.game.metainfo.xml").string()},
                           "/", root_ / "appstream.txt");
        EXPECT_EQ(v.code, 0) << v.output;
    }
    std::ifstream desktop(prefix / "share/applications/com.twinsight.game.desktop");
    std::stringstream d;
    d << desktop.rdbuf();
    // The newlines on both sides make the whole line count: "Exec=twinsight --fast" would not
    // match.
    EXPECT_NE(d.str().find("\nExec=twinsight\n"), std::string::npos);
    EXPECT_NE(d.str().find("\nIcon=twinsight\n"), std::string::npos);
    // The window's class is the entry's name, so that a dock matches the window to its icon.
    EXPECT_NE(d.str().find("\nStartupWMClass=com.twinsight.game\n"), std::string::npos);
    std::ifstream metainfo(prefix / "share/metainfo/com.twinsight.game.metainfo.xml");
    std::stringstream m;
    m << metainfo.rdbuf();
    for (const char* part : {"<screenshot type=\"default\">", "<url type=\"homepage\">",
                             "<developer_name>", "<developer id="})
        EXPECT_NE(m.str().find(part), std::string::npos) << part;

    Finished version =
        runIn({(prefix / "bin/twinsight").string(), "--version"}, "/", root_ / "v.txt");
    EXPECT_EQ(version.output, std::string("twinsight ") + TS_VERSION + "\n");
    // The path is resolved first because the temporary folder may be reached through a symbolic
    // link, and the text must equal the path the game prints.
    expectHome(prefix / "bin/twinsight", "installed",
               fs::weakly_canonical(prefix / "share/twinsight/content"));
}

// The level maker is installed beside the game and makes a user's content folder from the
// installed content, whatever the working folder.
TEST_F(InstallTest, InstalledLevelMakerCopiesTheInstalledContent) {
    // This is the same prefix as in the test above, but installed again, so either test can run
    // alone or first.
    fs::path prefix = root_ / "prefix";
    Finished install =
        runIn({CMAKE_COMMAND, "--install", TS_BUILD_DIR, "--prefix", prefix.string()}, "/",
              root_ / "install.txt");
    ASSERT_EQ(install.code, 0) << install.output;
    ASSERT_TRUE(fs::is_regular_file(prefix / "bin/twinsight-author"));
    fs::path mine = root_ / "mine";
    // No --from is given, so the tool has to find the installed content by itself.
    Finished init = runIn({(prefix / "bin/twinsight-author").string(), "init", mine.string()}, "/",
                          root_ / "init.txt");
    ASSERT_EQ(init.code, 0) << init.output;
    fs::path installed = fs::weakly_canonical(prefix / "share/twinsight/content");
    EXPECT_NE(init.output.find("from " + installed.string()), std::string::npos) << init.output;
    for (const char* f : {"LevelInfo", "scenes/1_home.json"}) {
        std::ifstream a(installed / f), b(mine / f);
        std::stringstream sa, sb;
        sa << a.rdbuf();
        sb << b.rdbuf();
        // A file that is missing on both sides would read as two equal empty texts, so emptiness
        // is checked first.
        EXPECT_FALSE(sa.str().empty()) << f;
        EXPECT_EQ(sa.str(), sb.str()) << f;
    }
}

// The Debian package: its dependencies come from the shared libraries plus the fonts and curl
// (opened at run time), and the unpacked tree runs as the installed one does.
TEST_F(InstallTest, DebianPackageDependsOnItsLibrariesAndFontsAndRuns) {
    if (!fs::exists("/usr/bin/dpkg-deb")) GTEST_SKIP() << "no dpkg-deb";
    fs::path out = root_ / "package";
    Finished pack =
        runIn({CPACK_COMMAND, "-G", "DEB", "--config",
               (fs::path(TS_BUILD_DIR) / "CPackConfig.cmake").string(), "-B", out.string()},
              root_, root_ / "cpack.txt");
    ASSERT_EQ(pack.code, 0) << pack.output;
    fs::path deb;
    // The package is found by its extension, so the test needn't know its full file name.
    for (const auto& e : fs::directory_iterator(out))
        if (e.path().extension() == ".deb") deb = e.path();
    ASSERT_FALSE(deb.empty()) << pack.output;

    Finished depends =
        runIn({"dpkg-deb", "-f", deb.string(), "Depends"}, "/", root_ / "depends.txt");
    ASSERT_EQ(depends.code, 0) << depends.output;
    // These are plain text searches, so a version bound after a name, as in "libsqlite3-0 (>= 3)",
    // does no harm.
    for (const char* p :
         {"libsdl2-2.0-0", "libsdl2-image-2.0-0", "libsdl2-mixer-2.0-0", "libsdl2-ttf-2.0-0",
          "libsqlite3-0", "libcurl4", "fonts-dejavu-core", "fonts-droid-fallback"})
        EXPECT_NE(depends.output.find(p), std::string::npos) << p << " in " << depends.output;
    Finished name =
        runIn({"dpkg-deb", "-f", deb.string(), "Package", "Version"}, "/", root_ / "n.txt");
    EXPECT_NE(name.output.find("twinsight"), std::string::npos);
    EXPECT_NE(name.output.find(TS_VERSION), std::string::npos);

    // Option -x only unpacks the files. Nothing is installed on the system, so no root rights are
    // needed and the dependencies aren't enforced.
    fs::path unpacked = root_ / "unpacked";
    ASSERT_EQ(runIn({"dpkg-deb", "-x", deb.string(), unpacked.string()}, "/", root_ / "x.txt").code,
              0);
    EXPECT_TRUE(fs::exists(unpacked / "usr/share/applications/com.twinsight.game.desktop"));
    EXPECT_TRUE(fs::exists(unpacked / "usr/share/icons/hicolor/48x48/apps/twinsight.png"));
    // The content must be the one beside the unpacked program, not that of a copy installed under
    // the real /usr.
    expectHome(unpacked / "usr/bin/twinsight", "unpacked",
               fs::weakly_canonical(unpacked / "usr/share/twinsight/content"));
}

}  // namespace
