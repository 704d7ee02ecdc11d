/*
 * Turns one frame's pointer state into button clicks. A press stores the handle of the button
 * under it, the drag handler may then cancel that press, and a release clicks only if a second hit
 * test finds the same button, interactable and active.
 */
#include "platform/scene/UiEvents.h"

#include "platform/core/Object.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/scene/Button.h"
#include "platform/scene/ButtonHitTest.h"

namespace ts {

void UiEvents::process(World& world, double dt) {
    Input& input = world.input();
    if (input.pointerDown()) {
        Button* b = buttonAt(world, input.pointerPosition());
        pressed_ = b != nullptr ? b->object().handle() : ObjectHandle{};
        pressOnButton_ = b != nullptr && b->interactable;
        if (b == nullptr) selected_ = {};
    }
    // Runs after the press is stored and before the release is judged, so a press that takes the
    // scrollbar, or a release that first crosses the drag threshold, clicks nothing.
    if (scroll_.update(world, dt)) pressed_ = {};
    Object* pressed = world.objectFor(pressed_);
    if (input.pointerUp() && pressed != nullptr) {
        Object& o = *pressed;
        pressed_ = {};
        Button* b = buttonAt(world, input.pointerPosition());
        if (b != nullptr && &b->object() == &o && b->interactable && o.activeInHierarchy()) {
            selected_ = o.handle();
            b->click();
        }
    } else if (input.pointerUp()) {
        pressed_ = {};
    }
}

void UiEvents::forgetPress() {
    pressed_ = {};
    selected_ = {};
}

Object* UiEvents::currentSelected(const World& world) const {
    return world.objectFor(selected_);
}

Object* UiEvents::pressedButton(const World& world) const {
    return world.objectFor(pressed_);
}

void UiEvents::setCurrentSelected(Object* o) {
    selected_ = o != nullptr ? o->handle() : ObjectHandle{};
}

}  // namespace ts
