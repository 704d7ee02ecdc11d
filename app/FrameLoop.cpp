#include "app/FrameLoop.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <mutex>
#include <string>
#include <thread>

#include "app/Autoplay.h"
#include "app/Lifecycle.h"
#include "app/PhoneMessages.h"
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
    // A hitch is cut to a tenth of a second; a sleep through still frames is not a hitch, and
    // all of it is game time, as it would have been frame by frame.
    double dt = fixedDt_ > 0 ? fixedDt_
                : idled_     ? secondsSince(lastFrame_)
                             : std::clamp(secondsSince(lastFrame_), 0.0, 0.1);
    if (fixedDt_ <= 0 && (fast_ || firstFrame)) dt = period_;
    lastFrame_ = Clock::now();
    idled_ = false;
    return dt;
}

void FrameTimes::add(double ms) {
    auto bin = static_cast<size_t>(std::clamp(ms * 10.0, 0.0, static_cast<double>(kBins - 1)));
    ++bins_[bin];
    ++count_;
    slowest_ = std::max(slowest_, ms);
}

double FrameTimes::quantile(double q) const {
    auto want = static_cast<uint64_t>(std::ceil(q * static_cast<double>(count_)));
    uint64_t seen = 0;
    for (size_t i = 0; i < kBins; ++i)
        if ((seen += bins_[i]) >= want)
            return std::min((static_cast<double>(i) + 0.5) / 10.0, slowest_);
    return slowest_;
}

void FrameTimes::report(const std::string& screen) {
    if (count_ > 0) {
        char line[240];
        std::snprintf(line, sizeof line,
                      "player: %s: %llu frames drawn after its first took %.1f ms (median), "
                      "%.1f ms (95th percentile), %.1f ms (slowest), step and present",
                      screen.c_str(), static_cast<unsigned long long>(count_), quantile(0.5),
                      quantile(0.95), slowest_);
        ts::log::info(line);
    }
    *this = FrameTimes{};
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

double ScreenshotPlan::nextAt() const {
    return next_ < shots_.size() ? shots_[next_].time : ts::Engine::kNever;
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
    audioOpen_ = p_.audio.poll();
    if (applyPhoneMessages(engine.services().camera(),
                           [this](bool has) { p_.session.setAudioFocus(has); }))
        p_.renderer.invalidate();
    uint64_t drawnBefore = p_.renderer.framesDrawn();
    auto stepStarted = Clock::now();
    engine.step(dt);
    followLanguageInTitle();
    const bool drew = p_.renderer.framesDrawn() > drawnBefore;
    stillFrames_ = drew ? 0 : stillFrames_ + 1;
    if (!firstDrawn_ && drew) noteFirstFrame();
    // The frame that shows a new screen is that screen's start, told on its own.
    if (!noteSceneShown(drawnBefore) && drew)
        frameTimes_.add(
            std::chrono::duration<double, std::milli>(Clock::now() - stepStarted).count());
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
    // A phone's launcher has the icon; a desktop window shows its own, once the player has
    // something to look at.
    if (!options_.phone)
        p_.window.setIcon((settings_.contentDir / "resources/ui/app_icon.png").string());
    // The home screen's first request finds curl open. Here, on the main thread: the splash
    // stays up for seconds, and TLS libraries keep state per thread that a loader thread
    // ending at exit would leave behind.
    if (!options_.javaHttp) ts::HttpClient::prepare();
}

bool FrameLoop::noteSceneShown(uint64_t drawnBefore) {
    ts::Engine& engine = p_.engine;
    if (engine.scene().loaded == scenesShown_ || p_.renderer.framesDrawn() <= drawnBefore)
        return false;
    // The frames of the screen before are told as it goes.
    frameTimes_.report(screen_);
    screen_ = "scene " + std::to_string(engine.scene().index) + " (" + engine.scene().name + ")";
    scenesShown_ = engine.scene().loaded;
    double ms = std::chrono::duration<double, std::milli>(Clock::now() - engine.scene().lastAskedAt)
                    .count();
    char line[160];
    std::snprintf(line, sizeof line, "player: scene %d (%s) shown %.1f ms after it was asked for",
                  engine.scene().index, engine.scene().name.c_str(), ms);
    ts::log::info(line);
    return true;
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
    if (double still = stillFor(); still > pacer_.period()) {
        idle_.sleep(still);
        pacer_.idled();
    } else if (!p_.engine.sceneLoadPending()) {
        // A scene asked for in this frame loads in the next: no reason to sleep before it.
        pacer_.wait();
    }
}

double FrameLoop::stillFor() const {
    // Nothing moves, nothing was drawn twice over, nothing polls: the loop sleeps until the
    // next input or the next timed thing (a wait, a delayed call, a script line, a
    // screenshot, the end of the run), and wakes at least once a second for clocks shown on
    // screen.
    constexpr double kLongestSleep = 1.0;
    if (!pacer_.mayIdle() || p_.autoplay != nullptr || !audioOpen_ || stillFrames_ < 2) return 0;
    ts::Engine::Wake wake = p_.engine.nextWake();
    if (wake.now) return 0;
    double at = std::min(wake.at, shots_.nextAt());
    if (p_.runner) at = std::min(at, p_.runner->nextAt());
    if (settings_.quitAfter > 0) at = std::min(at, settings_.quitAfter);
    return std::min(at - p_.engine.time(), kLongestSleep);
}

void FrameLoop::reportUnfinished() {
    frameTimes_.report(screen_);
    shots_.reportMissed();
    if (p_.runner && p_.runner->commandsLeft() > 0)
        ts::log::warning("script: " + std::to_string(p_.runner->commandsLeft()) +
                         " commands not run (the run ended first)");
}
