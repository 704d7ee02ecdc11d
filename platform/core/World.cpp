/*
 * Holds one process-wide pointer to the current World, through which free functions such as
 * isAlive reach it without being passed one. Code that calls current() gets an exception when none
 * is set, while isAlive just answers false. Exceptions from guarded calls end as log lines.
 */
#include "platform/core/World.h"

#include <stdexcept>

#include "platform/core/Controller.h"
#include "platform/log/Log.h"

namespace ts {

namespace {
World* gCurrent = nullptr;
}  // namespace

World::World() = default;

World::~World() {
    forgetCurrent();
}

World& World::current() {
    if (gCurrent == nullptr) throw std::logic_error("no engine is running");
    return *gCurrent;
}

bool World::hasCurrent() {
    return gCurrent != nullptr;
}

void World::makeCurrent() {
    gCurrent = this;
}

void World::forgetCurrent() {
    // Another world may have become current since, and destroying this one must not unset it.
    if (gCurrent == this) gCurrent = nullptr;
}

bool isAlive(ObjectHandle h) {
    return gCurrent != nullptr && gCurrent->isAlive(h);
}

void throwNullRef(const char* typeName) {
    throw NullRefError(std::string("use of a destroyed or unset reference (") + typeName + ")");
}

void scheduleWait(Task::Handle task, WaitKind kind, double seconds, Function<bool()> until) {
    World::current().scheduleWait(task, kind, seconds, std::move(until));
}

void World::guarded(std::string_view what, const std::function<void()>& fn) {
    try {
        fn();
    } catch (const std::exception& e) {
        log::error(std::string(what) + " failed: " + e.what());
    } catch (...) {
        log::error(std::string(what) + " failed with an unknown exception");
    }
}

void World::logStepFailure(const Controller& c, const char* step, std::exception_ptr error) {
    std::string name = std::string(c.typeName()) + "." + step;
    // Rethrowing inside guarded lets its handlers read the message from the stored exception.
    guarded(name, [&] { std::rethrow_exception(error); });
}

}  // namespace ts
