// The player under the phone's profile on this machine: no HOME, no XDG folders, no display;
// content read by path only, progress in SDL's pref path, and the lifecycle a phone sends.
#include <SDL.h>
#include <SDL_image.h>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstring>
#include <regex>

#include "platform/testing/Harness.h"
#include "tests/e2e/PlayerRun.h"

namespace {

namespace fs = std::filesystem;
using e2e::kOriginalY;
using e2e::kRealContent;
using e2e::readJson;
using e2e::readStore;
using Json = nlohmann::json;

// The environment of a phone-like run: this process's, without home, XDG or display.
std::vector<std::string> phoneEnv(const std::vector<std::string>& extra = {}) {
    // Starts from a copy of this process's environment so that what the sanitizers and the loader
    // need is still there; `extra` goes in last, after the filter, so a caller can put back a
    // variable that was just taken out, as the language test does with LANG.
    std::vector<std::string> env;
    for (char** e = environ; *e != nullptr; ++e) {
        std::string v = *e;
        // The locale variables go too, or the machine's own language would decide the first run's.
        // Each prefix but XDG_ and LC_ ends in "=", so LANG= does not cover LANGUAGE=, which needs
        // an entry of its own.
        if (v.starts_with("HOME=") || v.starts_with("XDG_") || v.starts_with("DISPLAY=") ||
            v.starts_with("WAYLAND_DISPLAY=") || v.starts_with("LANG=") || v.starts_with("LC_") ||
            v.starts_with("LANGUAGE="))
            continue;
        env.push_back(v);
    }
    env.insert(env.end(), extra.begin(), extra.end());
    return env;
}

// Being installed is not enough: a container may forbid tracing, so strace is tried on /bin/true
// and has to exit with 0 before a test relies on it.
bool haveStrace() {
    // Under an emulator the trace would hold the emulator's own file calls.
    return !ts::testing::underEmulator() && fs::exists("/usr/bin/strace") &&
           std::system("/usr/bin/strace -qq -o /dev/null /bin/true >/dev/null 2>&1") == 0;
}

// Owns one child process. `pid_` is non-zero while there is a child to reap; wait() and kill()
// both set it back to 0, so the destructor does not signal a pid the system may have given to
// another process.
class Process {
  public:
    // Starts `argv` in folder `cwd` with `env`, its output into `out`.
    Process(std::vector<std::string> argv, const std::vector<std::string>& env, const fs::path& cwd,
            const fs::path& out)
        : out_(out) {
        argv = ts::testing::withEmulator(std::move(argv));
        // posix_spawn takes null-terminated arrays of char*. The pointers lead into the strings of
        // `argv` and `envCopy`, so neither vector may change between here and the spawn.
        std::vector<char*> a;
        for (auto& s : argv) a.push_back(s.data());
        a.push_back(nullptr);
        std::vector<std::string> envCopy = env;
        std::vector<char*> e;
        for (auto& s : envCopy) e.push_back(s.data());
        e.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        // File actions run in the child, in the order they are added: the folder changes there and
        // the test's own working folder stays as it is.
        posix_spawn_file_actions_addchdir_np(&actions, cwd.c_str());
        posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                         0644);
        // Stderr becomes a duplicate of stdout rather than a second open of the file, so both
        // share one write position and neither overwrites the other's lines.
        posix_spawn_file_actions_adddup2(&actions, 1, 2);
        // posix_spawn does not search PATH, so the first argument must be a path to the program.
        // It returns an error number instead of setting errno.
        if (posix_spawn(&pid_, a[0], &actions, nullptr, a.data(), e.data()) != 0) pid_ = 0;
        posix_spawn_file_actions_destroy(&actions);
    }
    // A failed ASSERT leaves the test early, and this keeps the player from outliving it. The
    // check matters: a signal sent to pid 0 goes to the whole process group, the test itself
    // included.
    ~Process() {
        if (pid_ != 0) kill();
    }
    std::string output() const {
        // Reads the file afresh on each call, so it serves while the child is still writing as
        // well as after it has ended.
        std::ifstream in(out_);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    // Waits until the output holds `text`; false at the limit.
    bool waitFor(const std::string& text, std::chrono::seconds limit = std::chrono::seconds(90)) {
        // The limit is stretched under an emulator, where the same run takes longer.
        auto end = std::chrono::steady_clock::now() + limit * ts::testing::emulatorSlowdown();
        while (std::chrono::steady_clock::now() < end) {
            if (output().find(text) != std::string::npos) return true;
            // A short pause, because a caller may want to act on the line before the player gets
            // much further, as the background test does when it kills the run.
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return false;
    }
    // Returns the exit status, or -1 when the child was ended by a signal or had to be killed at
    // the limit, so a check for 0 catches both.
    int wait(std::chrono::seconds limit = std::chrono::seconds(120)) {
        int status = 0;
        auto end = std::chrono::steady_clock::now() + limit * ts::testing::emulatorSlowdown();
        // waitpid has no time limit of its own; WNOHANG makes it return 0 while the child still
        // runs, and the loop supplies the limit.
        while (waitpid(pid_, &status, WNOHANG) == 0) {
            if (std::chrono::steady_clock::now() > end) {
                kill();
                return -1;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        // The child is reaped now and its pid may be reused, so the destructor must not signal it.
        pid_ = 0;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    void kill() {
        ::kill(pid_, SIGKILL);
        // SIGKILL alone would leave a zombie. Waiting also means that the child's files are no
        // longer being written when this returns.
        waitpid(pid_, nullptr, 0);
        pid_ = 0;
    }

  private:
    fs::path out_;
    pid_t pid_ = 0;
};

class PhoneProfileE2e : public ::testing::Test {
  protected:
    fs::path file(const std::string& name) const { return dir_.path() / name; }
    fs::path storage() const { return dir_.path() / "storage"; }
    // SDL's pref path for the game below the stand-in storage.
    fs::path prefPath() const { return storage() / "twinsight/twinsight"; }
    std::string dump(double t, const std::string& name) const {
        return std::to_string(t) + " dump " + file(name).string() + "\n";
    }
    fs::path writeScript(const std::string& name, const std::string& text) const {
        std::ofstream(file(name)) << text;
        return file(name);
    }
    std::vector<std::string> args(const fs::path& script, bool withStorage = true) const {
        std::vector<std::string> a{TWINSIGHT_EXE,         "--profile", "android",
                                   "--headless",          "--fast",    "--fixed-dt",
                                   "0.0166667",           "--offline", "--content",
                                   kRealContent.string(), "--script",  script.string()};
        // Without this option the android profile has no folder for progress, which is the case
        // one test asks for.
        if (withStorage) a.insert(a.end(), {"--app-storage", storage().string()});
        return a;
    }
    // From the splash into level 1 and its five differences found, one after the other.
    std::string winLevelOne() const {
        std::string s =
            "6 click HomeManagerScript.PlayBtnClick\n"
            "8 click LevelSelectionManager.StartBtnClick\n";
        // The taps begin well after the level is started and come 0.6 s apart: 17, 17.6, 18.2,
        // 18.8 and 19.4 for five areas. Scripts that append to this text use 22 and later, when
        // the last find is in.
        double t = 17;
        for (const auto& a : e2e::levelAreas(kRealContent, 1)) {
            // An area's position is relative to its picture. The upper picture is centred on the
            // canvas in x, so just y needs the picture's own offset added.
            s += std::to_string(t) + " tap " + std::to_string(a.x) + " " +
                 std::to_string(kOriginalY + a.y) + "\n";
            t += 0.6;
        }
        return s;
    }
    fs::path cwd() const {
        // Made on demand, so the checks that it is empty do not throw on a missing folder. It
        // starts empty, and whatever turns up in it was put there by a run.
        fs::create_directories(dir_.path() / "cwd");
        return dir_.path() / "cwd";
    }
    ts::TempDir dir_;
};

// Every file path the traced run touched, with whether it was opened as a folder.
struct Touch {
    std::string call;
    std::string path;
    bool folder;
};
std::vector<Touch> touches(const fs::path& trace) {
    std::vector<Touch> out;
    std::ifstream in(trace);
    std::string line;
    // Matches trace lines that start with a pid, as strace -f writes them, and carry a quoted path
    // as first argument or right after a folder descriptor. For example, 812 openat(AT_FDCWD,
    // "/a/b", O_RDONLY|O_DIRECTORY) = 3 gives the call openat, the path /a/b and, from the rest of
    // the line, folder = true.
    static const std::regex call(R"(^\d+\s+([a-z0-9_]+)\((?:AT_FDCWD, |\d+, )?"([^"]*)\"(.*))");
    std::smatch m;
    while (std::getline(in, line))
        if (std::regex_search(line, m, call) && m[1] != "execve")
            out.push_back({m[1], m[2], m[3].str().find("O_DIRECTORY") != std::string::npos});
    return out;
}

// True for the folder itself and for what lies under it. The slash is added before comparing so
// that /a/content2 does not count as below /a/content; a trailing slash on `folder` is dropped
// first, or the test would look for two.
bool below(const std::string& path, const fs::path& folder) {
    std::string f = folder.lexically_normal().string();
    if (!f.empty() && f.back() == '/') f.pop_back();
    return path == f || path.starts_with(f + "/");
}

TEST_F(PhoneProfileE2e, WinsLevelOneKeepsItAcrossARestartAndTouchesOnlyContentAndPrefPath) {
    const bool traced = haveStrace();
    auto script = writeScript("win.txt", winLevelOne() + dump(23, "won.json") + "23.1 quit\n");
    std::vector<std::string> argv = args(script);
    // strace goes in front of the player's own command and passes the player's exit status on, so
    // the check for 0 below still speaks of the player. -f follows its threads and puts the pid at
    // the start of each line, which touches() expects.
    if (traced)
        argv.insert(argv.begin(), {"/usr/bin/strace", "-f", "-qq", "-e", "trace=%file,getdents64",
                                   "-o", file("trace.txt").string()});
    std::vector<std::string> env = phoneEnv();
    if (traced) {
        // The leak checker cannot run under a tracer; the second, untraced run keeps it.
        const char* asan = std::getenv("ASAN_OPTIONS");
        // The old entry is removed before the new one is added, since two entries of one name
        // would leave it open which is read. The caller's options are kept in front:
        // detect_leaks=1 becomes detect_leaks=1:detect_leaks=0, and the later setting wins.
        std::erase_if(env, [](const std::string& v) { return v.starts_with("ASAN_OPTIONS="); });
        env.push_back(std::string("ASAN_OPTIONS=") + (asan != nullptr ? asan : "") +
                      ":detect_leaks=0");
    }
    Process run(argv, env, cwd(), file("out1.txt"));
    ASSERT_EQ(run.wait(), 0) << run.output();
    std::string out = run.output();
    EXPECT_NE(out.find("player: profile android"), std::string::npos) << out;
    EXPECT_NE(out.find("font: fonts/DejaVuSans.ttf, fonts/DroidSansFallback.ttf"),
              std::string::npos)
        << out;
    // The log went through SDL's log, which marks each line with its priority.
    EXPECT_NE(out.find("INFO: "), std::string::npos) << out;
    Json won = readJson(file("won.json"));
    EXPECT_TRUE(e2e::isActive(won, "Canvas/WinCan")) << out;
    // The default of -1 tells a missing key from a stored 0.
    EXPECT_EQ(won["store"].value("StarCount", -1), 5) << won["store"].dump();
    EXPECT_TRUE(fs::exists(prefPath() / "prefs.sqlite3"));
    EXPECT_TRUE(fs::exists(prefPath() / "twinsight.log"));
    EXPECT_TRUE(fs::is_empty(cwd())) << "nothing in the working folder";

    // A second start finds the progress where it left it.
    auto again = writeScript("again.txt", dump(6, "again.json") + "6.1 quit\n");
    // Same storage folder, new process: the 5 can come from nowhere but what the first run wrote
    // to disk.
    Process second(args(again), phoneEnv(), cwd(), file("out2.txt"));
    ASSERT_EQ(second.wait(), 0) << second.output();
    Json after = readJson(file("again.json"));
    EXPECT_EQ(after["store"].value("StarCount", -1), 5) << after["store"].dump();

    // The skip comes this late on purpose: the checks above need no trace, and a failure among
    // them still counts.
    if (!traced) GTEST_SKIP() << "strace cannot run here; the file check was left out";
    // The files a phone lets an app touch are its packaged content and its private folder; a
    // desktop's runtime (libraries, /proc, /sys, /dev, time zone and locale data) is the
    // machine's, not the game's.
    const std::vector<std::string> runtime = {"/lib/",
                                              "/lib64/",
                                              "/usr/lib/",
                                              "/etc/ld.so.",
                                              "/proc/",
                                              "/sys/",
                                              "/dev/",
                                              "/etc/localtime",
                                              "/usr/share/zoneinfo/",
                                              "/usr/share/locale/",
                                              "/etc/gnutls/",
                                              "/run/udev/",
                                              "/usr/bin/",
                                              "/bin/"};
    std::string exeDir = fs::path(TWINSIGHT_EXE).parent_path().string();
    std::vector<std::string> stray;
    std::vector<std::string> listed;
    auto touchesList = touches(file("trace.txt"));
    // Guards the two empty-list checks at the end: a trace that could not be parsed would
    // otherwise pass them with nothing looked at.
    ASSERT_GT(touchesList.size(), 10u);
    for (const Touch& t : touchesList) {
        if (t.path.empty()) continue;
        // A relative path is resolved against the folder the player was started in, not the
        // test's, then normalised so that ".." cannot hide where it leads.
        fs::path p = fs::path(t.path).is_absolute() ? fs::path(t.path) : cwd() / t.path;
        std::string n = p.lexically_normal().string();
        if (below(n, kRealContent)) {
            // Files in the content may be opened by name, but opening one of its folders is
            // recorded, because packaged content on a phone is to be read by path and not by
            // listing.
            if (t.folder || t.call == "getdents64") listed.push_back(t.call + " " + n);
            continue;
        }
        // The second test lets through the parents of the pref path, which are touched when the
        // folders down to it are made.
        if (below(n, prefPath()) || below(prefPath().string(), n)) continue;  // and its parents
        // The program's own folder holds the executable and is part of the installation, not a
        // file of the game's.
        if (n.starts_with(exeDir)) continue;
        // The automation's own files, named on the command line.
        if (n == script.string() || n.starts_with(file("won.json").string())) continue;
        // Adding a slash lets the folder itself match too: /usr/lib counts through the entry
        // /usr/lib/.
        bool system = false;
        for (const auto& r : runtime) system = system || n.starts_with(r) || n + "/" == r;
        if (!system) stray.push_back(t.call + " " + n);
    }
    EXPECT_TRUE(listed.empty()) << "content folders opened: " << ::testing::PrintToString(listed);
    EXPECT_TRUE(stray.empty()) << "outside content and pref path: "
                               << ::testing::PrintToString(stray);
}

TEST_F(PhoneProfileE2e, WithoutAFolderForProgressItSaysSoOnScreenAndInTheLog) {
    auto script = writeScript("s.txt", "6 screenshot " + file("home.png").string() + "\n" +
                                           dump(6, "home.json") + "6.1 quit\n");
    Process run(args(script, false), phoneEnv(), cwd(), file("out.txt"));
    ASSERT_EQ(run.wait(), 0) << run.output();
    EXPECT_NE(run.output().find("no folder for its progress"), std::string::npos) << run.output();
    // The missing folder is reported but does not stop the start: the home scene is reached all
    // the same.
    EXPECT_EQ(readJson(file("home.json"))["scene"]["index"], 1);
    EXPECT_TRUE(fs::is_empty(cwd())) << "never the working folder";
    // A red band across the top holds the message.
    SDL_Surface* raw = IMG_Load(file("home.png").c_str());
    ASSERT_NE(raw, nullptr);
    // Converted to a known format first, as the PNG loader may return another one. In ABGR8888 on
    // a little-endian machine the bytes of a pixel lie in memory as red, green, blue, alpha.
    SDL_Surface* s = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_ABGR8888, 0);
    SDL_FreeSurface(raw);
    // The pixel at x 8, y 12: near the left edge, inside the band and clear of its letters.
    const auto* p = static_cast<const uint8_t*>(s->pixels) + 12 * s->pitch + 8 * 4;
    EXPECT_GT(p[0], 110);
    EXPECT_LT(p[1], 60);
    EXPECT_LT(p[2], 60);
    int bright = 0;  // the letters
    for (int y = 10; y < 60; ++y)
        for (int x = 0; x < s->w; ++x) {
            // All three channels have to be high, so the red of the band, whose green and blue are
            // low, is not counted as a letter.
            const auto* q = static_cast<const uint8_t*>(s->pixels) + y * s->pitch + x * 4;
            bright += q[0] > 230 && q[1] > 230 && q[2] > 230;
        }
    EXPECT_GT(bright, 200);
    SDL_FreeSurface(s);
}

// A phone's cutout and gesture bar: with --insets the canvas shrinks into what they leave, so
// the header moves down below the top inset and the bottom bar stays above the lower one; the
// strips are the letterbox's, and taps (given in layout units) still find the differences.
TEST_F(PhoneProfileE2e, InsetsKeepTheHeaderAndTheBarsClearOfTheCutoutAndTheGestureBar) {
    auto shotAt6 = [&](const std::string& name) {
        return "6 screenshot " + file(name + ".png").string() + "\n";
    };
    auto plain = writeScript("plain.txt", shotAt6("plain") + "6.1 quit\n");
    Process before(args(plain), phoneEnv(), cwd(), file("out1.txt"));
    ASSERT_EQ(before.wait(), 0) << before.output();
    auto inset = writeScript(
        "inset.txt", shotAt6("inset") + winLevelOne() + dump(23, "won.json") + "23.1 quit\n");
    std::vector<std::string> a = args(inset);
    // The first two numbers are the top and the bottom inset. On the 960 rows of the screenshot
    // they leave rows 120 to 899 to the game, which are the bounds used below.
    a.insert(a.end(), {"--insets", "120,60,0,0"});
    Process after(a, phoneEnv(), cwd(), file("out2.txt"));
    ASSERT_EQ(after.wait(), 0) << after.output();
    EXPECT_NE(after.output().find("keeps clear of insets 120,60,0,0"), std::string::npos)
        << after.output();
    Json won = readJson(file("won.json"));
    EXPECT_EQ(won["store"].value("StarCount", -1), 5) << after.output();

    // Pixels in rows [fromRow, toRow) that are not the colour of the top-left corner.
    auto differing = [](const fs::path& png, int fromRow, int toRow) {
        SDL_Surface* raw = IMG_Load(png.c_str());
        if (raw == nullptr) return -1;
        SDL_Surface* s = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_ABGR8888, 0);
        SDL_FreeSurface(raw);
        const auto* corner = static_cast<const uint8_t*>(s->pixels);
        int n = 0;
        // Three bytes are compared, so alpha plays no part. With insets the corner lies in the top
        // strip, so the check of the bottom strip also shows that both have the same colour.
        for (int y = fromRow; y < toRow; ++y)
            for (int x = 0; x < s->w; ++x)
                n += std::memcmp(static_cast<const uint8_t*>(s->pixels) + y * s->pitch + x * 4,
                                 corner, 3) != 0;
        SDL_FreeSurface(s);
        return n;
    };
    EXPECT_EQ(differing(file("inset.png"), 0, 120), 0) << "the top inset holds no part of the game";
    EXPECT_EQ(differing(file("inset.png"), 900, 960), 0) << "nor does the bottom one";
    EXPECT_GT(differing(file("inset.png"), 120, 260), 10000) << "the header is below the inset";
    EXPECT_GT(differing(file("plain.png"), 0, 120), 10000) << "without insets it is at the top";
}

// What was written before the app heard it was going away survives the system killing it
// right after.
TEST_F(PhoneProfileE2e, ProgressSavedOnTheWayToTheBackgroundSurvivesAKill) {
    // The event comes after the last find at 19.4, and the quit is 18 game seconds later. That gap
    // is the time waitFor() has to see the line and kill the player while it still runs.
    auto script = writeScript("bg.txt", winLevelOne() +
                                            "22 event WILL_ENTER_BACKGROUND\n"
                                            "40 quit\n");
    Process run(args(script), phoneEnv(), cwd(), file("out.txt"));
    ASSERT_TRUE(run.waitFor("lifecycle: in the background, progress saved")) << run.output();
    // SIGKILL cannot be caught, so no exit code of the player gets to save anything more.
    run.kill();
    // Read straight from the database file; starting the player again could change what is in it.
    auto store = readStore(prefPath() / "prefs.sqlite3");
    EXPECT_EQ(store["StarCount"], 5);
    EXPECT_EQ(run.output().find("player: quit"), std::string::npos) << "killed, not quit";
}

TEST_F(PhoneProfileE2e, LostTexturesAndLowMemoryLeaveTheScreenAsItWas) {
    auto shot = [&](double t, const std::string& name) {
        return std::to_string(t) + " screenshot " + file(name).string() + "\n";
    };
    // One picture of the level list is the reference, and another is taken shortly after each
    // event. The 0.1 s between a reset at 8.1 and its picture at 8.2 is six frames at the fixed
    // step, in which the textures must be made again.
    auto script = writeScript(
        "reset.txt", "6 click HomeManagerScript.PlayBtnClick\n" + shot(8, "levels.png") +
                         "8.1 event RENDER_TARGETS_RESET\n" + shot(8.2, "levels-reset.png") +
                         "8.3 event RENDER_DEVICE_RESET\n" + shot(8.4, "levels-device.png") +
                         "8.5 event LOW_MEMORY\n" + shot(8.6, "levels-low.png") +
                         "9 event WILL_ENTER_BACKGROUND\n9 event DID_ENTER_FOREGROUND\n" +
                         shot(9.5, "levels-back.png") + dump(9.5, "back.json") + "9.6 quit\n");
    Process run(args(script), phoneEnv(), cwd(), file("out.txt"));
    ASSERT_EQ(run.wait(), 0) << run.output();
    std::string out = run.output();
    EXPECT_NE(out.find("lifecycle: textures lost"), std::string::npos) << out;
    EXPECT_NE(out.find("lifecycle: low memory"), std::string::npos) << out;
    EXPECT_NE(out.find("lifecycle: back in the foreground"), std::string::npos) << out;
    for (const char* after :
         {"levels-reset.png", "levels-device.png", "levels-low.png", "levels-back.png"})
        EXPECT_TRUE(e2e::samePicture(file("levels.png"), file(after))) << after;
    EXPECT_EQ(readJson(file("back.json"))["scene"]["index"], 2);
}

// The desktop keeps each kind of file where XDG says: progress, cache and log apart.
TEST_F(PhoneProfileE2e, TheDesktopPutsProgressThumbnailsAndLogInTheirXdgFolders) {
    fs::path home = file("home");
    auto script = writeScript("x.txt", "6 click HomeManagerScript.PlayBtnClick\n" +
                                           dump(9, "levels.json") + "9.1 quit\n");
    // Neither --profile nor --data-dir is given, since either could move the files this test looks
    // for; the folders come from the environment alone.
    std::vector<std::string> argv{TWINSIGHT_EXE, "--headless",   "--fast",    "--fixed-dt",
                                  "0.0166667",   "--offline",    "--content", kRealContent.string(),
                                  "--script",    script.string()};
    // The three variables cover three cases: XDG_DATA_HOME is unset and falls back to a folder
    // below HOME, XDG_CACHE_HOME is absolute and is followed, XDG_STATE_HOME is relative.
    Process run(argv,
                phoneEnv({"HOME=" + home.string(), "XDG_CACHE_HOME=" + file("cache").string(),
                          "XDG_STATE_HOME=relative/state"}),
                cwd(), file("out.txt"));
    ASSERT_EQ(run.wait(), 0) << run.output();
    EXPECT_EQ(readJson(file("levels.json"))["scene"]["index"], 2);
    EXPECT_TRUE(fs::exists(home / ".local/share/twinsight/prefs.sqlite3"));
    EXPECT_FALSE(fs::exists(home / ".local/share/twinsight/twinsight.log"));
    // A relative XDG_STATE_HOME is ignored: the default below HOME.
    EXPECT_TRUE(fs::exists(home / ".local/state/twinsight/twinsight.log"));
    EXPECT_FALSE(fs::exists(cwd() / "relative"));
    // The thumbnails exist because the script opened the level list at 6 and stayed there until 9.
    ASSERT_TRUE(fs::is_directory(file("cache/twinsight/thumbnails")));
    EXPECT_FALSE(fs::is_empty(file("cache/twinsight/thumbnails")));
}

// A fresh install starts in the system's language; --language overrides it; a language once
// stored is kept whatever the system says later.
TEST_F(PhoneProfileE2e, TheFirstRunsLanguageComesFromTheLocaleOrTheOption) {
    auto script = writeScript("l.txt", dump(6, "home.json") + "6.1 quit\n");
    // Runs the player once and returns the language number in its store, -1 if there is none.
    // `data` names the data folder: a new name is a fresh install, a repeated one is a later run
    // on the same store.
    auto selectlang = [&](const std::string& data, std::vector<std::string> extra,
                          const std::string& lang) {
        std::vector<std::string> argv{TWINSIGHT_EXE,   "--headless",          "--fast",
                                      "--fixed-dt",    "0.0166667",           "--offline",
                                      "--content",     kRealContent.string(), "--script",
                                      script.string(), "--data-dir",          file(data).string()};
        argv.insert(argv.end(), extra.begin(), extra.end());
        Process run(argv, phoneEnv({"LANG=" + lang}), cwd(), file("out.txt"));
        EXPECT_EQ(run.wait(), 0) << run.output();
        return readJson(file("home.json"))["store"].value("Selectlang", -1);
    };
    EXPECT_EQ(selectlang("zh", {}, "zh_CN.UTF-8"), 1);
    EXPECT_EQ(selectlang("fr", {}, "fr_FR.UTF-8"), 0);  // the home scene's own value
    // The option beats the locale on a fresh store. The 0 saved here in the folder "en" is what
    // the last two calls start from.
    EXPECT_EQ(selectlang("en", {"--language", "en"}, "zh_CN.UTF-8"), 0);
    EXPECT_EQ(selectlang("opt", {"--language", "zh"}, "en_GB.UTF-8"), 1);
    // Stored once, never changed again.
    EXPECT_EQ(selectlang("en", {}, "zh_CN.UTF-8"), 0);
    // The option does not rewrite a stored choice: the store still says 0 although both the option
    // and the locale ask for Chinese.
    EXPECT_EQ(selectlang("en", {"--language", "zh"}, "zh_CN.UTF-8"), 0);
}

}  // namespace
