#include "app/FrameLoop.h"

#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <mutex>
#include <string>
#include <thread>

#include "app/Autoplay.h"
#include "app/Lifecycle.h"
#include "app/ScriptRunner.h"
#include "app/WindowEvents.h"
#include "platform/engine/Engine.h"
#include "platform/l10n/Localization.h"
#include "platform/log/Log.h"
#include "platform/net/HttpClient.h"
#include "platform/sdl/DeferredAudio.h"
#include "platform/sdl/SdlRenderer.h"
#include "platform/sdl/SdlWindow.h"

namespace {

using Clock = std::chrono::steady_clock;

double secondsSince(Clock::time_point t) {
    return std::chrono::duration<double>(Clock::now() - t).count();
}

}  // namespace

FramePacer::FramePacer(const Settings& s, int refreshRate)
    : fixedDt_(s.fixedDt),
      fast_(s.fast),
      period_(s.fixedDt > 0 ? s.fixedDt : 1.0 / std::clamp(refreshRate, 30, 240)) {}

double FramePacer::nextDt(bool firstFrame) {
    double dt = fixedDt_ > 0 ? fixedDt_ : std::clamp(secondsSince(lastFrame_), 0.0, 0.1);
    if (fixedDt_ <= 0 && (fast_ || firstFrame)) dt = period_;
    lastFrame_ = Clock::now();
    return dt;
}

void FramePacer::wait() {
    if (fast_) return;
    deadline_ +=
        std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(period_));
    auto now = Clock::now();
    if (deadline_ < now - std::chrono::milliseconds(100)) deadline_ = now;  // fell far behind
    if (deadline_ > now) std::this_thread::sleep_until(deadline_);
}

ScreenshotPlan::ScreenshotPlan(std::vector<Settings::Screenshot> shots) : shots_(std::move(shots)) {
    std::stable_sort(shots_.begin(), shots_.end(),
                     [](const auto& a, const auto& b) { return a.time < b.time; });
}

void ScreenshotPlan::beforeFrame(ts::SdlRenderer& renderer, double frameTime) {
    while (next_ < shots_.size() && shots_[next_].time <= frameTime + 1e-9)
        renderer.requestScreenshot(shots_[next_++].file);
}

void ScreenshotPlan::reportMissed() const {
    for (size_t i = next_; i < shots_.size(); ++i)
        ts::log::warning("screenshot at " + std::to_string(shots_[i].time) +
                         " s not taken: " + shots_[i].file.string() + " (the run ended first)");
}

FrameLoop::FrameLoop(Parts parts, const Settings& settings, Options options)
    : p_(parts),
      settings_(settings),
      options_(options),
      shots_(settings.screenshots),
      pacer_(settings, parts.window.refreshRate()) {}

bool FrameLoop::runOnce() {
    if (!takeEvents()) return false;
    const bool away = p_.session.paused();
    if (!away) {
        // Game code runs only while the frame holds the gate, so a lifecycle event from the
        // system's thread waits for the end of a step.
        std::unique_lock frame(p_.lifecycle.gate());
        After after = stepFrame();
        if (after == After::End) return false;
        if (after == After::DoNotWait) return true;
    }
    waitForNextFrame(away);
    return true;
}

void FrameLoop::deliver(const SDL_Event& e) {
    std::lock_guard lock(p_.lifecycle.gate());
    if (!p_.lifecycle.handle(e)) p_.session.handle(e);
}

bool FrameLoop::takeEvents() {
    if (p_.session.quit() || p_.lifecycle.terminating()) return false;
    SDL_Event e;
    while (SDL_PollEvent(&e)) deliver(e);
    p_.lifecycle.runPending();
    return !p_.session.quit() && !p_.lifecycle.terminating();
}

FrameLoop::After FrameLoop::stepFrame() {
    ts::Engine& engine = p_.engine;
    double dt = pacer_.nextDt(engine.frameCount() == 0);
    double frameTime = engine.time() + dt;
    shots_.beforeFrame(p_.renderer, frameTime);
    if (p_.runner) p_.runner->beforeFrame(engine, frameTime);
    if (p_.autoplay) p_.autoplay->beforeFrame(engine);
    if (p_.session.paused()) return After::DoNotWait;  // a scripted event sent the app away
    p_.audio.poll();
    uint64_t drawnBefore = p_.renderer.framesDrawn();
    engine.step(dt);
    followLanguageInTitle();
    if (!firstDrawn_ && p_.renderer.framesDrawn() > 0) noteFirstFrame();
    noteSceneShown(drawnBefore);
    if (p_.runner) p_.runner->afterFrame(engine);
    return runIsOver() ? After::End : After::Wait;
}

// The title bar speaks the game's language ("双图寻趣" in Chinese), also after a switch.
void FrameLoop::followLanguageInTitle() {
    const ts::Localization& l10n = p_.engine.services().localization();
    if (l10n.revision() == titleRevision_) return;
    titleRevision_ = l10n.revision();
    p_.window.setTitle(l10n.translate("WindowTitle"));
}

void FrameLoop::noteFirstFrame() {
    firstDrawn_ = true;
    ts::log::info("player: first frame drawn " +
                  std::to_string(static_cast<int>(secondsSince(options_.started) * 1000)) +
                  " ms after start");
    // A phone's launcher has the icon; a desktop window shows its own, once the player has
    // something to look at.
    if (!options_.phone)
        p_.window.setIcon((settings_.contentDir / "resources/ui/app_icon.png").string());
    // The home screen's first request finds curl open. Here, on the main thread: the splash
    // stays up for seconds, and TLS libraries keep state per thread that a loader thread
    // ending at exit would leave behind.
    if (!options_.javaHttp) ts::HttpClient::prepare();
}

void FrameLoop::noteSceneShown(uint64_t drawnBefore) {
    ts::Engine& engine = p_.engine;
    if (engine.scene().loaded == scenesShown_ || p_.renderer.framesDrawn() <= drawnBefore) return;
    scenesShown_ = engine.scene().loaded;
    double ms = std::chrono::duration<double, std::milli>(Clock::now() - engine.scene().lastAskedAt)
                    .count();
    char line[160];
    std::snprintf(line, sizeof line, "player: scene %d (%s) shown %.1f ms after it was asked for",
                  engine.scene().index, engine.scene().name.c_str(), ms);
    ts::log::info(line);
}

bool FrameLoop::runIsOver() {
    ts::Engine& engine = p_.engine;
    if (!engine.scene().fatalError.empty()) {
        ts::log::error("player: cannot go on: " + engine.scene().fatalError);
        fatal_ = true;
        return true;
    }
    if (engine.quitRequested() || (p_.runner && p_.runner->quitRequested())) return true;
    if (p_.autoplay && p_.autoplay->finished()) {
        ts::log::info("autoplay: " + std::to_string(p_.autoplay->levelsWon()) + " levels won");
        return true;
    }
    return settings_.quitAfter > 0 && engine.time() >= settings_.quitAfter - 1e-9;
}

void FrameLoop::waitForNextFrame(bool away) {
    if (away) {
        SDL_Event e;
        if (SDL_WaitEventTimeout(&e, 250)) deliver(e);
        pacer_.restart();
        return;
    }
    // A scene asked for in this frame loads in the next: no reason to sleep before it.
    if (!p_.engine.sceneLoadPending()) pacer_.wait();
}

void FrameLoop::reportUnfinished() const {
    shots_.reportMissed();
    if (p_.runner && p_.runner->commandsLeft() > 0)
        ts::log::warning("script: " + std::to_string(p_.runner->commandsLeft()) +
                         " commands not run (the run ended first)");
}
