// A UI button: a press and release on it, while it is interactable, fire its click listeners.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace ts {

class Controller;
struct MethodInfo;

class Button : public Component {
  public:
    static constexpr const char* kTypeName = "Button";
    static constexpr ComponentKind kKind = ComponentKind::Button;
    ComponentKind kind() const override { return kKind; }
    std::string_view typeName() const override { return kTypeName; }

    struct Listener {
        Ref<Controller> target;
        const MethodInfo* method = nullptr;  // from the target's describe() table
        std::function<void()> callback;      // a listener added at run time
        std::string name;                    // "Class.Method", for logs and automation
    };

    bool interactable = true;
    std::vector<Listener> onClick;

    void addListener(Controller& target, const MethodInfo& method);
    void addListener(std::function<void()> callback, std::string name = "callback");
    // Fires every listener as a click would; each listener's failure is logged on its own.
    void click();
};

}  // namespace ts
