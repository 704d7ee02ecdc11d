// The app's lifecycle as a phone delivers it: going to the background (pause, and progress on
// disk before the system may kill the process), coming back, termination, low memory, and lost
// textures. The time-critical events are taken in SDL's event watch, which may run on another
// thread than the game: it waits, bounded, for the game to be between two steps.
#pragma once

#include <SDL.h>

#include <atomic>
#include <mutex>
#include <optional>
#include <string_view>

namespace ts {
class Engine;
class SdlRenderer;
}  // namespace ts

class WindowEvents;

class Lifecycle {
  public:
    Lifecycle(ts::Engine& engine, ts::SdlRenderer& renderer, WindowEvents& session);
    ~Lifecycle();
    Lifecycle(const Lifecycle&) = delete;
    Lifecycle& operator=(const Lifecycle&) = delete;

    // Held by the main loop whenever game code runs.
    std::recursive_timed_mutex& gate() { return gate_; }
    // Takes the lifecycle events of the main loop's queue; false for every other event.
    bool handle(const SDL_Event& e);
    // Carries out what the event watch could not (the game was busy for too long).
    void runPending();
    bool terminating() const { return terminating_; }

  private:
    static int SDLCALL watch(void* self, SDL_Event* e);
    void takeNow(Uint32 type);
    void enterBackground();
    void enterForeground();
    void terminate();
    void lowMemory();
    void texturesLost();

    ts::Engine& engine_;
    ts::SdlRenderer& renderer_;
    WindowEvents& session_;
    std::recursive_timed_mutex gate_;
    std::atomic<Uint32> pending_{0};
    bool terminating_ = false;
};
