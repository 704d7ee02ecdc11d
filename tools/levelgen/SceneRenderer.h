// Renders a scene (backdrop, then objects in order) into a picture.
#pragma once

#include "tools/levelgen/Image.h"
#include "tools/levelgen/SceneObject.h"

namespace ts::levelgen {

class SceneRenderer {
  public:
    static Image render(const Scene& scene, int width, int height);
    // The kitchen shelf's top, where shelf things stand.
    static double shelfTop(const Scene& scene) { return scene.horizon - 270; }
    static constexpr double kShelfLeft = 600, kShelfRight = 1010;
};

}  // namespace ts::levelgen
