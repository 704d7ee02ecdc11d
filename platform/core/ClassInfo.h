// The describe() table of a controller class: its fields (bound by name from scene files) and
// its public methods (button listeners, delayed calls and Java messages find them by name).
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/base/Function.h"
#include "platform/resources/Sprite.h"

namespace ts {

class Controller;
class Object;

enum class FieldKind { Object, Component, Sprite, Clip, Int, Float, Bool, String };

// A scene value read for a field of its kind: the object at the path (object and component
// fields), a sprite, a clip, an integer, a number, a flag or a text. The scene loader reads the
// file; a controller's table only stores what it is given.
struct FieldValue {
    Object* object = nullptr;
    Sprite sprite;
    AudioClip clip;
    long long integer = 0;
    double number = 0.0;
    bool flag = false;
    std::string text;
};

struct FieldInfo {
    std::string name;
    FieldKind kind;
    std::string componentType;  // for FieldKind::Component: the required component's type name
    bool required = false;
    // Stores a value of the field's kind; throws std::runtime_error with a reason when it does
    // not fit (a component field's object without that component).
    Function<void(Controller&, const FieldValue&)> bind;
    // For reference fields: the object currently bound (for dumps and checks).
    Function<Object*(const Controller&)> boundObject;
};

struct MethodInfo {
    std::string name;
    Function<void(Controller&)> call;
};

struct ClassInfo {
    std::string name;
    Function<std::unique_ptr<Controller>()> create;
    std::vector<FieldInfo> fields;
    std::vector<MethodInfo> methods;

    const FieldInfo* field(std::string_view n) const;
    const MethodInfo* method(std::string_view n) const;
};

// Every controller class the scene loader can create, by class name.
class ClassRegistry {
  public:
    static ClassRegistry& instance();
    void add(std::unique_ptr<ClassInfo> info);
    const ClassInfo* find(std::string_view name) const;
    std::vector<std::string> names() const;

  private:
    // The table itself is in the source: a controller's headers need not read <map>.
    ClassRegistry() = default;
};

}  // namespace ts
