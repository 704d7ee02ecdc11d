// Renders a scene: the setting's backdrop (sky, far layers, textured ground, walls, shelves),
// then every object in order, each lit from the scene's one light, shaded, hazed by distance
// and standing on its own soft shadow.
#pragma once

#include "tools/levelgen/Image.h"
#include "tools/levelgen/SceneObject.h"

namespace ts::levelgen {

class SceneRenderer {
  public:
    static Image render(const Scene& scene, int width, int height);
    // Everything that never changes between the two pictures.
    static Image renderBackdrop(const Scene& scene, int width, int height);
    // Draws the scene's objects over `target`, only inside `region` (whole pixels): every object
    // draws inside its own bounds, so a region drawn again over the backdrop gives exactly the
    // pixels a whole render gives there.
    static void drawRegion(Image& target, const Image& backdrop, const Scene& scene,
                           const Box& region);
};

}  // namespace ts::levelgen
