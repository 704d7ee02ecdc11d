// A component with game code: load, start and frame steps, timed tasks, delayed calls by
// method name, and a describe() table that the scene loader and messages use.
#pragma once

#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>

#include "platform/core/ClassInfo.h"
#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/core/Task.h"

namespace ts {

class Controller : public Component {
  public:
    virtual void load() {}
    virtual void start() {}
    virtual void frame() {}
    // The app goes to the background (true) or comes back (false).
    virtual void onApplicationPause(bool /*paused*/) {}

    virtual const ClassInfo& classInfo() const = 0;
    ComponentKind kind() const override { return ComponentKind::Controller; }
    std::string_view typeName() const override { return classInfo().name; }

    // Runs the task's body at once up to its first wait; it then belongs to this controller
    // and dies with its object.
    void startTask(Task task, std::string_view name = "task");
    // Calls the described method `method` after `delay` seconds of game time.
    void invoke(std::string_view method, double delay);
    // Stops (true) or restarts (false) this controller's own clock: while it is held, its timed
    // waits and delayed calls do not come due, and on release they are due as much later as
    // the hold lasted. Game time itself goes on (scripts, other controllers, the UI).
    void holdClock(bool held);
    bool clockHeld() const { return clockHeldAt_ >= 0.0; }

  private:
    friend class Engine;
    bool loaded_ = false;
    bool started_ = false;
    double clockHeldAt_ = -1.0;  // game time the hold began; negative: running
};

// The component as a controller, or null; no dynamic_cast, for the per-frame walks.
inline Controller* asController(Component* c) {
    return c->kind() == ComponentKind::Controller ? static_cast<Controller*>(c) : nullptr;
}

// The component as built-in type T (which has kKind), or null.
template <class T>
T* componentAs(Component* c) {
    return c->kind() == T::kKind ? static_cast<T*>(c) : nullptr;
}

// Builds a controller class's describe() table from member pointers.
template <class T>
class Describe {
  public:
    explicit Describe(ClassInfo& info) : info_(info) {}

    template <class M>
    Describe& field(std::string name, M T::*member) {
        return add(std::move(name), member, isReference<M>());
    }
    template <class M>
    Describe& optionalField(std::string name, M T::*member) {
        return add(std::move(name), member, false);
    }
    Describe& method(std::string name, void (T::*fn)()) {
        info_.methods.push_back(
            {std::move(name), [fn](Controller& c) { (static_cast<T&>(c).*fn)(); }});
        return *this;
    }

  private:
    template <class M>
    static constexpr bool isReference() {
        return !std::is_arithmetic_v<M> && !std::is_same_v<M, std::string>;
    }

    template <class M>
    Describe& add(std::string name, M T::*member, bool required) {
        FieldInfo f;
        f.name = std::move(name);
        f.required = required;
        if constexpr (std::is_same_v<M, Ref<Object>>) {
            f.kind = FieldKind::Object;
            f.bind = [member](Controller& c, const FieldValue& v) {
                static_cast<T&>(c).*member = Ref<Object>(v.object);
            };
            f.boundObject = [member](const Controller& c) {
                return (static_cast<const T&>(c).*member).get();
            };
        } else if constexpr (std::is_same_v<M, Sprite>) {
            f.kind = FieldKind::Sprite;
            f.bind = [member](Controller& c, const FieldValue& v) {
                static_cast<T&>(c).*member = v.sprite;
            };
        } else if constexpr (std::is_same_v<M, AudioClip>) {
            f.kind = FieldKind::Clip;
            f.bind = [member](Controller& c, const FieldValue& v) {
                static_cast<T&>(c).*member = v.clip;
            };
        } else if constexpr (std::is_same_v<M, bool>) {
            f.kind = FieldKind::Bool;
            f.bind = [member](Controller& c, const FieldValue& v) {
                static_cast<T&>(c).*member = v.flag;
            };
        } else if constexpr (std::is_integral_v<M>) {
            f.kind = FieldKind::Int;
            f.bind = [member](Controller& c, const FieldValue& v) {
                static_cast<T&>(c).*member = static_cast<M>(v.integer);
            };
        } else if constexpr (std::is_floating_point_v<M>) {
            f.kind = FieldKind::Float;
            f.bind = [member](Controller& c, const FieldValue& v) {
                static_cast<T&>(c).*member = static_cast<M>(v.number);
            };
        } else if constexpr (std::is_same_v<M, std::string>) {
            f.kind = FieldKind::String;
            f.bind = [member](Controller& c, const FieldValue& v) {
                static_cast<T&>(c).*member = v.text;
            };
        } else {
            // Ref<SomeComponent>: the object at the path must carry that component.
            using C = typename M::element_type;
            f.kind = FieldKind::Component;
            f.componentType = C::kTypeName;
            f.bind = [member](Controller& c, const FieldValue& v) {
                C* comp = v.object->get<C>();
                if (comp == nullptr)
                    throw std::runtime_error("object '" + v.object->path() + "' has no " +
                                             std::string(C::kTypeName));
                static_cast<T&>(c).*member = M(comp);
            };
            f.boundObject = [member](const Controller& c) -> Object* {
                C* comp = (static_cast<const T&>(c).*member).get();
                return comp != nullptr ? &comp->object() : nullptr;
            };
        }
        info_.fields.push_back(std::move(f));
        return *this;
    }

    ClassInfo& info_;
};

// Registers controller class T (which has `static void describe(Describe<T>&)`).
template <class T>
void registerController(std::string name) {
    if (ClassRegistry::instance().find(name) != nullptr) return;  // registered once a process
    auto info = std::make_unique<ClassInfo>();
    info->name = std::move(name);
    info->create = [] { return std::make_unique<T>(); };
    Describe<T> d(*info);
    T::describe(d);
    T::classInfoPtr = info.get();
    ClassRegistry::instance().add(std::move(info));
}

}  // namespace ts

// Declares the class-info plumbing of a controller class. kTypeName is read only where a field
// names the class as its type, so most controllers never use it.
#define TS_CONTROLLER(Class)                                          \
  public:                                                             \
    static inline const ::ts::ClassInfo* classInfoPtr = nullptr;      \
    [[maybe_unused]] static constexpr const char* kTypeName = #Class; \
    const ::ts::ClassInfo& classInfo() const override {               \
        return *classInfoPtr;                                         \
    }                                                                 \
                                                                      \
  private:
