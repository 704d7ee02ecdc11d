#include "app/Player.h"

#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <thread>

#include "app/ScriptRunner.h"
#include "platform/core/Engine.h"
#include "platform/log/Log.h"
#include "platform/sdl/SdlAudio.h"
#include "platform/sdl/SdlDevice.h"
#include "platform/sdl/SdlFonts.h"
#include "platform/sdl/SdlInput.h"
#include "platform/sdl/SdlRenderer.h"
#include "platform/sdl/SdlSystem.h"
#include "platform/sdl/SdlWindow.h"
#include "screens/GameControllers.h"
#include "screens/SceneTable.h"

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

namespace {

constexpr const char* kHeadlessHint =
    "Run headless instead: twinsight --headless --quit-after 10 --screenshot 6:home.png";

bool envSet(const char* name) {
    const char* v = std::getenv(name);
    return v != nullptr && *v != '\0';
}

double secondsSince(Clock::time_point t) {
    return std::chrono::duration<double>(Clock::now() - t).count();
}

std::optional<std::string> readFile(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// Everything the frame loop touches, built in dependency order and torn down in reverse: the
// engine (and with it the mixer) goes first, SDL itself last.
struct Session {
    ts::SdlWindow& window;
    ts::SdlRenderer& renderer;
    ts::SdlInput& input;
    ts::Engine& engine;
    ScriptRunner* runner;
    bool paused = false;
    bool quit = false;

    void updateSizes() {
        SDL_Point w = window.windowSize();
        SDL_Point d = window.drawableSize();
        engine.camera().setScreenSize(d.x, d.y);
        input.setSizes(w.x, w.y, d.x, d.y);
        renderer.invalidate();
    }

    void setPaused(bool p) {
        if (p == paused) return;
        paused = p;
        if (p) input.releaseAll();
        engine.setPaused(p);
        ts::log::info(p ? "player: paused" : "player: resumed");
    }

    void handle(const SDL_Event& e) {
        switch (e.type) {
            case SDL_QUIT:
                quit = true;
                return;
            case SDL_WINDOWEVENT:
                switch (e.window.event) {
                    case SDL_WINDOWEVENT_SIZE_CHANGED:
                    case SDL_WINDOWEVENT_RESIZED:
                    case SDL_WINDOWEVENT_SHOWN:
                    case SDL_WINDOWEVENT_EXPOSED:
                        updateSizes();
                        break;
                    case SDL_WINDOWEVENT_FOCUS_LOST:
                    case SDL_WINDOWEVENT_MINIMIZED:
                        setPaused(true);
                        break;
                    case SDL_WINDOWEVENT_FOCUS_GAINED:
                    case SDL_WINDOWEVENT_RESTORED:
                        if ((SDL_GetWindowFlags(window.window()) & SDL_WINDOW_MINIMIZED) == 0)
                            setPaused(false);
                        break;
                    default:
                        break;
                }
                return;
            case SDL_KEYDOWN:
                if (e.key.repeat == 0 &&
                    (e.key.keysym.sym == SDLK_F11 ||
                     (e.key.keysym.sym == SDLK_RETURN && (e.key.keysym.mod & KMOD_ALT) != 0))) {
                    window.toggleFullscreen();
                    updateSizes();
                }
                break;
            default:
                break;
        }
        input.handleEvent(e);
    }
};

}  // namespace

Player::Player(Settings settings, Clock::time_point started)
    : settings_(std::move(settings)), started_(started) {}

int Player::run() {
    const Settings& s = settings_;
    // A bad script stops the run before anything starts.
    std::vector<script::Command> commands;
    if (!s.script.empty()) {
        auto text = readFile(s.script);
        if (!text) {
            std::fprintf(stderr, "twinsight: cannot read the script %s\n", s.script.c_str());
            return kBadInput;
        }
        script::Parsed parsed = script::parse(*text);
        if (parsed.error) {
            std::fprintf(stderr, "twinsight: %s: %s\n", s.script.c_str(),
                         parsed.error->text().c_str());
            return kBadInput;
        }
        commands = std::move(parsed.commands);
    }
    std::error_code ec;
    if (!fs::is_directory(s.contentDir, ec)) {
        std::fprintf(stderr, "twinsight: the content folder %s does not exist (see --content)\n",
                     s.contentDir.c_str());
        return kCannotStart;
    }

    // Without a display SDL would try every driver in turn, print their complaints, and end up
    // on an invisible off-screen window. Say it once instead.
    bool driverChosen = envSet("SDL_VIDEODRIVER");
    if (!s.headless && !driverChosen && !envSet("DISPLAY") && !envSet("WAYLAND_DISPLAY")) {
        std::fprintf(stderr,
                     "twinsight: no display found (DISPLAY and WAYLAND_DISPLAY are unset). %s\n",
                     kHeadlessHint);
        return kCannotStart;
    }
    if (s.headless) ts::SdlSystem::requestHeadless();
    ts::SdlSystem sdl;
    if (sdl.ok() && !s.headless && !driverChosen) {
        std::string driver = SDL_GetCurrentVideoDriver();
        if (driver == "offscreen" || driver == "dummy") {
            std::fprintf(stderr,
                         "twinsight: no display could be opened (only the %s driver works). %s\n",
                         driver.c_str(), kHeadlessHint);
            return kCannotStart;
        }
    }
    if (!sdl.ok()) {
        std::fprintf(stderr, "twinsight: no display could be opened (%s). %s\n",
                     sdl.error().c_str(), kHeadlessHint);
        return kCannotStart;
    }
    ts::SdlWindow window({"Twinsight", s.width, s.height, s.headless, s.fullscreen && !s.headless});
    if (!window.ok()) {
        std::fprintf(stderr, "twinsight: no window could be opened (%s). %s\n",
                     window.error().c_str(), kHeadlessHint);
        return kCannotStart;
    }

    fs::path dataDir = s.dataDir.empty() ? Settings::defaultDataDir(std::getenv("XDG_DATA_HOME"),
                                                                    std::getenv("HOME"))
                                         : s.dataDir;
    fs::create_directories(dataDir, ec);
    s.apply();
    registerGameControllers();

    ts::SdlFonts fonts(ts::SdlFonts::locate(s.font));
    ts::SdlRenderer renderer(window.renderer(), fonts);
    ts::SdlInput input;
    ts::Engine engine({s.contentDir, dataDir, SceneTable::files()});
    ts::log::info("player: content " + s.contentDir.string() + ", data " + dataDir.string());
    engine.setAudio(ts::SdlAudio::open());
    engine.setDevice(std::make_unique<ts::SdlDevice>(s.productName, !s.headless));
    engine.setRenderer(&renderer);
    engine.input().setSource(&input);

    std::optional<ScriptRunner> runner;
    if (!s.script.empty())
        runner.emplace(
            std::move(commands),
            ScriptRunner::Hooks{[&](const ts::PointerEvent& e) { input.inject(e); },
                                [&](int code, bool held) { input.setInjectedKey(code, held); },
                                [&](const fs::path& f) { renderer.requestScreenshot(f); }});
    Session session{window, renderer, input, engine, runner ? &*runner : nullptr};
    session.updateSizes();

    auto shots = s.screenshots;
    std::stable_sort(shots.begin(), shots.end(),
                     [](const auto& a, const auto& b) { return a.time < b.time; });
    size_t nextShot = 0;

    int refresh = std::clamp(window.refreshRate(), 30, 240);
    double period = s.fixedDt > 0 ? s.fixedDt : 1.0 / refresh;
    engine.loadScene(SceneTable::kSplash);

    Clock::time_point deadline = Clock::now();
    Clock::time_point lastFrame = Clock::now();
    bool firstDrawn = false;
    while (!session.quit) {
        SDL_Event e;
        while (SDL_PollEvent(&e)) session.handle(e);
        if (session.quit) break;
        if (session.paused) {
            // Away from the screen: sleep in the event queue, no frames.
            if (SDL_WaitEventTimeout(&e, 250)) session.handle(e);
            deadline = lastFrame = Clock::now();
            continue;
        }
        double dt = s.fixedDt > 0 ? s.fixedDt : std::clamp(secondsSince(lastFrame), 0.0, 0.1);
        if (s.fixedDt <= 0 && (s.fast || engine.frameCount() == 0)) dt = period;
        lastFrame = Clock::now();
        double frameTime = engine.time() + dt;
        while (nextShot < shots.size() && shots[nextShot].time <= frameTime + 1e-9)
            renderer.requestScreenshot(shots[nextShot++].file);
        if (runner) runner->beforeFrame(engine, frameTime);
        engine.step(dt);
        if (!firstDrawn && renderer.framesDrawn() > 0) {
            firstDrawn = true;
            ts::log::info("player: first frame drawn " +
                          std::to_string(static_cast<int>(secondsSince(started_) * 1000)) +
                          " ms after start");
        }
        if (runner) runner->afterFrame(engine);
        if (engine.quitRequested() || (runner && runner->quitRequested())) break;
        if (s.quitAfter > 0 && engine.time() >= s.quitAfter - 1e-9) break;
        if (s.fast) continue;
        // Pace to the display: sleep out the rest of the frame, never spin.
        deadline +=
            std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(period));
        auto now = Clock::now();
        if (deadline < now - std::chrono::milliseconds(100)) deadline = now;  // fell far behind
        if (deadline > now) std::this_thread::sleep_until(deadline);
    }
    for (size_t i = nextShot; i < shots.size(); ++i)
        ts::log::warning("screenshot at " + std::to_string(shots[i].time) +
                         " s not taken: " + shots[i].file.string() + " (the run ended first)");
    engine.setPaused(true);  // commits the store and lets controllers save as on a phone
    engine.store().commit();
    ts::log::info("player: quit after " + std::to_string(engine.time()) + " s of game time, " +
                  std::to_string(engine.frameCount()) + " frames, " +
                  std::to_string(renderer.framesDrawn()) + " drawn");
    if (runner && runner->failures() > 0) return kScriptFailed;
    return kOk;
}
