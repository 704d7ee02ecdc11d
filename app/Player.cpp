#include "app/Player.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <future>
#include <sstream>
#include <thread>
#include <variant>

#include "app/Autoplay.h"
#include "app/IdleWait.h"
#include "app/KeyGate.h"
#include "app/Lifecycle.h"
#include "app/MenuKeys.h"
#include "app/PlatformProfile.h"
#include "app/ScriptRunner.h"
#include "app/WindowEvents.h"
#include "platform/engine/Engine.h"
#include "platform/java/JavaShare.h"
#include "platform/java/JavaVm.h"
#include "platform/loader/SceneLoader.h"
#include "platform/log/Log.h"
#include "platform/net/HttpClient.h"
#include "platform/net/JavaHttpBackend.h"
#include "platform/resources/Sprite.h"
#include "platform/sdl/DeferredAudio.h"
#include "platform/sdl/SdlAudio.h"
#include "platform/sdl/SdlDevice.h"
#include "platform/sdl/SdlFonts.h"
#include "platform/sdl/SdlInput.h"
#include "platform/sdl/SdlRenderer.h"
#include "platform/sdl/SdlSystem.h"
#include "platform/sdl/SdlWindow.h"
#include "screens/GameControllers.h"
#include "state/DisplayLanguage.h"
#include "state/SceneTable.h"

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

// The script's commands, or the exit code of a script that cannot be read or parsed.
std::variant<std::vector<script::Command>, int> readScript(const fs::path& file) {
    if (file.empty()) return std::vector<script::Command>{};
    auto text = readFile(file);
    if (!text) {
        std::fprintf(stderr, "twinsight: cannot read the script %s\n", file.c_str());
        return Player::kBadInput;
    }
    script::Parsed parsed = script::parse(*text);
    if (parsed.error) {
        std::fprintf(stderr, "twinsight: %s: %s\n", file.c_str(), parsed.error->text().c_str());
        return Player::kBadInput;
    }
    return std::move(parsed.commands);
}

// Without a display SDL would try every driver in turn, print their complaints, and end up on an
// invisible off-screen window. This says it once instead, before SDL starts.
bool displayMissing(bool headless) {
    if (headless || envSet("SDL_VIDEODRIVER") || envSet("DISPLAY") || envSet("WAYLAND_DISPLAY"))
        return false;
    std::fprintf(stderr,
                 "twinsight: no display found (DISPLAY and WAYLAND_DISPLAY are unset). %s\n",
                 kHeadlessHint);
    return true;
}

// ... and this once SDL has started, if all it found was a driver that shows nothing.
bool onlyInvisibleDriver(const ts::SdlSystem& sdl, bool headless) {
    if (!sdl.ok()) {
        std::fprintf(stderr, "twinsight: no display could be opened (%s). %s\n",
                     sdl.error().c_str(), kHeadlessHint);
        return true;
    }
    std::string driver = SDL_GetCurrentVideoDriver();
    if (headless || envSet("SDL_VIDEODRIVER") || (driver != "offscreen" && driver != "dummy"))
        return false;
    std::fprintf(stderr, "twinsight: no display could be opened (only the %s driver works). %s\n",
                 driver.c_str(), kHeadlessHint);
    return true;
}

// Frame timing: the step each frame advances game time by, and the sleep that paces frames to
// the display (or to the fixed step) so that game time follows the wall clock.
class FramePacer {
  public:
    FramePacer(const Settings& s, int refreshRate)
        : fixedDt_(s.fixedDt),
          fast_(s.fast),
          period_(s.fixedDt > 0 ? s.fixedDt : 1.0 / std::clamp(refreshRate, 30, 240)) {}

    double nextDt(bool firstFrame) {
        // A hitch is cut to a tenth of a second; a sleep through still frames is not a hitch,
        // and all of it is game time, as it would have been frame by frame.
        double dt = fixedDt_ > 0 ? fixedDt_
                    : idled_     ? secondsSince(lastFrame_)
                                 : std::clamp(secondsSince(lastFrame_), 0.0, 0.1);
        if (fixedDt_ <= 0 && (fast_ || firstFrame)) dt = period_;
        lastFrame_ = Clock::now();
        idled_ = false;
        return dt;
    }
    double period() const { return period_; }
    // Frames may be slept through only where game time is the wall clock's.
    bool mayIdle() const { return fixedDt_ <= 0 && !fast_; }
    // After a sleep in the event queue: the next frame is due at once.
    void idled() {
        deadline_ = Clock::now();
        idled_ = true;
    }
    // Sleeps out the rest of the frame, never spinning; --fast does not wait at all.
    void wait() {
        if (fast_) return;
        deadline_ +=
            std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(period_));
        auto now = Clock::now();
        if (deadline_ < now - std::chrono::milliseconds(100)) deadline_ = now;  // fell far behind
        if (deadline_ > now) std::this_thread::sleep_until(deadline_);
    }
    // After a pause: the time away is not game time.
    void restart() { deadline_ = lastFrame_ = Clock::now(); }

  private:
    double fixedDt_;
    bool fast_;
    double period_;
    Clock::time_point deadline_ = Clock::now();
    Clock::time_point lastFrame_ = Clock::now();
    bool idled_ = false;
};

// The command line's screenshots, requested in time order from the renderer.
class ScreenshotPlan {
  public:
    explicit ScreenshotPlan(std::vector<Settings::Screenshot> shots) : shots_(std::move(shots)) {
        std::stable_sort(shots_.begin(), shots_.end(),
                         [](const auto& a, const auto& b) { return a.time < b.time; });
    }
    void beforeFrame(ts::SdlRenderer& renderer, double frameTime) {
        while (next_ < shots_.size() && shots_[next_].time <= frameTime + 1e-9)
            renderer.requestScreenshot(shots_[next_++].file);
    }
    double nextAt() const {
        return next_ < shots_.size() ? shots_[next_].time : ts::Engine::kNever;
    }
    void reportMissed() const {
        for (size_t i = next_; i < shots_.size(); ++i)
            ts::log::warning("screenshot at " + std::to_string(shots_[i].time) +
                             " s not taken: " + shots_[i].file.string() + " (the run ended first)");
    }

  private:
    std::vector<Settings::Screenshot> shots_;
    size_t next_ = 0;
};

// Scripted keys and wheel notches go through SDL's event queue, the way a keyboard and a mouse
// reach the game.
void pushKey(int code, bool down) {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.key.keysym.sym = code;
    e.key.keysym.scancode = SDL_GetScancodeFromKey(code);
    SDL_PushEvent(&e);
}

void pushWheel(ts::Vec2 window, float notches) {
    SDL_Event e{};
    e.type = SDL_MOUSEWHEEL;
    e.wheel.direction = SDL_MOUSEWHEEL_NORMAL;
    e.wheel.preciseY = notches;
    e.wheel.y = static_cast<Sint32>(std::lround(notches));
    e.wheel.mouseX = static_cast<Sint32>(std::lround(window.x));
    e.wheel.mouseY = static_cast<Sint32>(std::lround(window.y));
    SDL_PushEvent(&e);
}

// A line the player itself has to say (no folder for progress), across the top of the canvas.
std::vector<ts::DrawItem> noticeItems(const std::string& text) {
    if (text.empty()) return {};
    ts::DrawItem band;
    band.center = {0, 8.7f};
    band.halfSize = {ts::Camera::kHalfWidth, 0.7f};
    band.color = {0.55f, 0.08f, 0.08f, 0.92f};
    ts::DrawItem line;
    line.kind = ts::DrawItem::Kind::Text;
    line.center = band.center;
    line.halfSize = {ts::Camera::kHalfWidth - 0.3f, 0.6f};
    line.color = {1, 1, 1, 1};
    line.text = text;
    line.fontSize = 0.34f;
    return {band, line};
}

// Draws the frame with the keyboard's focus ring and the player's notice on top, when there
// are any.
class RingRenderer : public ts::Renderer {
  public:
    RingRenderer(ts::Renderer& inner, const MenuKeys& keys, std::vector<ts::DrawItem> notice)
        : inner_(inner), keys_(keys), notice_(std::move(notice)) {}
    void render(const std::vector<ts::DrawItem>& items, const ts::Camera& camera) override {
        std::vector<ts::DrawItem> ring = keys_.ring();
        if (ring.empty() && notice_.empty()) return inner_.render(items, camera);
        std::vector<ts::DrawItem> all;
        all.reserve(items.size() + ring.size() + notice_.size());
        all.insert(all.end(), items.begin(), items.end());
        all.insert(all.end(), ring.begin(), ring.end());
        all.insert(all.end(), notice_.begin(), notice_.end());
        inner_.render(all, camera);
    }
    void upload(const ts::SpriteData& picture) override { inner_.upload(picture); }

  private:
    ts::Renderer& inner_;
    const MenuKeys& keys_;
    std::vector<ts::DrawItem> notice_;
};

// The first frame, a plain colour: the mean of the splash art (warm cream), so that the splash
// appears on a screen of its own shade rather than on black.
void showFirstFrame(SDL_Renderer* renderer) {
    SDL_SetRenderDrawColor(renderer, 248, 229, 205, 255);
    SDL_RenderClear(renderer);
    SDL_RenderPresent(renderer);
}

// The content, opened before SDL starts, with the first scene's pictures already decoding on
// the loader's threads: they are ready by the time the window is, instead of holding up the
// first frame after it.
ts::Resources openContentEarly(const std::filesystem::path& folder, bool listedOnly) {
    ts::Resources content;
    content.setContentRoot(folder, listedOnly);
    content.setSceneParser(&ts::SceneLoader::parse);
    IMG_Init(IMG_INIT_PNG);  // here, before the loader's threads decode with it
    content.prefetchSceneArt(SceneTable::files()[SceneTable::kSplash]);
    return content;
}

}  // namespace

Player::Player(Settings settings, Clock::time_point started)
    : settings_(std::move(settings)), started_(started) {}

int Player::run() {
    const Settings& s = settings_;
    // Everything that can be refused is refused before anything starts.
    auto script = readScript(s.script);
    if (auto* code = std::get_if<int>(&script)) return *code;
    std::error_code ec;
    PlatformProfile profile(s);
    const bool phone = profile.phone();
    profile.routeLog();
    if (!profile.contentReadable(SceneTable::files().front())) {
        std::fprintf(stderr, "twinsight: the content folder %s does not exist (see --content)\n",
                     s.contentDir.c_str());
        return kCannotStart;
    }
    // A folder that exists but holds no game (an empty or wrong --content) is told as such,
    // rather than as an empty screen.
    if (!phone && !fs::is_regular_file(s.contentDir / SceneTable::files().front(), ec)) {
        std::fprintf(stderr,
                     "twinsight: %s is not a content folder (it has no %s; see --content)\n",
                     s.contentDir.c_str(), SceneTable::files().front().c_str());
        return kCannotStart;
    }
    // A phone has no X display to look for; SDL finds its own window system.
    if (!phone && displayMissing(s.headless)) return kCannotStart;
    ts::log::setMinLevel(s.verbose ? ts::LogLevel::Debug : ts::LogLevel::Info);

    // Built in dependency order, torn down in reverse: the engine (and with it the mixer) goes
    // first, SDL itself last.
    if (s.headless) ts::SdlSystem::requestHeadless();
    ts::SdlSystem::NoComposeTable noCompose;  // before the first thread starts: see there
    // Scene files name controllers, so these come before the first one is read.
    registerGameControllers();
    ts::Resources content = openContentEarly(s.contentDir, phone);
    // fontconfig reads its whole configuration: beside SDL's start, not after it.
    auto fontChain = std::async(std::launch::async, [&profile] { return profile.fonts(); });
    // The system's back key reaches the game as a key instead of closing it.
    SDL_SetHint(SDL_HINT_ANDROID_TRAP_BACK_BUTTON, "1");
    ts::SdlSystem sdl;
    if (!phone && onlyInvisibleDriver(sdl, s.headless)) return kCannotStart;
    ts::SdlWindow window({"Twinsight", s.width, s.height, s.headless, s.fullscreen && !s.headless});
    if (!window.ok()) {
        std::fprintf(stderr, "twinsight: no window could be opened (%s). %s\n",
                     window.error().c_str(), kHeadlessHint);
        return kCannotStart;
    }
    // Something on screen at once: the splash's own colour, while its picture finishes
    // decoding and the rest starts; the splash replaces it with its first frame.
    showFirstFrame(window.renderer());
    ts::log::info("player: first frame drawn " +
                  std::to_string(static_cast<int>(secondsSince(started_) * 1000)) +
                  " ms after start");
    ts::SpriteData::setOpaqueFormat(window.opaquePixelFormat());
    ts::AppFolders folders = profile.folders();
    std::string notice;
    if (!folders.ok()) {
        notice = "Progress cannot be saved: " + folders.error + ".";
        ts::log::error("player: " + folders.error + "; progress is kept in memory only");
    }
    for (const fs::path& f : {folders.data, folders.cache, folders.state})
        if (!f.empty()) fs::create_directories(f, ec);
    s.apply();
    GameSettings::firstRunLanguage = profile.firstRunLanguage(folders.storeFolder());
    DisplayLanguage::runOverride = profile.runLanguage();

    ts::SdlFonts fonts(fontChain.get(), content.sharedContent());
    noCompose.end();  // SDL has started, and the fontconfig thread is done
    ts::SdlRenderer renderer(window.renderer(), fonts);
    ts::SdlInput input;
    KeyGate keys(input, s.debugKeys);
    // The log and the thumbnail cache are the process's, each where its kind belongs.
    if (folders.ok()) {
        ts::log::setFile(folders.logFile());
        ts::SpriteData::setThumbnailFolder(folders.thumbnailFolder());
    }
    ts::EngineConfig config{s.contentDir, folders.storeFolder(), SceneTable::files(), phone};
    config.homeScene = SceneTable::kHome;
    ts::Engine engine(std::move(config), std::move(content));
    ts::log::info(std::string("player: profile ") + (phone ? "android" : "desktop"));
    ts::log::info("player: content " + s.contentDir.string() + ", data " +
                  (folders.ok() ? folders.data.string() : "(in memory)"));
    // The sound device opens beside the first frames; the splash sound starts when it is there.
    auto deferredAudio = std::make_unique<ts::DeferredAudio>([] { return ts::SdlAudio::open(); });
    ts::DeferredAudio& audio = *deferredAudio;
    engine.setAudio(std::move(deferredAudio));
    auto device = std::make_unique<ts::SdlDevice>(s.productName, !s.headless);
    device->setClipboardSharing(!phone);
    const bool javaHttp = ts::java::isAndroid() && ts::java::vm() != nullptr;
    if (javaHttp) {
        // A phone's network stack and share sheet are the system's: curl has no certificates
        // there, and the clipboard is no way to share.
        engine.setHttp(ts::makeJavaHttpClient());
        device->setShareSheet(&ts::java::shareText);
        ts::log::info("player: HTTP and sharing through the Java bridge");
    }
    engine.setDevice(std::move(device));
    MenuKeys menuKeys(engine);
    RingRenderer ringRenderer(renderer, menuKeys, noticeItems(notice));
    engine.setRenderer(&ringRenderer);
    engine.input().setSource(&keys);

    Lifecycle* lifecycleHook = nullptr;  // set once the session exists
    std::optional<ScriptRunner> runner;
    if (!s.script.empty())
        runner.emplace(
            std::get<std::vector<script::Command>>(std::move(script)),
            ScriptRunner::Hooks{
                [&](const ts::PointerEvent& e) { input.inject(e); },
                [&](int code, bool held) { pushKey(code, held); },
                [&](const fs::path& f) { renderer.requestScreenshot(f); },
                [&](ts::Vec2 at, float notches) { pushWheel(input.toWindow(at), notches); },
                [&](uint32_t type) {
                    // Through SDL's queue and watch, as the system delivers them.
                    SDL_Event e{};
                    e.type = type;
                    if (lifecycleHook != nullptr) SDL_PushEvent(&e);
                }});
    std::optional<Autoplay> autoplay;
    if (s.autoplay > 0)
        autoplay.emplace(s.autoplay, [&](const ts::PointerEvent& e) { input.inject(e); });
    WindowEvents session(window, renderer, input, engine);
    session.setMenuKeys(&menuKeys);
    session.setKeepRunningInBackground(runner.has_value() || autoplay.has_value());
    session.updateSizes();
    Lifecycle lifecycle(engine, renderer, session);
    lifecycleHook = &lifecycle;
    auto deliver = [&](const SDL_Event& e) {
        std::lock_guard lock(lifecycle.gate());
        if (!lifecycle.handle(e)) session.handle(e);
    };
    ScreenshotPlan shots(s.screenshots);
    FramePacer pacer(s, window.refreshRate());
    IdleWait idle;
    int stillFrames = 0;  // frames in a row that drew nothing
    engine.loadScene(SceneTable::kSplash);

    bool fatal = false;
    bool firstDrawn = false;
    uint64_t scenesShown = 0;
    while (!session.quit() && !lifecycle.terminating()) {
        SDL_Event e;
        while (SDL_PollEvent(&e)) deliver(e);
        lifecycle.runPending();
        if (session.quit() || lifecycle.terminating()) break;
        if (session.paused()) {
            // Away from the screen: sleep in the event queue, no frames.
            if (SDL_WaitEventTimeout(&e, 250)) deliver(e);
            pacer.restart();
            continue;
        }
        // Game code runs only while the frame holds the gate, so a lifecycle event from the
        // system's thread waits for the end of a step.
        std::unique_lock frame(lifecycle.gate());
        double dt = pacer.nextDt(engine.frameCount() == 0);
        double frameTime = engine.time() + dt;
        shots.beforeFrame(renderer, frameTime);
        if (runner) runner->beforeFrame(engine, frameTime);
        if (autoplay) autoplay->beforeFrame(engine);
        if (session.paused()) continue;  // a scripted event sent the app away
        const bool audioOpen = audio.poll();
        uint64_t drawnBefore = renderer.framesDrawn();
        engine.step(dt);
        if (!firstDrawn && renderer.framesDrawn() > 0) {
            firstDrawn = true;
            // A phone's launcher has the icon; a desktop window shows its own, once the
            // player has something to look at.
            if (!phone) window.setIcon((s.contentDir / "resources/ui/app_icon.png").string());
            // The home screen's first request finds curl open. Here, on the main thread: the
            // splash stays up for seconds, and TLS libraries keep state per thread that a
            // loader thread ending at exit would leave behind.
            if (!javaHttp) ts::HttpClient::prepare();
        }
        if (engine.scenesLoaded() != scenesShown && renderer.framesDrawn() > drawnBefore) {
            scenesShown = engine.scenesLoaded();
            double ms =
                std::chrono::duration<double, std::milli>(Clock::now() - engine.lastSceneAskedAt())
                    .count();
            char line[160];
            std::snprintf(line, sizeof line,
                          "player: scene %d (%s) shown %.1f ms after it was asked for",
                          engine.sceneIndex(), engine.sceneName().c_str(), ms);
            ts::log::info(line);
        }
        if (runner) runner->afterFrame(engine);
        if (!engine.fatalError().empty()) {
            ts::log::error("player: cannot go on: " + engine.fatalError());
            fatal = true;
            break;
        }
        if (engine.quitRequested() || (runner && runner->quitRequested())) break;
        if (autoplay && autoplay->finished()) {
            ts::log::info("autoplay: " + std::to_string(autoplay->levelsWon()) + " levels won");
            break;
        }
        if (s.quitAfter > 0 && engine.time() >= s.quitAfter - 1e-9) break;
        stillFrames = renderer.framesDrawn() > drawnBefore ? 0 : stillFrames + 1;
        // Nothing moves, nothing was drawn twice over, nothing polls: sleep until the next
        // input or the next timed thing (a wait, a delayed call, a script line, a screenshot,
        // the end of the run), and at least once a second for clocks shown on screen.
        constexpr double kLongestSleep = 1.0;
        double sleep = 0;
        if (pacer.mayIdle() && !autoplay && audioOpen && stillFrames >= 2) {
            ts::Engine::Wake wake = engine.nextWake();
            double at = std::min(wake.at, shots.nextAt());
            if (runner) at = std::min(at, runner->nextAt());
            if (s.quitAfter > 0) at = std::min(at, s.quitAfter);
            if (!wake.now) sleep = std::min(at - engine.time(), kLongestSleep);
        }
        frame.unlock();
        if (sleep > pacer.period()) {
            idle.sleep(sleep);
            pacer.idled();
        } else if (!engine.sceneLoadPending()) {
            // A scene asked for in this frame loads in the next: no reason to sleep before it.
            pacer.wait();
        }
    }
    shots.reportMissed();
    if (runner && runner->commandsLeft() > 0)
        ts::log::warning("script: " + std::to_string(runner->commandsLeft()) +
                         " commands not run (the run ended first)");
    engine.setPaused(true);  // commits the store and lets controllers save, as on a phone
    const bool saved = engine.store().flush();
    ts::log::info("player: quit after " + std::to_string(engine.time()) + " s of game time, " +
                  std::to_string(engine.frameCount()) + " frames, " +
                  std::to_string(renderer.framesDrawn()) + " drawn");
    if (fatal) return kCannotStart;
    if (!saved) return kNotSaved;
    if (runner && runner->failures() > 0) return kScriptFailed;
    return kOk;
}
