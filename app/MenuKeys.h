// The keyboard in the menus: one back action for Escape, Backspace and the phone's back key
// (the button each scene names for it), and a focus ring that Tab, Shift+Tab and the arrows move
// over the buttons a player can reach, with Enter or Space pressing the focused one; Page Up,
// Page Down, Home and End scroll the list on screen.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "app/ArtShape.h"
#include "platform/core/Object.h"
#include "platform/core/Ref.h"
#include "platform/render/Renderer.h"
#include "platform/resources/Sprite.h"

namespace ts {
class Button;
class Engine;
}  // namespace ts

class MenuKeys {
  public:
    enum class Move { Next, Previous, Up, Down, Left, Right };
    enum class Scroll { PageUp, PageDown, Home, End };

    explicit MenuKeys(ts::Engine& engine) : engine_(engine) {}

    // An SDL key going down; true when it was one of the menu keys and was taken.
    bool keyDown(int code, bool shift);

    // Presses the back button of the topmost open panel, else the screen's own; false when the
    // scene names none that a player could press now.
    bool back();
    void move(Move m);
    // Page Up, Page Down, Home and End in the list on screen; false when there is none.
    bool scroll(Scroll s);
    // Presses the focused button; false when nothing is focused.
    bool press();

    // What the phone's back key does when no button here takes it: the system's back action
    // (the app goes to the background), so the key is never swallowed.
    void setSystemBack(std::function<void()> systemBack) { systemBack_ = std::move(systemBack); }

    // A finger or the mouse went down: the ring goes until the next key moves it.
    void clearFocus() { focus_ = {}; }
    // The focused button's object while the ring shows, else null.
    ts::Object* focused() const;
    // The ring around the focused button, in world units, to draw on top of the frame.
    std::vector<ts::DrawItem> ring() const;

  private:
    // Interactable buttons on screen that a press at their centre would reach, in reading
    // order (top row first, left to right).
    std::vector<ts::Button*> reachable() const;
    bool canReach(const ts::Button& b) const;
    void click(ts::Button& b);
    ArtShape shapeOf(const ts::SpriteData& art) const;

    ts::Engine& engine_;
    ts::Ref<ts::Object> focus_;
    std::function<void()> systemBack_;
    mutable ts::Sprite disc_;  // the ring's round corners, loaded with the first ring
    // Each button picture's outline, by its path, measured when it is first focused.
    mutable std::map<std::string, ArtShape> shapes_;
};
