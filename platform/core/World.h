// The world scene objects live in, as the folders below the engine see it: making, finding and
// walking objects, running their controllers' tasks and delayed calls, and the services a
// component reaches through its object (content, the sound mixer, input, the camera). The
// engine is the one world; this interface keeps the lower folders from depending on it.
#pragma once

#include <exception>
#include <functional>
#include <string>
#include <string_view>

#include "platform/base/Function.h"
#include "platform/base/Math.h"
#include "platform/core/Ref.h"
#include "platform/core/Task.h"

namespace ts {

class AudioBackend;
class Camera;
class Controller;
class Input;
class Object;
class Resources;

class World {
  public:
    struct Clip {
        Vec2 min;
        Vec2 max;
    };

    // The running world (the engine made last and not yet gone).
    static World& current();
    static bool hasCurrent();

    virtual Object& createObject(std::string name, Object* parent = nullptr) = 0;
    virtual bool isAlive(ObjectHandle handle) const = 0;
    // The live object behind a handle, or null.
    virtual Object* objectFor(ObjectHandle handle) const = 0;
    virtual void reparent(Object& object, Object* parent) = 0;
    // Walks active objects in drawing order with the clip rectangle of the scrolling
    // viewports they are in (null: not clipped).
    virtual void walkClipped(const std::function<void(Object&, const Clip*)>& fn) const = 0;

    virtual void startTask(Controller& owner, Task task, std::string_view name) = 0;
    virtual void invoke(Controller& owner, std::string_view method, double delay) = 0;
    virtual void scheduleWait(Task::Handle h, WaitKind kind, double seconds,
                              Function<bool()> until) = 0;
    // See Controller::holdClock.
    virtual void holdClock(Controller& owner, bool held) = 0;
    // Code that polls something in its frame step asks for the next frame, in every frame it
    // needs one; wakeAt() asks for a frame at a game time (a time-out it watches). Without
    // either, a still screen sleeps until its first timed thing or the next input.
    virtual void requestFrame() = 0;
    virtual void wakeAt(double gameTime) = 0;

    virtual Resources& resources() = 0;
    virtual AudioBackend& audio() = 0;
    virtual Input& input() = 0;
    virtual Camera& camera() = 0;
    virtual const Camera& camera() const = 0;

    // Runs fn; an exception is logged with `what` and goes no further.
    static void guarded(std::string_view what, const std::function<void()>& fn);
    // The same for a controller's step; the name is put together only when something fails.
    template <class Fn>
    static void guardedStep(const Controller& c, const char* step, Fn&& fn) {
        try {
            fn();
        } catch (...) {
            logStepFailure(c, step, std::current_exception());
        }
    }
    static void logStepFailure(const Controller& c, const char* step, std::exception_ptr error);

  protected:
    World();
    virtual ~World();
    // The engine makes itself the running world when made and at every frame, and stops being
    // it before its objects go.
    void makeCurrent();
    void forgetCurrent();
    World(const World&) = delete;
    World& operator=(const World&) = delete;
};

}  // namespace ts
