/*
 * Handles the system's app events in two ways. Urgent ones are worked on inside an SDL event
 * watch, before the event reaches the queue; the rest are handled when the frame loop passes them
 * to handle(). Both work under the gate that the loop holds during a step, and an urgent event
 * that cannot get the gate in time is left in pending_ for runPending().
 */
#include "app/Lifecycle.h"

#include <chrono>
#include <string>

#include "app/WindowEvents.h"
#include "platform/engine/Engine.h"
#include "platform/log/Log.h"
#include "platform/sdl/SdlRenderer.h"

namespace {

// Longer than any frame; short enough that a phone does not call the app unresponsive.
constexpr auto kGateWait = std::chrono::milliseconds(1000);

bool isTimeCritical(Uint32 type) {
    return type == SDL_APP_WILLENTERBACKGROUND || type == SDL_APP_TERMINATING ||
           type == SDL_APP_LOWMEMORY;
}

}  // namespace

Lifecycle::Lifecycle(ts::Engine& engine, ts::SdlRenderer& renderer, WindowEvents& session)
    : engine_(engine), renderer_(renderer), session_(session) {
    // SDL holds a bare pointer to this object from here on, so the destructor has to remove the
    // watch with the same function and pointer.
    SDL_AddEventWatch(&Lifecycle::watch, this);
}

Lifecycle::~Lifecycle() {
    SDL_DelEventWatch(&Lifecycle::watch, this);
}

// Runs on whichever thread pushes the event, which is why the work goes through the gate. SDL
// ignores a watch's return value.
int SDLCALL Lifecycle::watch(void* self, SDL_Event* e) {
    if (isTimeCritical(e->type)) static_cast<Lifecycle*>(self)->takeNow(e->type);
    return 0;
}

// The system may end the process as soon as the event has been delivered: the work is done
// before the watch returns, once the game is between two steps.
void Lifecycle::takeNow(Uint32 type) {
    std::unique_lock lock(gate_, std::defer_lock);
    // The wait is bounded because the step holding the gate may outlast the time the system
    // allows.
    if (!lock.try_lock_for(kGateWait)) {
        ts::log::warning("lifecycle: the game is busy; the event is taken after this frame");
        // There is one slot: a second event that times out before runPending() replaces the first.
        pending_ = type;
        return;
    }
    if (type == SDL_APP_WILLENTERBACKGROUND) enterBackground();
    if (type == SDL_APP_TERMINATING) terminate();
    if (type == SDL_APP_LOWMEMORY) lowMemory();
}

void Lifecycle::runPending() {
    // The slot is emptied before the retry, so an event that times out again can be stored again.
    if (Uint32 type = pending_.exchange(0); type != 0) takeNow(type);
}

bool Lifecycle::handle(const SDL_Event& e) {
    switch (e.type) {
        case SDL_APP_WILLENTERBACKGROUND:
        case SDL_APP_TERMINATING:
        case SDL_APP_LOWMEMORY:
            return true;  // taken in the watch already
        case SDL_APP_DIDENTERBACKGROUND:
        case SDL_APP_WILLENTERFOREGROUND:
            return true;
        case SDL_APP_DIDENTERFOREGROUND: {
            // FrameLoop::deliver already holds the gate when it calls this, so the gate must let
            // one thread lock it twice.
            std::lock_guard lock(gate_);
            enterForeground();
            return true;
        }
        case SDL_RENDER_TARGETS_RESET:
        case SDL_RENDER_DEVICE_RESET: {
            std::lock_guard lock(gate_);
            texturesLost();
            return true;
        }
        default:
            return false;
    }
}

void Lifecycle::enterBackground() {
    session_.setAppInBackground(true);
    bool saved = engine_.services().store().flush();
    ts::log::info(saved ? "lifecycle: in the background, progress saved"
                        : "lifecycle: in the background, progress could not be saved");
}

void Lifecycle::enterForeground() {
    session_.setAppInBackground(false);
    // A still screen would otherwise draw nothing new after the return.
    renderer_.invalidate();
    ts::log::info("lifecycle: back in the foreground");
}

void Lifecycle::terminate() {
    // The frame loop checks this around its event polling and ends the run without another step.
    terminating_ = true;
    engine_.setPaused(true);
    bool saved = engine_.services().store().flush();
    ts::log::info(saved ? "lifecycle: terminating, progress saved"
                        : "lifecycle: terminating, progress could not be saved");
}

void Lifecycle::lowMemory() {
    // Counted before the release, so that the log can tell how many sprites went.
    size_t before = engine_.services().resources().cachedSprites();
    engine_.services().resources().releaseMemory();
    renderer_.releaseUndrawnTextures();
    ts::log::info("lifecycle: low memory; decoded pictures dropped, " +
                  std::to_string(before - engine_.services().resources().cachedSprites()) +
                  " unused pictures forgotten");
}

void Lifecycle::texturesLost() {
    renderer_.resetTextures();
    ts::log::info("lifecycle: textures lost; every one is made again from its picture");
}
