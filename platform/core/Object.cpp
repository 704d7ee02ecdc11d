/*
 * Walks the object tree to work out whether an object is active, where it lies and what is below
 * it. Position and scale are stored relative to the parent and combined on demand along the parent
 * links, so a moved parent shows up at the next call. A change of parent is checked here, then
 * handed to the World.
 */
#include "platform/core/Object.h"

#include <algorithm>

#include "platform/core/World.h"

namespace ts {

Object::Object(World& world, ObjectHandle handle, std::string name)
    : world_(world), handle_(handle), name_(std::move(name)) {}

Object::~Object() = default;

bool Object::activeInHierarchy() const {
    for (const Object* o = this; o != nullptr; o = o->parent_)
        if (!o->active_ || o->destroyed_) return false;
    return true;
}

void Object::setParent(Object* parent) {
    if (parent == parent_) return;
    // The walks up the tree end only at a null parent, so a cycle would make them loop forever.
    // Such a request is ignored without an error.
    for (Object* p = parent; p != nullptr; p = p->parent_)
        if (p == this) return;  // never make a cycle
    world_.reparent(*this, parent);
}

Object* Object::child(size_t index) const {
    return index < children_.size() ? children_[index] : nullptr;
}

Object* Object::findChild(std::string_view name) const {
    for (Object* c : children_)
        if (!c->destroyed_ && c->name_ == name) return c;
    return nullptr;
}

Object* Object::findPath(std::string_view path) const {
    const Object* cur = this;
    while (!path.empty() && cur != nullptr) {
        size_t slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        // Empty parts and "." stay on the current object, so "A//B/" leads to the same place as
        // "A/B".
        if (!part.empty() && part != ".") cur = cur->findChild(part);
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    return const_cast<Object*>(cur);
}

std::string Object::path() const {
    std::string p = name_;
    for (const Object* o = parent_; o != nullptr; o = o->parent_) p = o->name_ + "/" + p;
    return p;
}

Vec3 Object::worldScale() const {
    Vec3 s = localScale;
    for (const Object* o = parent_; o != nullptr; o = o->parent_) s = Vec3::mul(s, o->localScale);
    return s;
}

// One walk up: each parent moves the point into its own parent's frame. (Asking each parent
// for its world position and scale in turn cost the square of the depth.)
Vec3 Object::worldPosition() const {
    Vec3 p = localPosition;
    for (const Object* o = parent_; o != nullptr; o = o->parent_)
        p = o->localPosition + Vec3::mul(o->localScale, p);
    return p;
}

void Object::setWorldPosition(Vec3 world) {
    if (parent_ == nullptr) {
        localPosition = world;
        return;
    }
    Vec3 origin = parent_->worldPosition();
    Vec3 s = parent_->worldScale();
    // Undoes worldPosition on each axis: with the parent at 10 and scale 2, world 16 gives (16 -
    // 10) / 2 = 3. A zero scale has no inverse, so that axis gets 0.
    auto inv = [](float d, float k) { return k == 0.0f ? 0.0f : d / k; };
    localPosition = {inv(world.x - origin.x, s.x), inv(world.y - origin.y, s.y),
                     inv(world.z - origin.z, s.z)};
}

Component* Object::getByType(std::string_view typeName) const {
    for (const auto& c : components_)
        if (c->typeName() == typeName) return c.get();
    return nullptr;
}

void Object::attach(std::unique_ptr<Component> component) {
    // Must come before the move, which leaves component null.
    component->object_ = this;
    components_.push_back(std::move(component));
}

}  // namespace ts
