/*
 * Keeps a button's listeners in one list, each a controller's method or a plain callback, and
 * fires them in list order.
 */
#include "platform/scene/Button.h"

#include "platform/core/Controller.h"
#include "platform/core/World.h"

namespace ts {

void Button::addListener(Controller& target, const MethodInfo& method) {
    onClick.push_back({Ref<Controller>(&target),
                       &method,
                       {},
                       std::string(target.typeName()) + "." + method.name});
}

void Button::addListener(std::function<void()> callback, std::string name) {
    onClick.push_back({{}, nullptr, std::move(callback), std::move(name)});
}

void Button::click() {
    // A listener may destroy this button; walk a copy.
    std::vector<Listener> listeners = onClick;
    for (const Listener& l : listeners) {
        // A listener with neither a callback nor a target that still resolves does nothing here.
        World::guarded(l.name, [&] {
            if (l.callback) {
                l.callback();
            } else if (Controller* c = l.target.get()) {
                l.method->call(*c);
            }
        });
    }
}

}  // namespace ts
