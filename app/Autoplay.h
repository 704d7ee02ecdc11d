// Plays the game by itself through real touches: from home to level selection, into each level
// in turn, tapping every difference, past the prompts, and on to the next level. Used for soak,
// memory and crash-safety runs (--autoplay N), never in normal play.
#pragma once

#include <functional>
#include <string_view>

#include "platform/input/Input.h"

namespace ts {
class Engine;
class Object;
}  // namespace ts

class Autoplay {
  public:
    using Pointer = std::function<void(const ts::PointerEvent&)>;

    Autoplay(int levels, Pointer pointer) : levels_(levels), pointer_(std::move(pointer)) {}

    // Looks at the screen and sends at most one touch; call before every frame.
    void beforeFrame(ts::Engine& engine);
    int levelsWon() const { return won_; }
    bool finished() const { return won_ >= levels_; }

  private:
    void tapWorld(ts::Engine& engine, ts::Vec2 world);
    bool clickButton(ts::Engine& engine, std::string_view methodSuffix, ts::Object* under);
    void playLevel(ts::Engine& engine);
    void chooseLevel(ts::Engine& engine);

    int levels_;
    Pointer pointer_;
    int won_ = 0;
    bool fingerDown_ = false;
    ts::Vec2 fingerAt_;
    double readyAt_ = 0.0;
};
