// Timed tasks (coroutines) and delayed calls: each belongs to a controller and dies with its
// object; every wait resumes in a later frame. And when the next frame is needed at all.
#include <algorithm>

#include "platform/core/Controller.h"
#include "platform/engine/Engine.h"
#include "platform/fx/Animator.h"
#include "platform/fx/ParticleEmitter.h"
#include "platform/log/Log.h"
#include "platform/scene/ScrollView.h"

namespace ts {

// Runs coroutines and delayed method calls against the engine's clock and frame counter. A task
// runs at once up to its first wait, which scheduleWait notes in its TaskState; resumeTasks, with
// one pass for end-of-frame waits and one for the others, picks those that are due and continues
// them. Finished and cancelled tasks share one flag and stay in tasks_ until sweepTasks destroys
// their coroutine frames. Delayed calls follow the same timing rules, and holding a controller's
// clock stops both. nextWake reads all this to tell how long the loop may sleep.
void Engine::startTask(Controller& owner, Task task, std::string_view name) {
    Task::Handle h = task.release();
    if (!h) return;
    auto state = std::make_unique<TaskState>();
    state->handle = h;
    state->owner = owner.object().handle();
    state->controller = &owner;
    state->name = std::string(owner.typeName()) + "." + std::string(name);
    // Must be set before the first resume, because scheduleWait finds the task through its
    // promise.
    h.promise().state = state.get();
    // Stays valid while the body runs, even if that starts more tasks: tasks_ may reallocate, but
    // each TaskState is allocated on its own.
    TaskState& t = *state;
    tasks_.push_back(std::move(state));
    if (!isAlive(t.owner)) {
        // The body never runs; the entry is left for sweepTasks, which destroys the coroutine.
        t.cancelled = true;
        return;
    }
    h.resume();
    finishTask(t);
}

// Called after each resume and does nothing until the body has ended. An exception that ended it
// is only logged here, so it does not reach whoever resumed the task.
void Engine::finishTask(TaskState& t) {
    if (!t.handle || !t.handle.done()) return;
    if (t.handle.promise().error) {
        try {
            std::rethrow_exception(t.handle.promise().error);
        } catch (const std::exception& e) {
            log::error(t.name + " failed: " + e.what());
        } catch (...) {
            log::error(t.name + " failed with an unknown exception");
        }
    }
    t.cancelled = true;  // finished: swept like a cancelled one
}

void Engine::scheduleWait(Task::Handle h, WaitKind kind, double seconds, Function<bool()> until) {
    TaskState* t = h.promise().state;
    if (t == nullptr) return;
    t->kind = kind;
    t->due = time_ + seconds;
    // Keeps a wait of 0 seconds from resuming at once: asked for in frame 50, it is due in frame
    // 51 at the earliest.
    t->frame = frame_;
    t->until = std::move(until);
}

void Engine::resumeTasks(bool endOfFrame) {
    std::vector<TaskState*> ready;
    for (auto& t : tasks_) {
        if (t->cancelled || t->handle.done()) continue;
        bool due = false;
        switch (t->kind) {
            case WaitKind::Seconds:
                // A live task's controller is alive: destroying its object cancels the task.
                due = frame_ > t->frame && time_ + 1e-9 >= t->due &&
                      !(t->controller != nullptr && t->controller->clockHeld());
                break;
            case WaitKind::NextFrame:
                due = frame_ > t->frame;
                break;
            case WaitKind::EndOfFrame:
                // No frame check here: a wait asked for earlier in a frame is met at that frame's
                // end. One asked for during the end-of-frame pass is not in ready and waits for
                // the next.
                due = endOfFrame;
                break;
            case WaitKind::Until:
                due = frame_ > t->frame;
                break;
            case WaitKind::None:
                break;
        }
        if (due && (t->kind == WaitKind::EndOfFrame) == endOfFrame) ready.push_back(t.get());
    }
    // Resumed from a separate list because a body may start tasks and so change tasks_. Each is
    // checked again, as one resumed before it may have destroyed its owner.
    for (TaskState* t : ready) {
        if (t->cancelled || !isAlive(t->owner)) continue;
        if (t->kind == WaitKind::Until) {
            bool ok = false;
            guarded(t->name, [&] { ok = t->until(); });
            if (!ok) continue;
        }
        // Reset before resuming, since the body may set its next wait during the resume and
        // clearing afterwards would wipe it.
        t->kind = WaitKind::None;
        t->until = nullptr;
        t->handle.resume();
        finishTask(*t);
    }
}

// Destroying the handle also destroys the coroutine's locals, so this must not run from inside a
// task that is being swept.
void Engine::sweepTasks() {
    for (auto it = tasks_.begin(); it != tasks_.end();) {
        TaskState& t = **it;
        if (t.cancelled || !isAlive(t.owner)) {
            if (t.handle) t.handle.destroy();
            it = tasks_.erase(it);
        } else {
            ++it;
        }
    }
}

size_t Engine::pendingTasks() const {
    return static_cast<size_t>(std::count_if(tasks_.begin(), tasks_.end(), [this](const auto& t) {
        return !t->cancelled && isAlive(t->owner);
    }));
}

// The name is looked up now, so a wrong one is reported at the call and not after the delay. Even
// with a delay of 0 the method runs in a later frame.
void Engine::invoke(Controller& owner, std::string_view method, double delay) {
    const MethodInfo* m = owner.classInfo().method(method);
    if (m == nullptr) {
        log::error(std::string(owner.typeName()) + " has no method '" + std::string(method) +
                   "' to call later");
        return;
    }
    invokes_.push_back({owner.object().handle(), &owner, m,
                        std::string(owner.typeName()) + "." + std::string(method), time_ + delay,
                        frame_});
}

// Releasing moves each due time by the length of the hold. A wait due at 12, held from 10 to 15,
// becomes due at 17 and still has its 2 seconds left. Waits for a frame or a condition are not
// held.
void Engine::holdClock(Controller& owner, bool held) {
    // A second hold is ignored, so the first start time stands.
    if (held == owner.clockHeld()) return;
    if (held) {
        owner.clockHeldAt_ = time_;
        return;
    }
    const double lasted = time_ - owner.clockHeldAt_;
    owner.clockHeldAt_ = -1.0;
    for (auto& t : tasks_)
        if (!t->cancelled && t->controller == &owner && t->kind == WaitKind::Seconds)
            t->due += lasted;
    for (Invoke& i : invokes_)
        if (i.controller == &owner) i.due += lasted;
}

void Engine::runInvokes() {
    // Due calls are moved out before any runs, because a called method may add delayed calls or
    // destroy objects, and both change invokes_. They run in the order they were added, not by due
    // time.
    std::vector<Invoke> due;
    for (auto it = invokes_.begin(); it != invokes_.end();) {
        // Destroying an object drops its delayed calls, so the controller is alive here.
        if (frame_ > it->frame && time_ + 1e-9 >= it->due && !it->controller->clockHeld()) {
            due.push_back(*it);
            it = invokes_.erase(it);
        } else {
            ++it;
        }
    }
    for (const Invoke& i : due) {
        // An earlier call in this batch may have destroyed the owner, and cancelOwnedBy does not
        // reach these copies.
        if (!isAlive(i.owner)) continue;
        guarded(i.name, [&] { i.method->call(*i.controller); });
    }
}

// Answers busy when the very next frame is needed, otherwise the earliest known time. With wakeAt_
// at 20, a task due at 12.5 and a call due at 11, that is 11.
Engine::Wake Engine::nextWake() const {
    Wake busy;
    if (frameRequested_ || pendingScene_ || services_.needsNextFrame()) return busy;
    Wake w{false, wakeAt_};
    for (const auto& t : tasks_) {
        if (t->cancelled || t->handle.done() || !isAlive(t->owner)) continue;
        // Only timed waits have a known moment; frame and condition waits need every frame to be
        // run.
        if (t->kind == WaitKind::Seconds)
            w.at = std::min(w.at, t->due);
        else if (t->kind != WaitKind::None)
            return busy;
    }
    for (const Invoke& i : invokes_) w.at = std::min(w.at, i.due);
    for (const TimedDestroy& d : timedDestroys_) w.at = std::min(w.at, d.due);
    bool moving = false;
    walk(
        [&](Object& o) {
            for (const auto& c : o.components()) {
                Component* comp = c.get();
                if (!comp->enabled) continue;
                if (auto* a = componentAs<Animator>(comp))
                    moving = moving || a->isPlaying();
                else if (auto* p = componentAs<ParticleEmitter>(comp))
                    moving = moving || !p->burstDone() || !p->particles().empty();
                else if (auto* v = componentAs<ScrollView>(comp))
                    moving = moving || v->moving();
            }
        },
        true);
    return moving ? busy : w;
}

}  // namespace ts
