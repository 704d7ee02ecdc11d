// Renders a scene (backdrop, then objects in order) into a picture.
#pragma once

#include "tools/levelgen/Image.h"
#include "tools/levelgen/SceneObject.h"

namespace ts::levelgen {

class SceneRenderer {
  public:
    static Image render(const Scene& scene, int width, int height);
};

}  // namespace ts::levelgen
