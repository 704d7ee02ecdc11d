// Where things may be, checked on the scene model: a thing on the ground stands on the ground
// (not in the sky, not in the water), a thing on a shelf stands on its board, a floating thing
// floats on the water, a flying thing is in the air; and no thing is hidden by more than a
// third by one in front of it.
#pragma once

#include <string>
#include <vector>

#include "tools/levelgen/SceneObject.h"

namespace ts::levelgen {

struct PlacementReport {
    int objects = 0;  // shown
    int floating = 0;
    int sunk = 0;
    int overlapping = 0;
    std::vector<std::string> messages;
    bool clean() const { return floating == 0 && sunk == 0 && overlapping == 0; }
};

class Placement {
  public:
    // The largest share of a thing that one in front of it may hide.
    static constexpr double kMaxHidden = 1.0 / 3.0;

    // Which of two things is drawn first (stands behind): the order the renderer uses.
    static bool drawnBefore(const SceneObject& a, const SceneObject& b);
    // Sorts a scene's objects into that order (stable, so equal keys keep their order).
    static void sortForDrawing(Scene& scene);
    // Whether the thing rests where its kind may be; `why` says what is wrong when not.
    static bool rests(const Scene& scene, const SceneObject& o, int width, int height, bool& sunk,
                      std::string& why);
    // How much of `behind` the body of `front` hides, as a share of `behind`'s body.
    static double hidden(const SceneObject& behind, const SceneObject& front);
    static PlacementReport check(const Scene& scene, int width, int height);
};

}  // namespace ts::levelgen
