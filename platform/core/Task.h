// Timed tasks: controller methods written as C++20 coroutines whose steps are separated by
// waits in game time, frames, or until something is ready (an HTTP request).
#pragma once

#include <coroutine>
#include <exception>
#include <utility>

#include "platform/base/Function.h"

namespace ts {

struct TaskState;  // the scheduler's record of a running task

class Task {
  public:
    struct promise_type {
        TaskState* state = nullptr;
        std::exception_ptr error;

        Task get_return_object() {
            return Task(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { error = std::current_exception(); }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Task() = default;
    explicit Task(Handle h) : handle_(h) {}
    Task(Task&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
    Task& operator=(Task&& other) noexcept {
        if (this != &other) {
            if (handle_) handle_.destroy();
            handle_ = std::exchange(other.handle_, {});
        }
        return *this;
    }
    ~Task() {
        if (handle_) handle_.destroy();
    }
    Handle release() { return std::exchange(handle_, {}); }

  private:
    Handle handle_;
};

enum class WaitKind { None, Seconds, NextFrame, EndOfFrame, Until };

// Records what the suspended task waits for; the scheduler decides when it resumes.
void scheduleWait(Task::Handle task, WaitKind kind, double seconds, Function<bool()> until);

struct WaitAwaiter {
    WaitKind kind;
    double seconds = 0.0;
    Function<bool()> until;

    bool await_ready() const noexcept { return false; }
    void await_suspend(Task::Handle h) { scheduleWait(h, kind, seconds, std::move(until)); }
    void await_resume() const noexcept {}
};

// Resumes in the first frame at or after `s` seconds of game time, never in the current frame.
inline WaitAwaiter seconds(double s) {
    return {WaitKind::Seconds, s, {}};
}
inline WaitAwaiter nextFrame() {
    return {WaitKind::NextFrame, 0.0, {}};
}
// Resumes after the current frame has been rendered.
inline WaitAwaiter endOfFrame() {
    return {WaitKind::EndOfFrame, 0.0, {}};
}
// Resumes in the first later frame in which `ready` returns true (checked once a frame).
inline WaitAwaiter waitUntil(Function<bool()> ready) {
    return {WaitKind::Until, 0.0, std::move(ready)};
}

}  // namespace ts
