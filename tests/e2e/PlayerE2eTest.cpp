// Runs the player as a separate process, exactly as a person or a CI job would.
#include <sqlite3.h>

#include <regex>

#include "tests/e2e/PlayerProcess.h"

namespace {

using namespace player_e2e;

TEST_F(PlayerE2e, SplashThenHomeThenAClickClosesThePanel) {
    auto script = writeScript(
        "# splash, home, then close the panel\n"
        "0.3 screenshot " +
        file("splash.png").string() +
        "\n"
        "0.3 dump " +
        file("splash.json").string() +
        "\n"
        "5.0 dump " +
        file("home.json").string() +
        "\n"
        "5.0 screenshot " +
        file("home.png").string() +
        "\n"
        "5.1 click NotInternet.OkButtonOnClick\n"
        "5.3 dump " +
        file("closed.json").string() +
        "\n"
        "5.3 screenshot " +
        file("closed.png").string() +
        "\n"
        "5.4 quit\n");
    Outcome run = play({"--script", script.string()});
    ASSERT_EQ(run.code, 0) << run.output;

    Json splash = readJson(file("splash.json"));
    EXPECT_EQ(splash["scene"], (Json{{"index", 0}, {"name", "Splash"}}));
    EXPECT_EQ(splash["bindings"]["SplashScript.AS"], "Canvas/SplashManager/AS");
    EXPECT_NEAR(splash["time"].get<double>(), 0.3, 0.02);
    Shot splashShot(file("splash.png"));
    ASSERT_TRUE(splashShot.ok());
    EXPECT_EQ(splashShot.width(), 540);
    EXPECT_EQ(splashShot.height(), 960);
    EXPECT_EQ(splashShot.layout(0, 0), (Rgb{255, 0, 0}));
    EXPECT_EQ(splashShot.at(0, 0), (Rgb{255, 0, 0}));
    EXPECT_EQ(splashShot.at(539, 959), (Rgb{255, 0, 0}));  // the canvas fills the window

    // The splash moves on to the home screen after 4.5 s.
    Json home = readJson(file("home.json"));
    EXPECT_EQ(home["scene"], (Json{{"index", 1}, {"name", "Home"}}));
    EXPECT_TRUE(hasActive(home, "Canvas/Panel/OkBtn"));
    EXPECT_FALSE(hasActive(home, "Canvas/Hidden"));
    EXPECT_EQ(home["labels"]["Canvas/Panel/Message"], "No internet");
    EXPECT_EQ(home["store"], Json::object());
    Shot h(file("home.png"));
    ASSERT_TRUE(h.ok());
    EXPECT_EQ(h.layout(0, 800), (Rgb{0, 0, 255}));        // backdrop
    EXPECT_EQ(h.layout(-150, 500), (Rgb{0, 255, 0}));     // picture, left half
    EXPECT_EQ(h.layout(150, 500), (Rgb{255, 255, 0}));    // right half
    EXPECT_EQ(h.layout(-150, 200), (Rgb{255, 255, 0}));   // mirrored copy
    EXPECT_EQ(h.layout(-300, -100), (Rgb{255, 0, 255}));  // white sprite tinted magenta
    EXPECT_TRUE(near(h.layout(300, -100), {128, 128, 255})) << h.layout(300, -100);    // half white
    EXPECT_TRUE(near(h.layout(-350, -700), {128, 128, 128})) << h.layout(-350, -700);  // panel
    EXPECT_EQ(h.layout(0, -760), (Rgb{0, 255, 0}));                                    // its button

    Json closed = readJson(file("closed.json"));
    EXPECT_FALSE(hasActive(closed, "Canvas/Panel"));
    EXPECT_FALSE(hasActive(closed, "Canvas/Panel/OkBtn"));
    EXPECT_TRUE(hasActive(closed, "Canvas/Picture"));
    Shot c(file("closed.png"));
    ASSERT_TRUE(c.ok());
    EXPECT_EQ(c.layout(-350, -700), (Rgb{0, 0, 255}));
    EXPECT_EQ(c.layout(0, -760), (Rgb{0, 0, 255}));

    // The data folder holds the store and the log, which ends with the quit.
    std::ifstream log(file("data/twinsight.log"));
    std::stringstream text;
    text << log.rdbuf();
    EXPECT_NE(text.str().find("player: quit after"), std::string::npos);
}

TEST_F(PlayerE2e, WideWindowsAreLetterboxed) {
    Outcome run = play({"--size", "800x960", "--quit-after", "0.2", "--screenshot",
                        "0.1:" + file("wide.png").string()});
    ASSERT_EQ(run.code, 0) << run.output;
    Shot s(file("wide.png"));
    ASSERT_TRUE(s.ok());
    EXPECT_EQ(s.width(), 800);
    EXPECT_EQ(s.at(5, 480), (Rgb{18, 18, 24}));
    EXPECT_EQ(s.at(795, 480), (Rgb{18, 18, 24}));
    EXPECT_EQ(s.at(400, 480), (Rgb{255, 0, 0}));
    EXPECT_EQ(s.at(135, 5), (Rgb{255, 0, 0}));  // the canvas's left edge is 130 px in
}

TEST_F(PlayerE2e, AMalformedScriptStopsTheRunBeforeAnythingStarts) {
    auto script = writeScript("0.5 tap 10 20\n# fine\n1 tap @Panel 5\n2 quit\n");
    Outcome run = play({"--script", script.string()});
    EXPECT_EQ(run.code, 2);
    EXPECT_NE(run.output.find("line 3: usage: TIME tap @NAME [DX DY]"), std::string::npos)
        << run.output;
    EXPECT_FALSE(fs::exists(file("data")));  // no store, no log: nothing started
}

TEST_F(PlayerE2e, CommandsThatCannotBeCarriedOutFailTheRun) {
    auto script = writeScript("0.1 click NoSuch.Method\n0.2 quit\n");
    Outcome run = play({"--script", script.string()});
    EXPECT_EQ(run.code, 3);
    EXPECT_NE(run.output.find("script line 1: no active, interactable button calls NoSuch.Method"),
              std::string::npos)
        << run.output;
}

TEST_F(PlayerE2e, BadCommandLinesAndMissingContentSayWhatIsWrong) {
    Outcome bad = play({"--fixed-dt", "zero"});
    EXPECT_EQ(bad.code, 2);
    EXPECT_NE(bad.output.find("--fixed-dt needs a number above 0"), std::string::npos);
    Outcome missing = play({"--content", file("nowhere").string(), "--quit-after", "1"});
    EXPECT_EQ(missing.code, 1);
    EXPECT_NE(missing.output.find("the content folder"), std::string::npos) << missing.output;
    Outcome late = play({"--quit-after", "0.1", "--screenshot", "5:" + file("late.png").string()});
    EXPECT_EQ(late.code, 0);
    EXPECT_NE(late.output.find("not taken"), std::string::npos) << late.output;
    EXPECT_FALSE(fs::exists(file("late.png")));
}

TEST_F(PlayerE2e, WithoutADisplayItSaysSoInOneLine) {
    std::vector<std::string> env;
    for (char** e = environ; *e != nullptr; ++e) {
        std::string v = *e;
        if (v.starts_with("DISPLAY=") || v.starts_with("WAYLAND_DISPLAY=") ||
            v.starts_with("SDL_VIDEODRIVER="))
            continue;
        env.push_back(v);
    }
    Outcome run = runPlayer(
        {"--content", kContent.string(), "--data-dir", file("data").string(), "--quit-after", "1"},
        file("output.txt"), &env);
    EXPECT_EQ(run.code, 1);
    EXPECT_EQ(std::count(run.output.begin(), run.output.end(), '\n'), 1) << run.output;
    EXPECT_NE(run.output.find("no display"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("--headless"), std::string::npos) << run.output;
}

// The shipped game: from the splash to the home screen and on to level selection, offline.
TEST_F(PlayerE2e, ShippedGameReachesLevelSelection) {
    ASSERT_TRUE(fs::exists(kRealContent / "scenes/1_home.json"))
        << "no shipped scenes in " << kRealContent;
    auto script = writeScript("1 dump " + file("splash.json").string() +
                              "\n"
                              "6 dump " +
                              file("home.json").string() +
                              "\n"
                              "6 screenshot " +
                              file("home.png").string() +
                              "\n"
                              "6.1 click HomeManagerScript.PlayBtnClick\n"
                              "8 dump " +
                              file("levels.json").string() +
                              "\n"
                              "8.1 quit\n");
    Outcome run =
        play(std::vector<std::string>{"--offline", "--script", script.string()}, kRealContent);
    ASSERT_EQ(run.code, 0) << run.output;
    EXPECT_EQ(readJson(file("splash.json"))["scene"]["index"], 0);
    Json home = readJson(file("home.json"));
    EXPECT_EQ(home["scene"]["index"], 1) << run.output;
    // The sound manager lives on across scenes.
    EXPECT_TRUE(hasActive(readJson(file("levels.json")), "SoundManager"));
    EXPECT_EQ(readJson(file("levels.json"))["scene"]["index"], 2) << run.output;
    // The home screen is drawn: not one flat colour.
    Shot h(file("home.png"));
    ASSERT_TRUE(h.ok());
    std::set<std::tuple<int, int, int>> colours;
    for (int y = 0; y < h.height(); y += 40)
        for (int x = 0; x < h.width(); x += 40) {
            Rgb c = h.at(x, y);
            colours.insert({c.r, c.g, c.b});
        }
    EXPECT_GT(colours.size(), 20u);
}

// At a phone's size the level buttons are twice as wide as in a 540 x 960 window: their
// pictures come from thumbnails twice as wide (kept on disk), not from the full pictures. A
// window made smaller again gets copies of its own width.
TEST_F(PlayerE2e, AtAPhonesSizeTheListComesFromThumbnailsAsWideAsItsButtons) {
    auto script = writeScript("6 click HomeManagerScript.PlayBtnClick\n8 screenshot " +
                              file("phone.png").string() +
                              "\n"
                              "8.2 resize 540 960\n"
                              "8.6 screenshot " +
                              file("small.png").string() + "\n8.7 quit\n");
    Outcome run =
        play({"--offline", "--size", "1080x2340", "--script", script.string()}, kRealContent);
    ASSERT_EQ(run.code, 0) << run.output;
    std::map<int, int> widths;  // thumbnails on disk by their width
    for (const auto& entry : fs::directory_iterator(file("data/thumbnails")))
        if (Shot t(entry.path()); t.ok()) ++widths[t.width()];
    // The list shows 12 levels whole and 3 in part, in both windows.
    EXPECT_GE(widths[384], 15) << run.output;
    EXPECT_GE(widths[192], 15) << run.output;
    // The first level's button, drawn: not the empty well of a picture still to come.
    Shot phone(file("phone.png"));
    Shot small(file("small.png"));
    ASSERT_TRUE(phone.ok() && small.ok());
    EXPECT_EQ(phone.width(), 1080);
    EXPECT_EQ(small.width(), 540);
    std::set<std::tuple<int, int, int>> phoneColours;
    std::set<std::tuple<int, int, int>> smallColours;
    for (int y = 0; y < 100; y += 4)
        for (int x = 0; x < 200; x += 4) {
            Rgb p = phone.at(80 + x, 490 + y);
            Rgb q = small.at(40 + x / 2, 140 + y / 2);
            phoneColours.insert({p.r, p.g, p.b});
            smallColours.insert({q.r, q.g, q.b});
        }
    EXPECT_GT(phoneColours.size(), 20u);
    EXPECT_GT(smallColours.size(), 20u);
}

// Closing the window (SDL's quit event; a terminate signal makes the same) ends the run as a
// quit does: exit code 0, the store committed, the log closed with the quit line.
// In real time a still screen is slept through: the splash still moves on at 4.5 s and the
// script's line and the end of the run come when due, in a fraction of the frames a loop
// stepping at 60 Hz would take (360 in 6 s).
TEST_F(PlayerE2e, AStillScreenIsSleptThroughWithItsTimingsKept) {
    auto script = writeScript("5 dump " + file("home.json").string() + "\n");
    Outcome run =
        runPlayer({"--headless", "--content", kContent.string(), "--data-dir",
                   file("data").string(), "--script", script.string(), "--quit-after", "6"},
                  file("output.txt"));
    ASSERT_EQ(run.code, 0) << run.output;
    Json home = readJson(file("home.json"));
    EXPECT_EQ(home["scene"]["name"], "Home");
    EXPECT_GE(home["time"].get<double>(), 5.0 - 1e-6);
    std::smatch m;
    ASSERT_TRUE(std::regex_search(
        run.output, m, std::regex("quit after ([0-9.]+) s of game time, ([0-9]+) frames")))
        << run.output;
    EXPECT_GE(std::stod(m[1]), 6.0 - 1e-6);
    EXPECT_LT(std::stoi(m[2]), 150) << run.output;
}

TEST_F(PlayerE2e, AQuitEventEndsTheRunCleanly) {
    auto script = writeScript("0.2 dump " + file("ready.json").string() + "\n");
    pid_t pid = startPlayer({"--headless", "--content", kContent.string(), "--data-dir",
                             file("data").string(), "--script", script.string()},
                            file("output.txt"));
    ASSERT_NE(pid, 0);
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (!fs::exists(file("ready.json")) && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    ASSERT_TRUE(fs::exists(file("ready.json")));
    kill(pid, SIGTERM);
    Outcome run = finishPlayer(pid, file("output.txt"));
    EXPECT_EQ(run.code, 0) << run.output;
    EXPECT_NE(run.output.find("player: quit after"), std::string::npos) << run.output;
    EXPECT_TRUE(fs::exists(file("data/prefs.sqlite3")));
}

// Another process holds the store for the whole run: the home screen's first-run defaults cannot
// be saved, and the run must say so and fail rather than report success.
TEST_F(PlayerE2e, ProgressThatCannotBeSavedAtExitFailsTheRun) {
    ASSERT_TRUE(fs::exists(kRealContent / "scenes/1_home.json"))
        << "no shipped scenes in " << kRealContent;
    const std::vector<std::string> toHome{"--offline", "--quit-after", "7"};
    ASSERT_EQ(play(toHome, kRealContent).code, 0);
    const fs::path store = file("data/prefs.sqlite3");
    ASSERT_TRUE(fs::exists(store));

    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(store.c_str(), &other), SQLITE_OK);
    ASSERT_EQ(
        sqlite3_exec(other, "DELETE FROM prefs WHERE key = 'TipsCount'", nullptr, nullptr, nullptr),
        SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    Outcome locked = play(toHome, kRealContent);
    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    EXPECT_EQ(locked.code, 4) << locked.output;
    EXPECT_NE(locked.output.find("1 key not saved to " + store.string()), std::string::npos)
        << locked.output;

    Outcome free = play(toHome, kRealContent);
    EXPECT_EQ(free.code, 0) << free.output;
}

// The environment of a windowed player on that display, with the given extra variables.
std::vector<std::string> windowedEnv(const VirtualDisplay& x, std::vector<std::string> extra = {}) {
    std::vector<std::string> env;
    for (char** e = environ; *e != nullptr; ++e) {
        std::string v = *e;
        if (v.starts_with("DISPLAY=") || v.starts_with("WAYLAND_DISPLAY=") ||
            v.starts_with("SDL_VIDEODRIVER=") || v.starts_with("SDL_RENDER_DRIVER=") ||
            v.starts_with("ASAN_OPTIONS=") || v.starts_with("LIBGL_ALWAYS_SOFTWARE="))
            continue;
        env.push_back(v);
    }
    env.push_back("DISPLAY=" + x.display());
    withoutStartingASessionBus(env);
    env.push_back("SDL_AUDIODRIVER=dummy");
    // The system's GL driver and D-Bus keep allocations past exit, in modules already unloaded
    // (no name to suppress). Leaks of our own code are checked by the headless runs.
    const char* asan = std::getenv("ASAN_OPTIONS");
    env.push_back(std::string("ASAN_OPTIONS=") + (asan != nullptr ? asan : "") + ":detect_leaks=0");
    env.insert(env.end(), extra.begin(), extra.end());
    return env;
}

// The windowed player on a real X server: its own renderer choice, the same pictures as
// headless.
TEST_F(PlayerE2e, WindowedOnAnXServerDrawsTheSameScreen) {
    VirtualDisplay x;
    ASSERT_FALSE(x.display().empty())
        << "Xvfb is missing or did not start (scripts/deps.sh installs it)";
    std::vector<std::string> env = windowedEnv(x);
    auto script = writeScript("5.0 screenshot " + file("home.png").string() + "\n" +
                              "5.1 click NotInternet.OkButtonOnClick\n"
                              "5.3 dump " +
                              file("closed.json").string() +
                              "\n"
                              "5.4 quit\n");
    Outcome run = runPlayer({"--fast", "--fixed-dt", "0.0166667", "--content", kContent.string(),
                             "--data-dir", file("data").string(), "--script", script.string()},
                            file("output.txt"), &env);
    ASSERT_EQ(run.code, 0) << run.output;
    EXPECT_NE(run.output.find("video x11"), std::string::npos) << run.output;
    Shot h(file("home.png"));
    ASSERT_TRUE(h.ok());
    EXPECT_EQ(h.width(), 540);
    EXPECT_EQ(h.height(), 960);
    EXPECT_TRUE(near(h.layout(0, 800), {0, 0, 255}));
    EXPECT_TRUE(near(h.layout(-150, 500), {0, 255, 0})) << h.layout(-150, 500);
    EXPECT_TRUE(near(h.layout(-150, 200), {255, 255, 0})) << h.layout(-150, 200);
    EXPECT_TRUE(near(h.layout(-300, -100), {255, 0, 255})) << h.layout(-300, -100);
    EXPECT_TRUE(near(h.layout(300, -100), {128, 128, 255})) << h.layout(300, -100);
    EXPECT_FALSE(hasActive(readJson(file("closed.json")), "Canvas/Panel"));
}

// Xvfb has no direct rendering, so GL there would be Mesa drawing on the CPU: the player draws
// with SDL's software renderer instead, without making a GL context first. A renderer the user
// names is taken as named.
TEST_F(PlayerE2e, WithoutDirectRenderingTheWindowDrawsInSoftwareUnlessTold) {
    VirtualDisplay x;
    ASSERT_FALSE(x.display().empty())
        << "Xvfb is missing or did not start (scripts/deps.sh installs it)";
    struct Case {
        std::vector<std::string> env;
        const char* renderer;
        const char* reason;
    };
    for (const auto& c : {
             Case{{}, "renderer software", "no direct rendering"},
             Case{{"LIBGL_ALWAYS_SOFTWARE=1"}, "renderer software", "LIBGL_ALWAYS_SOFTWARE"},
             Case{{"SDL_RENDER_DRIVER=opengl"}, "renderer opengl", nullptr},
         }) {
        std::vector<std::string> env = windowedEnv(x, c.env);
        auto script = writeScript("0.5 screenshot " + file("splash.png").string() + "\n0.6 quit\n");
        Outcome run =
            runPlayer({"--fast", "--fixed-dt", "0.0166667", "--content", kContent.string(),
                       "--data-dir", file("data").string(), "--script", script.string()},
                      file("output.txt"), &env);
        ASSERT_EQ(run.code, 0) << run.output;
        EXPECT_NE(run.output.find(c.renderer), std::string::npos) << run.output;
        if (c.reason != nullptr)
            EXPECT_NE(run.output.find(c.reason), std::string::npos) << run.output;
        else
            EXPECT_EQ(run.output.find("drawing in software"), std::string::npos) << run.output;
        Shot shot(file("splash.png"));
        ASSERT_TRUE(shot.ok());
        EXPECT_EQ(shot.width(), 540);
    }
}

}  // namespace
