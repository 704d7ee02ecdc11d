// A scene object: name, tag, active flag, transform with a layout rectangle, ordered children
// and owned components. Objects are created and destroyed only through the Engine.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/base/Math.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace ts {

class Engine;
class World;

class Object {
  public:
    Object(World& world, ObjectHandle handle, std::string name);
    ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    const std::string& name() const { return name_; }
    void setName(std::string name) { name_ = std::move(name); }
    const std::string& tag() const { return tag_; }
    void setTag(std::string tag) { tag_ = std::move(tag); }

    bool activeSelf() const { return active_; }
    bool activeInHierarchy() const;
    void setActive(bool active) { active_ = active; }

    Object* parent() const { return parent_; }
    // Re-parents at once; the local transform is kept (the world position follows the parent).
    void setParent(Object* parent);
    size_t childCount() const { return children_.size(); }
    Object* child(size_t index) const;
    Object* findChild(std::string_view name) const;
    // Descends a "A/B/C" path of child names; an empty path is this object.
    Object* findPath(std::string_view path) const;
    const std::vector<Object*>& children() const { return children_; }
    std::string path() const;

    Vec3 localPosition{};
    Vec3 localScale{1.0f, 1.0f, 1.0f};
    Vec2 size{};  // layout rectangle, centred on the position

    Vec3 worldPosition() const;
    void setWorldPosition(Vec3 world);
    Vec3 worldScale() const;

    template <class T>
    T* get() const {
        if constexpr (requires { T::kKind; }) {
            for (const auto& c : components_)
                if (c->kind() == T::kKind) return static_cast<T*>(c.get());
        } else {
            for (const auto& c : components_)
                if (auto* t = dynamic_cast<T*>(c.get())) return t;
        }
        return nullptr;
    }
    // The component of that kind, or null; cheap enough for every frame.
    Component* getKind(ComponentKind kind) const {
        for (const auto& c : components_)
            if (c->kind() == kind) return c.get();
        return nullptr;
    }
    Component* getByType(std::string_view typeName) const;
    template <class T, class... Args>
    T& add(Args&&... args) {
        auto c = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *c;
        attach(std::move(c));
        return ref;
    }
    void attach(std::unique_ptr<Component> component);
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    ObjectHandle handle() const { return handle_; }
    World& world() const { return world_; }
    bool isDestroyed() const { return destroyed_; }

  private:
    friend class Engine;
    World& world_;
    ObjectHandle handle_;
    std::string name_;
    std::string tag_ = "Untagged";
    bool active_ = true;
    bool destroyed_ = false;
    bool persistent_ = false;
    Object* parent_ = nullptr;
    std::vector<Object*> children_;
    std::vector<std::unique_ptr<Component>> components_;
};

template <class T>
Ref<T>::Ref(T* target) {
    if (target == nullptr) return;
    if constexpr (std::is_same_v<T, Object>) {
        handle_ = target->handle();
    } else {
        handle_ = target->object().handle();
    }
    ptr_ = target;
}

}  // namespace ts
