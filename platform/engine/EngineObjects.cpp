// The engine's objects: a slot table of generations behind the weak handles, the scene and
// surviving roots, destruction marked at once and carried out at the end of a frame.
#include <algorithm>

#include "platform/core/WorldRect.h"
#include "platform/engine/Engine.h"
#include "platform/log/Log.h"
#include "platform/scene/ScrollView.h"

namespace ts {

// Keeps every object in a slot that owns it, while parents and the two root lists hold plain
// pointers. A handle names a slot together with its generation and world, so it goes dead when the
// slot is freed, even if another object moves in. Destruction has two stages: marking takes a
// subtree out of lookups and cancels its tasks and delayed calls, and removeDestroyed later frees
// the memory. Pointers gathered in between therefore stay valid. Walks and searches go over a copy
// of the roots, persistent ones first, and pass over marked objects.
Object& Engine::createObject(std::string name, Object* parent) {
    uint32_t index;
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
    if (parent != nullptr) {
        o.parent_ = parent;
        parent->children_.push_back(&o);
        o.persistent_ = parent->persistent_;
    } else {
        sceneRoots_.push_back(&o);
    }
    return o;
}

// A marked object already counts as dead here, although its memory stays until removeDestroyed.
bool Engine::isAlive(ObjectHandle h) const {
    if (h.world != worldId_ || h.index >= slots_.size()) return false;
    const Slot& s = slots_[h.index];
    return s.generation == h.generation && s.object != nullptr && !s.object->destroyed_;
}

Object* Engine::objectFor(ObjectHandle h) const {
    return isAlive(h) ? slots_[h.index].object.get() : nullptr;
}

// A child takes over its new parent's persistence with its whole subtree. An object that becomes a
// root keeps what it had: taken out of a persistent parent, it lands in persistentRoots_.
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

// Persistence belongs to whole trees, so a call on a child moves its root and everything below
// that root.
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

void Engine::destroy(Object& o, double delay) {
    if (o.destroyed_) return;
    if (delay > 0.0) {
        // A handle is stored rather than a pointer, as the object may be gone and its slot reused
        // before the time comes.
        timedDestroys_.push_back({o.handle(), time_ + delay});
        return;
    }
    markDestroyed(o);
}

void Engine::markDestroyed(Object& o) {
    std::function<void(Object&)> mark = [&](Object& x) {
        if (x.destroyed_) return;
        x.destroyed_ = true;
        cancelOwnedBy(x.handle());
        for (Object* c : x.children_) mark(*c);
    };
    mark(o);
    anyDestroyed_ = true;
}

void Engine::destroyDue() {
    for (auto it = timedDestroys_.begin(); it != timedDestroys_.end();) {
        // The tolerance absorbs rounding: a due time of 0.1 + 0.2 lies just above 0.3, yet counts
        // as reached at 0.3.
        if (it->due <= time_ + 1e-9) {
            ObjectHandle h = it->target;
            it = timedDestroys_.erase(it);
            if (isAlive(h)) markDestroyed(*slots_[h.index].object);
        } else {
            ++it;
        }
    }
    removeDestroyed();
}

// Tasks are only flagged, because one of them may be running right now or be listed in
// resumeTasks; sweepTasks frees them later. Delayed calls can go at once, since runInvokes works
// on copies.
void Engine::cancelOwnedBy(ObjectHandle owner) {
    for (auto& t : tasks_)
        if (t->owner == owner) t->cancelled = true;
    std::erase_if(invokes_, [&](const Invoke& i) { return i.owner == owner; });
}

void Engine::removeDestroyed() {
    if (!anyDestroyed_) return;
    // Cleared first, so that something marked while objects are being freed is picked up by the
    // next call.
    anyDestroyed_ = false;
    sweepTasks();
    std::function<void(Object&)> release = [&](Object& x) {
        for (Object* c : x.children_) release(*c);
        Slot& s = slots_[x.handle_.index];
        // Raised before the object dies. If slot 3 is freed at generation 5, old handles {3, 5} no
        // longer match and the next object there gets {3, 6}.
        ++s.generation;
        freeSlots_.push_back(x.handle_.index);
        std::unique_ptr<Object> dead = std::move(s.object);
        dead.reset();
    };
    auto prune = [&](std::vector<Object*>& list) {
        // The pointers leave the list before anything is freed, because the erase still reads
        // destroyed_ through them.
        std::vector<Object*> gone;
        for (Object* o : list)
            if (o->destroyed_) gone.push_back(o);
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
    std::vector<Object*> all = persistentRoots_;
    all.insert(all.end(), sceneRoots_.begin(), sceneRoots_.end());
    return all;
}

void Engine::walk(const std::function<void(Object&)>& fn, bool activeOnly) const {
    std::function<void(Object&)> visit = [&](Object& o) {
        if (o.destroyed_ || (activeOnly && !o.active_)) return;
        fn(o);
        // Goes by index because fn may add children and make the vector reallocate; those appended
        // are visited too.
        for (size_t i = 0; i < o.children_.size(); ++i) visit(*o.children_[i]);
    };
    for (Object* r : roots()) visit(*r);
}

Object* Engine::find(std::string_view name) const {
    Object* found = nullptr;
    walk(
        [&](Object& o) {
            if (found == nullptr && o.name() == name) found = &o;
        },
        true);
    return found;
}

// For "a/b/c" the roots named "a" are asked for "b/c" in turn, so a second root of that name is
// tried when the first lacks the rest. Inactive objects are found as well, unlike in find.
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

// Hands fn the rectangle that limits each object, or null where nothing does. A viewport itself
// gets the outer clip; only its descendants get its own. The clip lives on the stack, so fn must
// not keep the pointer.
void Engine::walkClipped(const std::function<void(Object&, const Clip*)>& fn) const {
    std::function<void(Object&, const Clip*)> visit = [&](Object& o, const Clip* clip) {
        if (o.destroyed_ || !o.active_) return;
        fn(o, clip);
        Clip inner;
        const Clip* childClip = clip;
        if (auto* sv = o.get<ScrollView>(); sv != nullptr && sv->enabled) {
            worldRect(o, inner.min, inner.max);
            if (clip != nullptr) {
                // Nested viewports intersect: 0..10 inside 4..20 leaves 4..10. Without overlap min
                // ends up above max, as 0..2 against 5..9 gives 5..2.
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

}  // namespace ts
