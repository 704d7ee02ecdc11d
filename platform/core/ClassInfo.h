// The describe() table of a controller class: its fields (bound by name from scene files) and
// its public methods (button listeners, delayed calls and Java messages find them by name).
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace ts {

class Controller;
class Object;
class BindContext;

enum class FieldKind { Object, Component, Sprite, Clip, Int, Float, Bool, String };

struct FieldInfo {
    std::string name;
    FieldKind kind;
    std::string componentType;  // for FieldKind::Component: the required component's type name
    bool required = false;
    // Binds a scene value; throws std::runtime_error with a reason when it does not fit.
    std::function<void(Controller&, const nlohmann::ordered_json&, BindContext&)> bind;
    // For reference fields: the object currently bound (for dumps and checks).
    std::function<Object*(const Controller&)> boundObject;
};

struct MethodInfo {
    std::string name;
    std::function<void(Controller&)> call;
};

struct ClassInfo {
    std::string name;
    std::function<std::unique_ptr<Controller>()> create;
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
    std::map<std::string, std::unique_ptr<ClassInfo>, std::less<>> classes_;
};

}  // namespace ts
