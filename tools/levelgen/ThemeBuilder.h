// Composes a scene for a theme: a backdrop and a rich set of objects placed without heavy
// overlap, plus hidden spares that a difference may bring into the changed picture.
#pragma once

#include "tools/levelgen/Rng.h"
#include "tools/levelgen/SceneObject.h"

namespace ts::levelgen {

class ThemeBuilder {
  public:
    // `richness` in [0, 1] adds objects, so later levels are busier to search; `occurrence`
    // counts earlier levels of the same setting (it picks, for example, the time of day).
    static Scene build(Theme theme, Rng& rng, double richness, int occurrence, int width,
                       int height);
};

}  // namespace ts::levelgen
