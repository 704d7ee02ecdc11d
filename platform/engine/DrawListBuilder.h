// The frame as a drawing backend sees it: the engine's active images, labels and particles in
// drawing order, as sprites, texts and rectangles in world units, with their viewport clips.
#pragma once

#include <vector>

#include "platform/render/Renderer.h"

namespace ts {

class World;

class DrawListBuilder {
  public:
    static std::vector<DrawItem> build(const World& world);
};

}  // namespace ts
