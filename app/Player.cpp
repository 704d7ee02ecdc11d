#include "app/Player.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <functional>
#include <future>
#include <sstream>
#include <thread>
#include <variant>

#include "app/Autoplay.h"
#include "app/FrameLoop.h"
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
#include "platform/resources/SpriteData.h"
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

// The name of the desktop entry and the AppStream id (packaging/).
constexpr const char* kDesktopId = "com.twinsight.game";
constexpr const char* kHeadlessHint =
    "Run headless instead: twinsight --headless --quit-after 10 --screenshot 6:home.png";

bool envSet(const char* name) {
    const char* v = std::getenv(name);
    return v != nullptr && *v != '\0';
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

// The mouse moving with no button held, as the window system reports it.
void pushHover(ts::Vec2 window) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.x = static_cast<Sint32>(std::lround(window.x));
    e.motion.y = static_cast<Sint32>(std::lround(window.y));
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
// are any. The notice is asked for every frame: the store's state can change while the game
// runs (another copy ends, a busy file becomes free).
class RingRenderer : public ts::Renderer {
  public:
    RingRenderer(ts::Renderer& inner, const MenuKeys& keys, std::function<std::string()> notice)
        : inner_(inner), keys_(keys), noticeText_(std::move(notice)) {}
    void render(const std::vector<ts::DrawItem>& items, const ts::Camera& camera) override {
        if (std::string text = noticeText_(); text != shownText_) {
            notice_ = noticeItems(text);
            shownText_ = std::move(text);
        }
        std::vector<ts::DrawItem> ring = keys_.ring();
        if (ring.empty() && notice_.empty()) return inner_.render(items, camera);
        std::vector<ts::DrawItem> all;
        all.reserve(items.size() + ring.size() + notice_.size());
        all.insert(all.end(), items.begin(), items.end());
        all.insert(all.end(), ring.begin(), ring.end());
        all.insert(all.end(), notice_.begin(), notice_.end());
        inner_.render(all, camera);
    }
    bool upload(const ts::SpriteData& picture, float drawnScale) override {
        return inner_.upload(picture, drawnScale);
    }
    bool readyAhead() override { return inner_.readyAhead(); }
    void prepareText(std::string_view text, float fontSize, bool bold) override {
        inner_.prepareText(text, fontSize, bold);
    }

  private:
    ts::Renderer& inner_;
    const MenuKeys& keys_;
    std::function<std::string()> noticeText_;
    std::string shownText_;
    std::vector<ts::DrawItem> notice_;
};

// The first frame, a plain colour: the mean of the splash art (warm cream), so that the splash
// appears on a screen of its own shade rather than on black.
void showFirstFrame(SDL_Renderer* renderer) {
    SDL_SetRenderDrawColor(renderer, 248, 229, 205, 255);
    SDL_RenderClear(renderer);
    SDL_RenderPresent(renderer);
}

// The content, opened while SDL starts, with the first scene's pictures decoding on the
// loader's threads: they are ready by the time the window is, instead of holding up the first
// frame after it.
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

// Everything a run wires together, in dependency order: members are torn down in reverse, so
// the engine (and with it the mixer) goes first, SDL itself last.
struct Player::Parts {
    explicit Parts(const Settings& s) : profile(s), phone(profile.phone()) {}
    PlatformProfile profile;
    const bool phone;
    bool javaHttp = false;
    std::optional<ts::SdlSystem::NoComposeTable> noCompose;
    ts::Resources content;
    std::future<ts::Resources> contentOpening;
    std::future<std::vector<fs::path>> fontChain;
    std::optional<ts::SdlSystem> sdl;
    std::optional<ts::SdlWindow> window;
    ts::AppFolders folders;
    std::string notice;
    std::optional<ts::SdlFonts> fonts;
    std::optional<ts::SdlRenderer> renderer;
    ts::SdlInput input;
    std::optional<KeyGate> keys;
    std::optional<ts::Engine> engine;
    ts::DeferredAudio* audio = nullptr;
    std::optional<MenuKeys> menuKeys;
    std::optional<RingRenderer> ringRenderer;
    Lifecycle* lifecycleHook = nullptr;  // set once the session exists
    std::optional<ScriptRunner> runner;
    std::optional<Autoplay> autoplay;
    std::optional<WindowEvents> session;
    std::optional<Lifecycle> lifecycle;
};

Player::~Player() = default;

int Player::run() {
    int code = startAndLoop();
    parts_.reset();  // torn down in reverse order of the wiring
    return code;
}

int Player::startAndLoop() {
    // Everything that can be refused is refused before anything starts.
    auto script = readScript(settings_.script);
    if (auto* code = std::get_if<int>(&script)) return *code;
    parts_ = std::make_unique<Parts>(settings_);
    if (int refused = checkContentAndDisplay(); refused != kOk) return refused;
    if (int refused = startSdl(); refused != kOk) return refused;
    openFoldersAndDrawing();
    wireEngine();
    if (!settings_.script.empty())
        startScript(std::get<std::vector<script::Command>>(std::move(script)));
    wireSession();
    Parts& p = *parts_;
    FrameLoop loop({*p.engine, *p.renderer, *p.audio, *p.window, *p.session, *p.lifecycle,
                    p.runner ? &*p.runner : nullptr, p.autoplay ? &*p.autoplay : nullptr},
                   settings_, {started_, p.phone, p.javaHttp});
    p.engine->loadScene(SceneTable::kSplash);
    while (loop.runOnce()) {
    }
    return shutdown(loop);
}

int Player::checkContentAndDisplay() {
    const Settings& s = settings_;
    PlatformProfile& profile = parts_->profile;
    const bool phone = parts_->phone;
    profile.routeLog();
    if (!profile.contentReadable(SceneTable::files().front())) {
        std::fprintf(stderr, "twinsight: the content folder %s does not exist (see --content)\n",
                     s.contentDir.c_str());
        return kCannotStart;
    }
    // A folder that exists but holds no game (an empty or wrong --content) is told as such,
    // rather than as an empty screen.
    std::error_code ec;
    if (!phone && !fs::is_regular_file(s.contentDir / SceneTable::files().front(), ec)) {
        std::fprintf(stderr,
                     "twinsight: %s is not a content folder (it has no %s; see --content)\n",
                     s.contentDir.c_str(), SceneTable::files().front().c_str());
        return kCannotStart;
    }
    // A phone has no X display to look for; SDL finds its own window system.
    if (!phone && displayMissing(s.headless)) return kCannotStart;
    ts::log::setMinLevel(s.verbose ? ts::LogLevel::Debug : ts::LogLevel::Info);
    return kOk;
}

int Player::startSdl() {
    const Settings& s = settings_;
    Parts& p = *parts_;
    if (s.headless) ts::SdlSystem::requestHeadless();
    ts::SdlSystem::setWindowClass(kDesktopId);  // the desktop entry's name, for the dock's icon
    p.noCompose.emplace();                      // before the first thread starts: see there
    // Scene files name controllers, so these come before the first one is read.
    registerGameControllers();
    // On a thread of its own beside SDL's start: the window does not wait for it.
    p.contentOpening = std::async(std::launch::async, [&s, phone = p.phone] {
        // SDL keeps per-thread state (the text of its last error) that only its own threads
        // free at their end; this is not one of them.
        struct SdlThreadState {
            ~SdlThreadState() { SDL_TLSCleanup(); }
        } sdlThreadState;
        return openContentEarly(s.contentDir, phone);
    });
    // fontconfig reads its whole configuration: beside SDL's start, not after it.
    p.fontChain = std::async(std::launch::async, [&p] { return p.profile.fonts(); });
    // The system's back key reaches the game as a key instead of closing it.
    SDL_SetHint(SDL_HINT_ANDROID_TRAP_BACK_BUTTON, "1");
    p.sdl.emplace();
    if (!p.phone && onlyInvisibleDriver(*p.sdl, s.headless)) return kCannotStart;
    p.window.emplace(ts::SdlWindow::Options{"Twinsight", s.width, s.height, s.headless,
                                            p.profile.fullscreenWindow()});
    if (!p.window->ok()) {
        std::fprintf(stderr, "twinsight: no window could be opened (%s). %s\n",
                     p.window->error().c_str(), kHeadlessHint);
        return kCannotStart;
    }
    // Something on screen at once: the splash's own colour, while its picture finishes
    // decoding and the rest starts; the splash replaces it with its first frame.
    showFirstFrame(p.window->renderer());
    ts::log::info("player: first frame drawn " +
                  std::to_string(static_cast<int>(
                      std::chrono::duration<double>(Clock::now() - started_).count() * 1000)) +
                  " ms after start");
    ts::SpriteData::setOpaqueFormat(p.window->opaquePixelFormat());
    ts::SpriteData::setTranslucentFormat(p.window->translucentPixelFormat());
    return kOk;
}

void Player::openFoldersAndDrawing() {
    const Settings& s = settings_;
    Parts& p = *parts_;
    p.folders = p.profile.folders();
    if (!p.folders.ok()) {
        p.notice = "Progress cannot be saved: " + p.folders.error + ".";
        ts::log::error("player: " + p.folders.error + "; progress is kept in memory only");
    }
    std::error_code ec;
    for (const fs::path& f : {p.folders.data, p.folders.cache, p.folders.state})
        if (!f.empty()) fs::create_directories(f, ec);
    s.apply();
    GameSettings::firstRunLanguage = p.profile.firstRunLanguage(p.folders.storeFolder());
    DisplayLanguage::runOverride = p.profile.runLanguage();

    p.content = p.contentOpening.get();
    p.fonts.emplace(p.fontChain.get(), p.content.sharedContent());
    p.noCompose->end();  // SDL has started, and the fontconfig thread is done
    p.renderer.emplace(p.window->renderer(), *p.fonts);
    p.keys.emplace(p.input, s.debugKeys);
    // The log and the thumbnail cache are the process's, each where its kind belongs.
    if (p.folders.ok()) {
        ts::log::setFile(p.folders.logFile());
        ts::SpriteData::setThumbnailFolder(p.folders.thumbnailFolder());
    }
}

void Player::wireEngine() {
    const Settings& s = settings_;
    Parts& p = *parts_;
    ts::EngineConfig config{s.contentDir, p.folders.storeFolder(), SceneTable::files(), p.phone};
    config.homeScene = SceneTable::kHome;
    ts::Engine& engine = p.engine.emplace(std::move(config), std::move(p.content));
    ts::log::info(std::string("player: profile ") + (p.phone ? "android" : "desktop"));
    ts::log::info("player: content " + s.contentDir.string() + ", data " +
                  (p.folders.ok() ? p.folders.data.string() : "(in memory)"));
    // The sound device opens beside the first frames; the splash sound starts when it is there.
    auto deferredAudio = std::make_unique<ts::DeferredAudio>([] { return ts::SdlAudio::open(); });
    p.audio = deferredAudio.get();
    engine.services().setAudio(std::move(deferredAudio));
    auto device = std::make_unique<ts::SdlDevice>(s.productName, !s.headless);
    device->setClipboardSharing(!p.phone);
    p.javaHttp = ts::java::isAndroid() && ts::java::vm() != nullptr;
    if (p.javaHttp) {
        // A phone's network stack and share sheet are the system's: curl has no certificates
        // there, and the clipboard is no way to share.
        engine.services().setHttp(ts::makeJavaHttpClient());
        device->setShareSheet(&ts::java::shareText);
        ts::log::info("player: HTTP and sharing through the Java bridge");
    }
    engine.services().setDevice(std::move(device));
    p.menuKeys.emplace(engine);
#ifdef __ANDROID__
    p.menuKeys->setSystemBack([] { SDL_AndroidBackButton(); });
#endif
    p.ringRenderer.emplace(*p.renderer, *p.menuKeys, [&engine, &p] {
        return p.notice.empty() ? engine.services().store().notice() : p.notice;
    });
    engine.services().setRenderer(&*p.ringRenderer);
    engine.services().input().setSource(&*p.keys);
}

void Player::startScript(std::vector<script::Command> commands) {
    Parts& p = *parts_;
    p.runner.emplace(
        std::move(commands),
        ScriptRunner::Hooks{
            [&p](const ts::PointerEvent& e) { p.input.inject(e); },
            [](int code, bool held) { pushKey(code, held); },
            [&p](const fs::path& f) { p.renderer->requestScreenshot(f); },
            [&p](ts::Vec2 at, float notches) { pushWheel(p.input.toWindow(at), notches); },
            [&p](uint32_t type) {
                // Through SDL's queue and watch, as the system delivers them.
                SDL_Event e{};
                e.type = type;
                if (p.lifecycleHook != nullptr) SDL_PushEvent(&e);
            },
            [&p](ts::Vec2 at) { pushHover(p.input.toWindow(at)); },
            // The window system then reports the new size, as it does for a user's drag.
            [&p](int w, int h) { SDL_SetWindowSize(p.window->window(), w, h); }});
}

void Player::wireSession() {
    const Settings& s = settings_;
    Parts& p = *parts_;
    if (s.autoplay > 0)
        p.autoplay.emplace(s.autoplay, [&p](const ts::PointerEvent& e) { p.input.inject(e); });
    WindowEvents& session = p.session.emplace(*p.window, *p.renderer, p.input, *p.engine);
    session.setMenuKeys(&*p.menuKeys);
    session.setKeepRunningInBackground(p.runner.has_value() || p.autoplay.has_value());
    const auto& in = s.insets;
    p.engine->services().camera().setSafeArea({in[0], in[1], in[2], in[3]});
    if (in != std::array<int, 4>{})
        ts::log::info("player: the canvas keeps clear of insets " + std::to_string(in[0]) + "," +
                      std::to_string(in[1]) + "," + std::to_string(in[2]) + "," +
                      std::to_string(in[3]) + " (--insets)");
    session.updateSizes();
    p.lifecycle.emplace(*p.engine, *p.renderer, session);
    p.lifecycleHook = &*p.lifecycle;
}

int Player::shutdown(FrameLoop& loop) {
    Parts& p = *parts_;
    loop.reportUnfinished();
    p.engine->setPaused(true);  // commits the store and lets controllers save, as on a phone
    const bool saved = p.engine->services().store().flush();
    ts::log::info("player: quit after " + std::to_string(p.engine->time()) + " s of game time, " +
                  std::to_string(p.engine->frameCount()) + " frames, " +
                  std::to_string(p.renderer->framesDrawn()) + " drawn");
    if (loop.fatal()) return kCannotStart;
    if (!saved) return kNotSaved;
    if (p.runner && p.runner->failures() > 0) return kScriptFailed;
    if (p.renderer->screenshotFailures() > 0) return kScriptFailed;
    return kOk;
}
