// The player's frame loop: each pass takes the window's and the system's events, then (unless
// the app is away) steps one frame under the lifecycle's gate, and waits for the next one.
// runOnce() is one pass, so that a test can drive the loop frame by frame.
#pragma once

#include <SDL_events.h>

#include <array>
#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

#include "app/IdleWait.h"
#include "app/Settings.h"

namespace ts {
class DeferredAudio;
class Engine;
class SdlRenderer;
class SdlWindow;
}  // namespace ts
class Autoplay;
class Lifecycle;
class ScriptRunner;
class WindowEvents;

// Frame timing: the step each frame advances game time by, and the sleep that paces frames to
// the display (or to the fixed step) so that game time follows the wall clock.
class FramePacer {
  public:
    using Clock = std::chrono::steady_clock;
    FramePacer(const Settings& s, int refreshRate);

    double nextDt(bool firstFrame);
    // Sleeps out the rest of the frame, never spinning; --fast does not wait at all.
    void wait();
    // After a pause: the time away is not game time.
    void restart() { deadline_ = lastFrame_ = Clock::now(); }
    double period() const { return period_; }
    // Frames may be slept through only where game time is the wall clock's.
    bool mayIdle() const { return fixedDt_ <= 0 && !fast_; }
    // After a sleep in the event queue: the next frame is due at once, and all of the time
    // slept is its step.
    void idled() {
        deadline_ = Clock::now();
        idled_ = true;
    }

  private:
    double fixedDt_;
    bool fast_;
    double period_;
    Clock::time_point deadline_ = Clock::now();
    Clock::time_point lastFrame_ = Clock::now();
    bool idled_ = false;
};

// How long the frames that drew took, step and present together, in tenths of a millisecond
// up to a quarter of a second: the log says, as each screen goes, how smooth it was.
class FrameTimes {
  public:
    void add(double ms);
    // Logs the summary of the screen (when it drew after its first frame) and starts again.
    void report(const std::string& screen);

  private:
    static constexpr size_t kBins = 2500;
    double quantile(double q) const;
    std::array<uint64_t, kBins> bins_{};
    uint64_t count_ = 0;
    double slowest_ = 0;
};

// The command line's screenshots, requested in time order from the renderer.
class ScreenshotPlan {
  public:
    explicit ScreenshotPlan(std::vector<Settings::Screenshot> shots);
    void beforeFrame(ts::SdlRenderer& renderer, double frameTime);
    void reportMissed() const;
    // The game time of the next screenshot; infinity when none is left.
    double nextAt() const;

  private:
    std::vector<Settings::Screenshot> shots_;
    size_t next_ = 0;
};

class FrameLoop {
  public:
    using Clock = std::chrono::steady_clock;
    // What the loop drives; all of it outlives the loop.
    struct Parts {
        ts::Engine& engine;
        ts::SdlRenderer& renderer;
        ts::DeferredAudio& audio;
        ts::SdlWindow& window;
        WindowEvents& session;
        Lifecycle& lifecycle;
        ScriptRunner* runner = nullptr;  // null: no script
        Autoplay* autoplay = nullptr;    // null: no autoplay
    };
    struct Options {
        Clock::time_point started;  // the process's start, for the first frame's report
        bool phone = false;         // the launcher has the icon
        bool javaHttp = false;      // HTTP goes through Java: curl is never opened
    };
    FrameLoop(Parts parts, const Settings& settings, Options options);

    // One pass: events, then a frame (when the app is on screen), then the wait for the next.
    // False once the run is over (quit, the end of the script or the autoplay, --quit-after, or
    // a failure that leaves nothing to go on with).
    bool runOnce();
    // The run ended because the game could not go on.
    bool fatal() const { return fatal_; }
    // Says what was asked of the run and not done when it ended.
    // (and how smooth the last screen was).
    void reportUnfinished();

  private:
    enum class After { Wait, DoNotWait, End };
    void deliver(const SDL_Event& e);
    // False when the events end the run.
    bool takeEvents();
    After stepFrame();
    void followLanguageInTitle();
    void noteFirstFrame();
    // True when this frame showed a new screen.
    bool noteSceneShown(uint64_t drawnBefore);
    bool runIsOver();
    // The one place the loop waits: away from the screen, in the event queue (no frames);
    // on a still screen, in the event queue until the next timed thing; otherwise out the
    // rest of the frame.
    void waitForNextFrame(bool away);
    // How long the loop may sleep after this frame: 0 while anything needs the next frame.
    double stillFor() const;

    Parts p_;
    const Settings& settings_;
    Options options_;
    ScreenshotPlan shots_;
    FramePacer pacer_;
    bool fatal_ = false;
    bool firstDrawn_ = false;
    uint64_t scenesShown_ = 0;
    IdleWait idle_;
    int stillFrames_ = 0;  // frames in a row that drew nothing
    bool audioOpen_ = false;
    FrameTimes frameTimes_;  // of the screen shown
    std::string screen_;
    uint64_t titleRevision_ = 0;
};
