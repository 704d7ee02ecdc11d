// UI events of the primary pointer: a press and a release on the same interactable button click
// it (the button is the currently selected object during its listeners), and a press that turns
// into a drag in a scrolling viewport scrolls instead of clicking.
#pragma once

#include "platform/core/Ref.h"
#include "platform/scene/ScrollDrag.h"

namespace ts {

class World;
class Object;

class UiEvents {
  public:
    // This frame's press, drag and release (dt: the frame's length).
    void process(World& world, double dt);
    // A new scene: no press is under way and nothing is selected.
    void forgetPress();

    Object* currentSelected(const World& world) const;
    // The button a press that is still held started on (and has not turned into a drag).
    Object* pressedButton(const World& world) const;
    void setCurrentSelected(Object* o);
    // True from a press that landed on an interactable button until the next press.
    bool pressStartedOnButton() const { return pressOnButton_; }

  private:
    ObjectHandle pressed_;
    ObjectHandle selected_;
    bool pressOnButton_ = false;
    ScrollDrag scroll_;
};

}  // namespace ts
