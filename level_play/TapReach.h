// Which differences of a board a tap can find. The hit test takes the last collider under the
// point, so a difference can be found only where no later one lies over it; and taps count only
// inside the picture. A level with fewer such differences than a win needs can never be won by
// tapping, and is refused before play rather than left for the player to discover.
#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <vector>

#include "platform/base/Math.h"

namespace ts {
class Object;
}

namespace tapreach {

// One collider of a difference's marker, in its picture's local units.
struct Shape {
    size_t difference = 0;  // the entry it belongs to, in board order
    bool circle = false;
    ts::Vec2 centre{};
    ts::Vec2 half{};  // a box's half extents (their sign is the hit test's concern, not ours)
    float radius = 0;

    bool hasArea() const;
    bool contains(ts::Vec2 p) const;
};

enum class Fault {
    None,
    NoArea,          // zero width or height, or no radius
    OutsidePicture,  // nothing of it lies inside the picture
    Covered,         // every spot of it lies under later differences
};

struct Reach {
    Fault fault = Fault::None;
    size_t coveredBy = 0;  // with Covered: the later difference over its last spot looked at
};

// For each of `differences` differences (`shapes` in their order), whether a tap inside the picture
// (the rectangle of half extents `pictureHalf` around the origin) can reach it. Taps are tried at
// each shape's centre and at every whole layout unit (every few units over a shape as large as a
// picture): finer than any finger, so a spot that they all miss is not one a player can tap.
std::vector<Reach> reach(std::span<const Shape> shapes, size_t differences, ts::Vec2 pictureHalf);

// The shapes of the enabled colliders of the picture's markers (its children, in order).
std::vector<Shape> shapesOf(const ts::Object& picture);

// "difference 2 has no area to tap; difference 3 lies outside the picture"; empty when all
// are reachable.
std::string describeFaults(const std::vector<Reach>& reaches);

}  // namespace tapreach
