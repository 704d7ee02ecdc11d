#include "app/IdleWait.h"

#include <chrono>
#include <cmath>
#include <string_view>

namespace {

// SDL's own marker of the end of a pump is no event anyone sent.
constexpr Uint32 kPollSentinel = SDL_POLLSENTINEL;

bool anyEventQueued() {
    return SDL_PeepEvents(nullptr, 1, SDL_PEEKEVENT, SDL_FIRSTEVENT, kPollSentinel - 1) > 0 ||
           SDL_PeepEvents(nullptr, 1, SDL_PEEKEVENT, kPollSentinel + 1, SDL_LASTEVENT) > 0;
}

}  // namespace

IdleWait::IdleWait() {
    const char* driver = SDL_GetCurrentVideoDriver();
    std::string_view d = driver != nullptr ? driver : "";
    deviceWait_ = d == "x11" || d == "wayland" || d == "windows" || d == "cocoa";
    if (!deviceWait_) SDL_AddEventWatch(&IdleWait::onEvent, this);
}

IdleWait::~IdleWait() {
    if (!deviceWait_) SDL_DelEventWatch(&IdleWait::onEvent, this);
}

int IdleWait::onEvent(void* self, SDL_Event* event) {
    if (event->type == kPollSentinel) return 0;
    auto* w = static_cast<IdleWait*>(self);
    {
        std::lock_guard lock(w->mutex_);
        w->pushed_ = true;
    }
    w->woken_.notify_one();
    return 0;
}

void IdleWait::sleep(double seconds) {
    if (seconds <= 0) return;
    if (deviceWait_) {
        // A null event: the one that ends the wait stays in the queue.
        SDL_WaitEventTimeout(nullptr, static_cast<int>(std::ceil(seconds * 1000)));
        return;
    }
    SDL_PumpEvents();  // outside the lock: pumping may run the watch
    std::unique_lock lock(mutex_);
    // The watch runs before its event is queued: a push since the last sleep ends this one
    // too, even if the queue still looked empty.
    if (!pushed_ && !anyEventQueued())
        woken_.wait_for(lock, std::chrono::duration<double>(seconds), [this] { return pushed_; });
    pushed_ = false;
}
