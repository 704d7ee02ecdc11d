/*
 * Owns the objects, tasks and services of a running game and moves them on by one frame per
 * step(). Objects live in reusable slots, and handles carry index, generation and world id so that
 * isAlive() can tell a stale one. Destroying only marks: removeDestroyed() frees the marked
 * objects at fixed points, which keeps raw pointers gathered for a pass readable until it ends.
 * Scene loads are requests too, carried out early in the next step(). Hit tests and drawing share
 * one clipped walk of the object tree, so they agree on order and visibility.
 */
#include "platform/core/Engine.h"

#include <algorithm>

#include "platform/audio/SoundChannel.h"
#include "platform/core/Controller.h"
#include "platform/fx/Animator.h"
#include "platform/fx/ParticleEmitter.h"
#include "platform/java/GameMessages.h"
#include "platform/log/Log.h"
#include "platform/scene/Button.h"
#include "platform/scene/GridLayout.h"
#include "platform/scene/Image.h"
#include "platform/scene/Label.h"
#include "platform/scene/SceneLoader.h"
#include "platform/scene/ScrollView.h"

namespace ts {

namespace {
// The engine behind Engine::current() and the free functions below: the newest one constructed, or
// the one whose step() began last.
Engine* gCurrent = nullptr;
// Numbers the engines of the process, so a handle from an earlier engine does not match a slot of
// a later one.
uint32_t gNextWorld = 1;
}  // namespace

// With no engine running nothing is alive, so a handle that outlives its engine can still be asked
// about without an exception.
bool isAlive(ObjectHandle h) {
    return gCurrent != nullptr && gCurrent->isAlive(h);
}

void throwNullRef(const char* typeName) {
    throw NullRefError(std::string("use of a destroyed or unset reference (") + typeName + ")");
}

void scheduleWait(Task::Handle task, WaitKind kind, double seconds, std::function<bool()> until) {
    Engine::current().scheduleWait(task, kind, seconds, std::move(until));
}

Engine::Engine(EngineConfig config) : config_(std::move(config)), worldId_(gNextWorld++) {
    gCurrent = this;
    slots_.reserve(1024);
    resources_.setContentRoot(config_.contentRoot);
    // Without a data folder the store lives in memory, and no log file, language file or thumbnail
    // folder is set.
    if (config_.dataDir.empty()) {
        store_ = Store::openInMemory();
    } else {
        // The log first, so that what the store finds at open is in it.
        log::setFile(config_.dataDir / "twinsight.log");
        store_ = std::make_unique<Store>(config_.dataDir);
        localization_.setMemoryFile(config_.dataDir / "language.txt");
        SpriteData::setThumbnailFolder(config_.dataDir / "thumbnails");
    }
    if (auto table = resources_.resolve("localization", {".json"})) localization_.loadFile(*table);
    http_ = std::make_unique<HttpClient>();
    // Gives audio_ and device_ a value from the start, until setAudio() and setDevice() replace
    // them.
    audio_ = std::make_unique<SilentAudio>();
    device_ = std::make_unique<DeviceServices>();
}

Engine::~Engine() {
    // Tasks first: their frames may hold requests and references into objects.
    for (auto& t : tasks_)
        if (t->handle) t->handle.destroy();
    tasks_.clear();
    if (store_) store_->commit();
    sceneRoots_.clear();
    persistentRoots_.clear();
    slots_.clear();
    // Left alone if a newer engine has taken over, which must stay the current one.
    if (gCurrent == this) gCurrent = nullptr;
}

Engine& Engine::current() {
    if (gCurrent == nullptr) throw std::logic_error("no engine is running");
    return *gCurrent;
}

bool Engine::hasCurrent() {
    return gCurrent != nullptr;
}

void Engine::setAudio(std::unique_ptr<AudioBackend> audio) {
    audio_ = std::move(audio);
}
void Engine::setDevice(std::unique_ptr<DeviceServices> device) {
    device_ = std::move(device);
}

// ---------------------------------------------------------------- objects

Object& Engine::createObject(std::string name, Object* parent) {
    uint32_t index;
    // A freed slot is reused before the table grows. removeDestroyed() has raised its generation,
    // so handles to the earlier occupant stay dead: if slot 5 was freed at generation 2, the new
    // object gets generation 3.
    if (!freeSlots_.empty()) {
        index = freeSlots_.back();
        freeSlots_.pop_back();
    } else {
        index = static_cast<uint32_t>(slots_.size());
        slots_.push_back({});
    }
    Slot& s = slots_[index];
    s.object = std::make_unique<Object>(*this, ObjectHandle{index, s.generation, worldId_},
                                        std::move(name));
    Object& o = *s.object;
    // A child inherits its parent's persistence; a parentless object joins the scene's roots and
    // goes with the scene unless keepAcrossScenes() moves it.
    if (parent != nullptr) {
        o.parent_ = parent;
        parent->children_.push_back(&o);
        o.persistent_ = parent->persistent_;
    } else {
        sceneRoots_.push_back(&o);
    }
    return o;
}

bool Engine::isAlive(ObjectHandle h) const {
    // The range test must come before slots_ is indexed. A marked object counts as dead at once,
    // although its memory stays until removeDestroyed().
    if (h.world != worldId_ || h.index >= slots_.size()) return false;
    const Slot& s = slots_[h.index];
    return s.generation == h.generation && s.object != nullptr && !s.object->destroyed_;
}

// Moves o with its subtree under parent, or to the roots when parent is null. A child takes over
// the new parent's persistence, while an object made a root keeps its own flag, which picks the
// root list. The parent must not be o or one of its descendants, since the recursive walks would
// not end on such a loop.
void Engine::reparent(Object& o, Object* parent) {
    auto detach = [&o](std::vector<Object*>& v) { std::erase(v, &o); };
    if (o.parent_ != nullptr)
        detach(o.parent_->children_);
    else {
        detach(sceneRoots_);
        detach(persistentRoots_);
    }
    o.parent_ = parent;
    if (parent != nullptr) {
        parent->children_.push_back(&o);
    } else {
        (o.persistent_ ? persistentRoots_ : sceneRoots_).push_back(&o);
    }
    bool persistent = parent != nullptr ? parent->persistent_ : o.persistent_;
    std::function<void(Object&)> mark = [&](Object& x) {
        x.persistent_ = persistent;
        for (Object* c : x.children_) mark(*c);
    };
    mark(o);
}

// Persistence belongs to whole trees, because a scene load destroys by root. For a child, the
// entire tree of its root is therefore marked and moved to persistentRoots_.
void Engine::keepAcrossScenes(Object& o) {
    Object* root = &o;
    while (root->parent_ != nullptr) root = root->parent_;
    if (root != &o) {
        log::warning("keepAcrossScenes: '" + o.path() + "' is not a root; its root survives");
    }
    if (root->persistent_) return;
    std::erase(sceneRoots_, root);
    persistentRoots_.push_back(root);
    std::function<void(Object&)> mark = [&](Object& x) {
        x.persistent_ = true;
        for (Object* c : x.children_) mark(*c);
    };
    mark(*root);
}

// A delayed destruction queues only the handle and due time, since the object may be gone by then.
// Without a delay the object is dead on return but its memory stays until removeDestroyed(), so a
// controller can destroy its own object and still finish its method.
void Engine::destroy(Object& o, double delay) {
    if (o.destroyed_) return;
    if (delay > 0.0) {
        timedDestroys_.push_back({o.handle(), time_ + delay});
        return;
    }
    markDestroyed(o);
}

void Engine::markDestroyed(Object& o) {
    std::function<void(Object&)> mark = [&](Object& x) {
        // The subtree was walked when this object was marked, so the descent stops here.
        if (x.destroyed_) return;
        x.destroyed_ = true;
        cancelOwnedBy(x.handle());
        for (Object* c : x.children_) mark(*c);
    };
    mark(o);
    anyDestroyed_ = true;
}

// Tasks are only flagged: one of them may be running right now and have asked for this
// destruction, and its coroutine must not be destroyed before it suspends. sweepTasks() frees it
// later. Queued calls can go at once because runInvokes() works on copies.
void Engine::cancelOwnedBy(ObjectHandle owner) {
    for (auto& t : tasks_)
        if (t->owner == owner) t->cancelled = true;
    std::erase_if(invokes_, [&](const Invoke& i) { return i.owner == owner; });
}

// Frees what markDestroyed() has marked. It must run between passes, not inside one, because the
// passes hold raw pointers. Tasks are swept first, as their coroutines may refer to objects, and
// each list is pruned before the descent, so visit() meets only objects that stay.
void Engine::removeDestroyed() {
    if (!anyDestroyed_) return;
    anyDestroyed_ = false;
    sweepTasks();
    std::function<void(Object&)> release = [&](Object& x) {
        // Children first, while x still exists to list them. Raising the generation makes the old
        // handles stale before the slot is offered for reuse.
        for (Object* c : x.children_) release(*c);
        Slot& s = slots_[x.handle_.index];
        ++s.generation;
        freeSlots_.push_back(x.handle_.index);
        // Taken out of the slot first, so whatever the destructor runs finds the slot empty and
        // the object dead.
        std::unique_ptr<Object> dead = std::move(s.object);
        dead.reset();
    };
    auto prune = [&](std::vector<Object*>& list) {
        std::vector<Object*> gone;
        for (Object* o : list)
            if (o->destroyed_) gone.push_back(o);
        // Must precede release(): the predicate reads each object, which would be freed memory
        // afterwards.
        std::erase_if(list, [](Object* o) { return o->destroyed_; });
        for (Object* o : gone) release(*o);
    };
    std::function<void(Object&)> visit = [&](Object& x) {
        prune(x.children_);
        for (Object* c : x.children_) visit(*c);
    };
    prune(persistentRoots_);
    prune(sceneRoots_);
    for (Object* r : persistentRoots_) visit(*r);
    for (Object* r : sceneRoots_) visit(*r);
}

std::vector<Object*> Engine::roots() const {
    // Persistent roots come first, so walks, name lookups, hit tests and drawing meet them before
    // the scene's own.
    std::vector<Object*> all = persistentRoots_;
    all.insert(all.end(), sceneRoots_.begin(), sceneRoots_.end());
    return all;
}

// Visits parents before children and siblings in list order; with activeOnly, an inactive object
// hides its whole subtree. The roots are a copy and the child count is read again on each turn, so
// fn may create objects: new children of the visited object are still reached, new roots are not.
void Engine::walk(const std::function<void(Object&)>& fn, bool activeOnly) const {
    std::function<void(Object&)> visit = [&](Object& o) {
        if (o.destroyed_ || (activeOnly && !o.active_)) return;
        fn(o);
        for (size_t i = 0; i < o.children_.size(); ++i) visit(*o.children_[i]);
    };
    for (Object* r : roots()) visit(*r);
}

// Returns the first match in walk order among active objects. The walk cannot stop early, so the
// null test ignores later matches.
Object* Engine::find(std::string_view name) const {
    Object* found = nullptr;
    walk(
        [&](Object& o) {
            if (found == nullptr && o.name() == name) found = &o;
        },
        true);
    return found;
}

// Roots may share a name: if the rest of the path is not found under one, the next root of that
// name is tried. For "Menu/Play" the head is "Menu" and "Play" is looked up below it; a path
// without a slash names a root.
Object* Engine::findPath(std::string_view path) const {
    size_t slash = path.find('/');
    std::string_view head = path.substr(0, slash);
    for (Object* r : roots()) {
        if (r->destroyed_ || r->name() != head) continue;
        if (slash == std::string_view::npos) return r;
        if (Object* o = r->findPath(path.substr(slash + 1))) return o;
    }
    return nullptr;
}

Object* Engine::instantiate(std::string_view templatePath, Object* parent) {
    auto file = resources_.templateFile(templatePath);
    if (file == nullptr) return nullptr;
    std::vector<Object*> built = SceneLoader::build(*this, *file, parent);
    if (built.empty()) return nullptr;
    // An inactive object gets no load step here; runControllerSteps() makes up for it once the
    // object is active.
    runLoadSteps(*built.front());
    return built.front();
}

// ---------------------------------------------------------------- scenes

void Engine::loadScene(int index) {
    if (index < 0 || index >= sceneCount()) {
        log::error("loadScene: no scene with index " + std::to_string(index));
        return;
    }
    // Only recorded, since the caller may be a controller of the very scene to be torn down. A
    // later request before the next step() replaces this one.
    pendingScene_ = config_.scenes[static_cast<size_t>(index)];
    pendingIndex_ = index;
}

void Engine::reloadScene() {
    if (sceneIndex_ >= 0) loadScene(sceneIndex_);
}

void Engine::loadSceneFile(std::string path) {
    pendingScene_ = std::move(path);
    // No index belongs to a scene given by path, so reloadScene() does nothing while it is
    // current.
    pendingIndex_ = -1;
}

// Tears down the old scene completely before building the new one; persistent roots stay. If the
// file cannot be loaded, only those remain, with the index already set and the name empty.
void Engine::performSceneLoad() {
    // Taken and cleared first, so that a load step asking for another scene leaves a fresh request
    // for the next step().
    std::string path = *pendingScene_;
    int index = pendingIndex_;
    pendingScene_.reset();

    for (Object* r : sceneRoots_) markDestroyed(*r);
    removeDestroyed();
    timedDestroys_.clear();
    pressed_ = {};
    selected_ = {};

    sceneIndex_ = index;
    sceneName_.clear();
    sceneBack_.clear();
    std::string error;
    std::shared_ptr<const SceneFile> file = resources_.sceneFile(path, &error);
    if (file == nullptr) {
        log::error("cannot load scene: " + error);
        return;
    }
    sceneName_ = file->name;
    sceneBack_ = file->back;
    std::vector<Object*> built = SceneLoader::build(*this, *file, nullptr);
    for (Object* r : built)
        if (!r->destroyed_) runLoadSteps(*r);
    // Comes after the build, when the new scene already holds the sprites it shares with the old
    // one.
    resources_.releaseUnusedSprites();
}

// Gathers the controllers of the active part of the tree before calling one, because load() may
// add or destroy objects. Unlike runControllerSteps() it does not look at enabled, so disabled
// controllers load here too.
void Engine::runLoadSteps(Object& root) {
    std::vector<Controller*> ctrls;
    std::function<void(Object&)> visit = [&](Object& o) {
        if (o.destroyed_ || !o.active_) return;
        for (const auto& c : o.components())
            if (auto* k = asController(c.get()); k != nullptr && !k->loaded_) ctrls.push_back(k);
        for (Object* c : o.children_) visit(*c);
    };
    if (root.activeInHierarchy() || (root.parent_ == nullptr && root.active_)) visit(root);
    for (Controller* c : ctrls) {
        Ref<Controller> alive(c);
        if (!alive || c->loaded_) continue;
        // Set before the call, so a load() that throws is not repeated every frame.
        c->loaded_ = true;
        guarded(std::string(c->typeName()) + ".load", [c] { c->load(); });
    }
}

// ---------------------------------------------------------------- the frame

void Engine::guarded(std::string_view what, const std::function<void()>& fn) {
    // An exception ends only this one call: it is logged under the given name and the frame goes
    // on.
    try {
        fn();
    } catch (const std::exception& e) {
        log::error(std::string(what) + " failed: " + e.what());
    } catch (...) {
        log::error(std::string(what) + " failed with an unknown exception");
    }
}

// Rethrows the stored exception inside guarded(), whose handlers then write the log line.
void Engine::logStepFailure(const Controller& c, const char* step, std::exception_ptr error) {
    std::string name = std::string(c.typeName()) + "." + step;
    guarded(name, [&] { std::rethrow_exception(error); });
}

// Runs one frame, and the order matters: clicks and messages reach controllers before their
// frame() of the same step, tasks resume after it, and effects follow, so the picture shows this
// frame's changes. Several engines can take turns, since each step makes its own engine current.
void Engine::step(double dt) {
    gCurrent = this;
    // 1. the clock
    ++frame_;
    // A negative dt counts as zero, so game time does not run backwards.
    deltaTime_ = std::max(0.0, dt);
    time_ += deltaTime_;
    // 2. a pending scene load
    if (pendingScene_) performSceneLoad();
    // 3. input, network, messages from Java
    input_.sample(time_);
    http_->poll();
    // 4. deliver them
    deliverJavaMessages();
    // 5. UI events
    processUiEvents();
    // 6. start and frame steps
    runControllerSteps();
    // 7. timed tasks and delayed calls
    resumeTasks(false);
    runInvokes();
    sweepTasks();
    // 8. animations, particles, due destructions
    advanceEffects();
    for (auto it = timedDestroys_.begin(); it != timedDestroys_.end();) {
        // The tolerance absorbs rounding in the summed clock: from 0, ten steps of 0.1 add up to
        // 0.9999999999999999, which still counts as 1.0.
        if (it->due <= time_ + 1e-9) {
            // Copied before erase() invalidates the entry. The object may have been destroyed in
            // the meantime, which the handle reveals.
            ObjectHandle h = it->target;
            it = timedDestroys_.erase(it);
            if (isAlive(h)) markDestroyed(*slots_[h.index].object);
        } else {
            ++it;
        }
    }
    removeDestroyed();
    // 9. the store
    store_->commit();
    // 10. render, then end-of-frame waits
    if (renderer_ != nullptr) renderer_->render(buildDrawList(), camera_);
    if (afterRender) afterRender();
    // Runs without a renderer too, so end-of-frame waits come due either way.
    resumeTasks(true);
    sweepTasks();
    removeDestroyed();
}

// Acts only on a change. The store is committed right away because an app in the background may be
// ended before another step(). Controllers on inactive objects are told too.
void Engine::setPaused(bool paused) {
    if (paused == paused_) return;
    paused_ = paused;
    store_->commit();
    audio_->setPaused(paused);
    std::vector<Controller*> ctrls;
    walk(
        [&](Object& o) {
            for (const auto& c : o.components())
                if (auto* k = asController(c.get())) ctrls.push_back(k);
        },
        false);
    for (Controller* c : ctrls) {
        Ref<Controller> alive(c);
        if (alive)
            guarded(std::string(c->typeName()) + ".onApplicationPause",
                    [c, paused] { c->onApplicationPause(paused); });
    }
}

// Makes two passes over one list, so that the load and start steps come before the first frame().
// Controllers created during the call are not in the list and wait for the next step().
void Engine::runControllerSteps() {
    std::vector<Controller*> ctrls;
    walk(
        [&](Object& o) {
            for (const auto& c : o.components())
                if (auto* k = asController(c.get()); k != nullptr && k->enabled) ctrls.push_back(k);
        },
        true);
    for (Controller* c : ctrls) {
        // An earlier controller may have destroyed this one's object. The pointer is still
        // readable, since nothing is freed during the pass.
        Ref<Controller> alive(c);
        if (!alive || !c->object().activeInHierarchy()) continue;
        if (!c->loaded_) {
            c->loaded_ = true;
            guardedStep(*c, "load", [c] { c->load(); });
        }
        if (!c->started_ && alive) {
            c->started_ = true;
            guardedStep(*c, "start", [c] { c->start(); });
        }
    }
    for (Controller* c : ctrls) {
        Ref<Controller> alive(c);
        // A controller passed over above because its object was inactive has not started, so it
        // gets no frame() even if the object has been activated since.
        if (!alive || !c->started_ || !c->object().activeInHierarchy()) continue;
        guardedStep(*c, "frame", [c] { c->frame(); });
    }
}

// ---------------------------------------------------------------- tasks

void Engine::startTask(Controller& owner, Task task, std::string_view name) {
    // Takes over the coroutine: from here on the engine must destroy it, in sweepTasks() or its
    // destructor.
    Task::Handle h = task.release();
    if (!h) return;
    auto state = std::make_unique<TaskState>();
    state->handle = h;
    state->owner = owner.object().handle();
    state->controller = &owner;
    state->name = std::string(owner.typeName()) + "." + std::string(name);
    // Needed before the first resume(): the body's first wait reaches scheduleWait(), which finds
    // the record through the promise.
    h.promise().state = state.get();
    // The record is on the heap, so this reference holds even when the body starts further tasks
    // and tasks_ grows.
    TaskState& t = *state;
    tasks_.push_back(std::move(state));
    if (!isAlive(t.owner)) {
        // The owner is already destroyed: the body does not run at all, and the next sweep frees
        // it.
        t.cancelled = true;
        return;
    }
    h.resume();
    finishTask(t);
}

void Engine::finishTask(TaskState& t) {
    // A coroutine that is not done has merely stopped at a wait. A finished one may have left an
    // exception in its promise, which is logged here under the task's name.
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

void Engine::scheduleWait(Task::Handle h, WaitKind kind, double seconds,
                          std::function<bool()> until) {
    TaskState* t = h.promise().state;
    if (t == nullptr) return;
    t->kind = kind;
    t->due = time_ + seconds;
    // Keeps a wait from ending in the frame it began, except an end-of-frame one: a wait of 0
    // seconds begun in frame 10 ends in frame 11 at the earliest.
    t->frame = frame_;
    t->until = std::move(until);
}

// Called twice a step: first for timed, next-frame and condition waits, then after rendering for
// end-of-frame waits alone. Ready tasks are gathered beforehand, because a resumed body may start
// tasks or wait again. A task that waits for the end of the frame again during the late pass
// therefore resumes in the next step.
void Engine::resumeTasks(bool endOfFrame) {
    std::vector<TaskState*> ready;
    for (auto& t : tasks_) {
        if (t->cancelled || t->handle.done()) continue;
        bool due = false;
        switch (t->kind) {
            case WaitKind::Seconds:
                due = frame_ > t->frame && time_ + 1e-9 >= t->due;
                break;
            case WaitKind::NextFrame:
                due = frame_ > t->frame;
                break;
            case WaitKind::EndOfFrame:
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
    for (TaskState* t : ready) {
        // An earlier task of this pass may have destroyed this one's owner.
        if (t->cancelled || !isAlive(t->owner)) continue;
        if (t->kind == WaitKind::Until) {
            // The condition is tested once a frame. If it throws, the error is logged and the
            // answer counts as false, so the task goes on waiting.
            bool ok = false;
            guarded(t->name, [&] { ok = t->until(); });
            if (!ok) continue;
        }
        // Cleared before resume(), since the body may set its next wait through scheduleWait() and
        // clearing afterwards would wipe it.
        t->kind = WaitKind::None;
        t->until = nullptr;
        t->handle.resume();
        finishTask(*t);
    }
}

// Destroys the coroutines of finished, cancelled and ownerless tasks. It must not be called from
// within a task body, because destroying a coroutine that is not suspended is undefined.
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

void Engine::invoke(Controller& owner, std::string_view method, double delay) {
    // Looked up now, so a wrong name is logged at the request and not when the delay ends.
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

void Engine::runInvokes() {
    // Due calls are moved out before one runs, because a called method may queue or cancel calls
    // and so change invokes_. They run in the order queued, not by due time: if 0.2 s was queued
    // before 0.1 s and both come due in one long frame, the 0.2 s call goes first.
    std::vector<Invoke> due;
    for (auto it = invokes_.begin(); it != invokes_.end();) {
        if (frame_ > it->frame && time_ + 1e-9 >= it->due) {
            due.push_back(*it);
            it = invokes_.erase(it);
        } else {
            ++it;
        }
    }
    for (const Invoke& i : due) {
        if (!isAlive(i.owner)) continue;
        guarded(i.name, [&] { i.method->call(*i.controller); });
    }
}

// ---------------------------------------------------------------- messages and UI

void Engine::deliverJavaMessages() {
    for (const java::JavaMessage& m : java::takeMessages()) {
        // Sees active objects only, so a message to an inactive one is logged as a missing target
        // and dropped.
        Object* target = find(m.object);
        if (target == nullptr) {
            log::warning("message " + m.method + " for missing object '" + m.object + "'");
            continue;
        }
        bool delivered = false;
        for (const auto& c : target->components()) {
            auto* k = asController(c.get());
            if (k == nullptr) continue;
            if (const MethodInfo* mi = k->classInfo().method(m.method)) {
                // Set before the call, so a method that throws still counts as a receiver. The
                // loop goes on, and other controllers of the object with this method get the
                // message too.
                delivered = true;
                Ref<Controller> alive(k);
                guarded(std::string(k->typeName()) + "." + m.method, [&] {
                    if (alive) mi->call(*k);
                });
            }
        }
        if (!delivered)
            log::warning("no receiver for message " + m.method + " on '" + m.object + "'");
    }
}

Object* Engine::currentSelected() const {
    return isAlive(selected_) ? slots_[selected_.index].object.get() : nullptr;
}

void Engine::setCurrentSelected(Object* o) {
    selected_ = o != nullptr ? o->handle() : ObjectHandle{};
}

namespace {

// The world rectangle of an object's layout rect.
void worldRect(const Object& o, Vec2& min, Vec2& max) {
    Vec3 c = o.worldPosition();
    Vec3 s = o.worldScale();
    // The absolute scale keeps min below max for mirrored objects: size 100 by 40 at scale (-2, 1)
    // and centre (10, 0) gives x from -90 to 110 and y from -20 to 20.
    float hw = std::abs(o.size.x * s.x) * 0.5f;
    float hh = std::abs(o.size.y * s.y) * 0.5f;
    min = {c.x - hw, c.y - hh};
    max = {c.x + hw, c.y + hh};
}

}  // namespace

// Visits active objects with the rectangle that the scroll views above them leave visible, or null
// where there is none. A scroll view's own object gets the clip from above it; its rectangle
// applies to the children only. fn must not keep the pointer, since each clip lives on the stack
// of one visit.
void Engine::walkClipped(const std::function<void(Object&, const Clip*)>& fn) const {
    std::function<void(Object&, const Clip*)> visit = [&](Object& o, const Clip* clip) {
        if (o.destroyed_ || !o.active_) return;
        fn(o, clip);
        Clip inner;
        const Clip* childClip = clip;
        if (auto* sv = o.get<ScrollView>(); sv != nullptr && sv->enabled) {
            worldRect(o, inner.min, inner.max);
            if (clip != nullptr) {
                // Nested viewports show only their overlap: x from 0 to 100 inside x from 60 to
                // 200 leaves 60 to 100.
                inner.min = {std::max(inner.min.x, clip->min.x),
                             std::max(inner.min.y, clip->min.y)};
                inner.max = {std::min(inner.max.x, clip->max.x),
                             std::min(inner.max.y, clip->max.y)};
            }
            childClip = &inner;
        }
        for (size_t i = 0; i < o.children_.size(); ++i) visit(*o.children_[i], childClip);
    };
    for (Object* r : roots()) visit(*r, nullptr);
}

// Keeps the last hit in walk order, the order buildDrawList() also uses, so children and later
// siblings win over what they cover. Images and labels with raycastTarget count even without a
// button and so block buttons behind them. A button that is not interactable is still returned,
// and callers must check for that.
Button* Engine::buttonAt(Vec2 screen) const {
    Vec3 p = camera_.screenToWorld(screen);
    Object* top = nullptr;
    walkClipped([&](Object& o, const Clip* clip) {
        if (clip != nullptr &&
            (p.x < clip->min.x || p.x > clip->max.x || p.y < clip->min.y || p.y > clip->max.y))
            return;
        bool target = false;
        if (auto* img = o.get<Image>(); img != nullptr && img->enabled && img->raycastTarget)
            target = true;
        if (auto* lbl = o.get<Label>(); lbl != nullptr && lbl->enabled && lbl->raycastTarget)
            target = true;
        if (o.get<Button>() != nullptr) target = true;
        if (!target) return;
        Vec2 min, max;
        worldRect(o, min, max);
        if (p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y) top = &o;
    });
    // The press goes to the nearest button at or above the topmost target.
    for (Object* o = top; o != nullptr; o = o->parent()) {
        if (auto* b = o->get<Button>(); b != nullptr && b->enabled) return b;
    }
    return nullptr;
}

// A click needs press and release on the same button, which must be interactable at the release. A
// press that hits no button clears the selection.
void Engine::processUiEvents() {
    if (input_.pointerDown()) {
        Button* b = buttonAt(input_.pointerPosition());
        pressed_ = b != nullptr ? b->object().handle() : ObjectHandle{};
        pressOnButton_ = b != nullptr && b->interactable;
        if (b == nullptr) selected_ = {};
    }
    // Must come before the release is handled, because a drag past the threshold clears pressed_
    // and so takes the click away.
    dragScrollViews();
    if (input_.pointerUp() && isAlive(pressed_)) {
        Object& o = *slots_[pressed_.index].object;
        pressed_ = {};
        Button* b = buttonAt(input_.pointerPosition());
        if (b != nullptr && &b->object() == &o && b->interactable && o.activeInHierarchy()) {
            selected_ = o.handle();
            b->click();
        }
    } else if (input_.pointerUp()) {
        pressed_ = {};
    }
}

void Engine::advanceEffects() {
    float dt = deltaTime();
    uint64_t rev = localization_.revision();
    // The walk lists an outer grid before the grids inside it, so the list is run backwards below
    // and inner grids are arranged first.
    std::vector<GridLayout*> grids;
    std::vector<ScrollView*> scrolls;
    walk(
        [&](Object& o) {
            for (const auto& c : o.components()) {
                Component* comp = c.get();
                if (auto* g = componentAs<GridLayout>(comp)) {
                    if (g->enabled) grids.push_back(g);
                } else if (auto* v = componentAs<ScrollView>(comp)) {
                    if (v->enabled) scrolls.push_back(v);
                } else if (auto* a = componentAs<Animator>(comp)) {
                    if (a->enabled) a->advance(dt);
                } else if (auto* p = componentAs<ParticleEmitter>(comp)) {
                    if (p->enabled) p->advance(dt);
                } else if (auto* l = componentAs<Label>(comp)) {
                    // The stored value is the revision plus one, so a termRevision of 0 does not
                    // count as current: at revision 0 a translated label holds 1.
                    if (!l->term.empty() && l->termRevision != rev + 1) {
                        l->text = localization_.translate(l->term);
                        l->termRevision = rev + 1;
                    }
                } else if (auto* s = componentAs<SoundChannel>(comp)) {
                    if (s->playOnStart && !s->autoStarted_) {
                        // Makes playOnStart work once, in the first frame that finds the object
                        // active.
                        s->autoStarted_ = true;
                        s->play();
                    }
                }
            }
        },
        true);
    // Layouts before viewports, so a viewport places content of its final size.
    for (auto it = grids.rbegin(); it != grids.rend(); ++it) (*it)->arrange();
    for (ScrollView* v : scrolls) v->advance(dt);
}

// Takes the last match in walk order, so a scroll view nested in another wins. Its rectangle is
// cut to the clip from above, so a part scrolled out of sight cannot be grabbed.
Object* Engine::scrollViewAt(Vec2 screen) const {
    Vec3 p = camera_.screenToWorld(screen);
    Object* found = nullptr;
    walkClipped([&](Object& o, const Clip* clip) {
        auto* sv = o.get<ScrollView>();
        if (sv == nullptr || !sv->enabled) return;
        Vec2 min, max;
        worldRect(o, min, max);
        if (clip != nullptr) {
            min = {std::max(min.x, clip->min.x), std::max(min.y, clip->min.y)};
            max = {std::min(max.x, clip->max.x), std::min(max.y, clip->max.y)};
        }
        if (p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y) found = &o;
    });
    return found;
}

void Engine::dragScrollViews() {
    // Movement past this many pixels turns a press in a scrolling viewport into a drag, and the
    // press no longer clicks what it started on.
    constexpr float kDragThreshold = 12.0f;
    Vec2 pos = input_.pointerPosition();
    if (input_.pointerDown()) {
        dragging_ = false;
        pressAt_ = lastPointer_ = pos;
        Object* view = scrollViewAt(pos);
        scrolling_ = view != nullptr ? view->handle() : ObjectHandle{};
        if (isAlive(scrolling_)) slots_[scrolling_.index].object->get<ScrollView>()->fling(0.0f);
        return;
    }
    if (!isAlive(scrolling_)) return;
    Object& view = *slots_[scrolling_.index].object;
    auto* sv = view.get<ScrollView>();
    // Turns pointer pixels into the view's own units: at 100 pixels per unit and a vertical scale
    // of 2, one pixel is 1 / 200 = 0.005 units. The lower bound avoids a division by zero for a
    // view scaled flat.
    float unitsPerPixel =
        1.0f / (camera_.pixelsPerUnit() * std::max(1e-6f, std::abs(view.worldScale().y)));
    if (input_.pointerHeld() || input_.pointerUp()) {
        if (!dragging_ && std::abs(pos.y - pressAt_.y) > kDragThreshold) {
            dragging_ = true;
            pressed_ = {};
            // Counts the movement before the threshold too: pressed at y 100, with 108 and then
            // 115 in later frames, the first drag step is 15 pixels, not 7.
            lastPointer_.y = pressAt_.y;
        }
        if (dragging_) {
            float dy = (pos.y - lastPointer_.y) * unitsPerPixel;
            sv->dragBy(dy);
            // The speed of the latest step, in view units per second, is what fling() gets on
            // release. A frame without game time would divide by zero.
            if (deltaTime_ > 0.0) dragVelocity_ = static_cast<float>(dy / deltaTime_);
        }
        lastPointer_ = pos;
    }
    if (input_.pointerUp()) {
        if (dragging_) sv->fling(dragVelocity_);
        scrolling_ = {};
        dragging_ = false;
    }
}

// ---------------------------------------------------------------- drawing

std::vector<DrawItem> Engine::buildDrawList() const {
    // Items come in walk order, parents before children, and within one object the image, then the
    // label, then the particles.
    std::vector<DrawItem> items;
    // Items wholly outside the screen or their viewport are left out: a list of a thousand
    // level buttons draws only the dozen on screen.
    float visHalfW = camera_.screenWidth() * 0.5f / camera_.pixelsPerUnit();
    float visHalfH = camera_.screenHeight() * 0.5f / camera_.pixelsPerUnit();
    // The screen is a rectangle around the world origin: 1280 pixels at 100 per unit reach from
    // -6.4 to 6.4. An item is kept if its box touches that rectangle, cut down to the clip if
    // there is one.
    auto visible = [&](const DrawItem& d, const Clip* clip) {
        float hx = std::abs(d.halfSize.x);
        float hy = std::abs(d.halfSize.y);
        Vec2 min{-visHalfW, -visHalfH};
        Vec2 max{visHalfW, visHalfH};
        if (clip != nullptr) {
            min = {std::max(min.x, clip->min.x), std::max(min.y, clip->min.y)};
            max = {std::min(max.x, clip->max.x), std::min(max.y, clip->max.y)};
        }
        // Text can be wider than its rectangle, so its reach to each side is estimated as one font
        // size per byte: 10 bytes at size 0.5 give at least 5 units.
        if (d.kind == DrawItem::Kind::Text) hx = std::max(hx, d.fontSize * d.text.size());
        return d.center.x + hx >= min.x && d.center.x - hx <= max.x && d.center.y + hy >= min.y &&
               d.center.y - hy <= max.y;
    };
    auto push = [&](DrawItem&& d, const Clip* clip) {
        if (!visible(d, clip)) return;
        if (clip != nullptr) {
            d.clipped = true;
            d.clipMin = clip->min;
            d.clipMax = clip->max;
        }
        items.push_back(std::move(d));
    };
    walkClipped([&](Object& o, const Clip* clip) {
        Vec3 c = o.worldPosition();
        Vec3 s = o.worldScale();
        Vec2 half{o.size.x * s.x * 0.5f, o.size.y * s.y * 0.5f};
        // A fully transparent image is not drawn, yet buttonAt() does not look at alpha, so it can
        // still take presses.
        if (auto* img = o.get<Image>(); img != nullptr && img->enabled && img->color.a > 0.0f) {
            DrawItem d;
            d.kind = DrawItem::Kind::Sprite;
            d.sprite = img->sprite.get();
            d.center = c.xy();
            d.halfSize = half;
            // Shrinks one side to fit the sprite's proportions into the rectangle. For a half size
            // of 100 by 50, a square sprite gets 50 by 50 and a 4 to 1 sprite 100 by 25. copysign
            // keeps a mirrored image mirrored.
            if (img->preserveAspect && img->sprite != nullptr && img->sprite->height() > 0) {
                float aspect = float(img->sprite->width()) / float(img->sprite->height());
                float ax = std::abs(half.x);
                float ay = std::abs(half.y);
                if (ax / std::max(ay, 1e-6f) > aspect)
                    d.halfSize.x = std::copysign(ay * aspect, half.x);
                else
                    d.halfSize.y = std::copysign(ax / aspect, half.y);
            }
            d.color = img->color;
            if (auto* b = o.get<Button>(); b != nullptr && !b->interactable) {
                // A button that cannot be pressed looks it.
                d.color.r *= 0.78f;
                d.color.g *= 0.78f;
                d.color.b *= 0.78f;
                d.color.a *= 0.5f;
            }
            push(std::move(d), clip);
        }
        if (auto* l = o.get<Label>();
            l != nullptr && l->enabled && !l->text.empty() && l->color.a > 0.0f) {
            DrawItem d;
            d.kind = DrawItem::Kind::Text;
            d.center = c.xy();
            d.halfSize = half;
            d.color = l->color;
            d.text = l->text;
            d.fontSize = l->fontSize * std::abs(s.y);
            d.align = l->align;
            d.bold = l->bold;
            push(std::move(d), clip);
        }
        // Particle positions and sizes are used as they stand, without the object's position or
        // scale.
        if (auto* p = o.get<ParticleEmitter>(); p != nullptr && p->enabled) {
            for (const auto& part : p->particles()) {
                DrawItem d;
                d.kind = DrawItem::Kind::Particle;
                d.sprite = p->sprite.get();
                d.center = part.position;
                d.halfSize = {p->size * 0.5f, p->size * 0.5f};
                d.color = part.color;
                // Alpha falls in a straight line over the particle's life: at age 0.5 with life 2
                // it is three quarters of the colour's own.
                if (p->fade) d.color.a *= std::clamp(1.0f - part.age / part.life, 0.0f, 1.0f);
                push(std::move(d), clip);
            }
        }
    });
    return items;
}

}  // namespace ts
