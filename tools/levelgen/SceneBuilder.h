// Composes a scene for a setting: lays out its ground, water, wall and shelves, then places
// the setting's kinds only where each may be (on the ground, a shelf, the wall, the water, in
// the air), larger nearer the eye, in groups where things come in groups, and never hiding one
// another much; plus hidden spares that a difference may bring into the changed picture.
#pragma once

#include "tools/levelgen/Rng.h"
#include "tools/levelgen/SceneObject.h"

namespace ts::levelgen {

class SceneBuilder {
  public:
    // How many things a scene holds at a difficulty in [0, 1]: calm at first, crowded later.
    static int objectTarget(double difficulty);
    // `occurrence` counts earlier levels of the same setting: it picks the light of the visit.
    static Scene build(Theme theme, Rng& rng, double difficulty, int occurrence, int width,
                       int height);
};

}  // namespace ts::levelgen
