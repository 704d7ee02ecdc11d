// The frame as a drawing backend sees it: the engine's active images, labels and particles in
// drawing order, as sprites, texts and rectangles in world units, with their viewport clips.
#pragma once

#include <vector>

#include "platform/render/Renderer.h"

namespace ts {

class Object;
class World;

// The buttons that look touched: the one held down (drawn darker and a little smaller, with
// everything on it) and the one the mouse rests on (drawn brighter).
struct ButtonLook {
    const Object* pressed = nullptr;
    const Object* hovered = nullptr;
    // A held button shrinks to this and darkens to this share of its colour; a lit one gets
    // this share of its own colour added.
    static constexpr float kPressedScale = 0.93f;
    static constexpr float kPressedShade = 0.78f;
    static constexpr float kHoverLight = 0.22f;
};

class DrawListBuilder {
  public:
    static std::vector<DrawItem> build(const World& world, const ButtonLook& look = {});
};

}  // namespace ts
