// Sleeping through still frames. When a frame drew nothing and nothing needs the next one, the
// player blocks here until an event arrives or the next timed thing is due, instead of stepping
// sixty times a second for a screen that does not change.
#pragma once

#include <SDL.h>

#include <condition_variable>
#include <mutex>

class IdleWait {
  public:
    IdleWait();
    ~IdleWait();
    IdleWait(const IdleWait&) = delete;
    IdleWait& operator=(const IdleWait&) = delete;

    // Returns once an event is queued (it stays there for the frame to take) or `seconds`
    // have passed.
    void sleep(double seconds);

  private:
    static int onEvent(void* self, SDL_Event* event);

    // Video drivers that block in their own event wait; on the others (the dummy driver, a
    // phone's) SDL's wait polls every millisecond, so the sleep is this condition variable,
    // woken by an event watch when anything pushes an event.
    bool deviceWait_ = false;
    std::mutex mutex_;
    std::condition_variable woken_;
    bool pushed_ = false;
};
