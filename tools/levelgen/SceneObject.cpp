/*
 * Holds the fixed facts about the drawn kinds and turns an object's anchor and size into boxes in
 * pixels. A footprint, relative to size, comes from the kind table for the hand-made bodies and
 * from the shape table for those built of parts. bodyOf scales it around the anchor, and boundsOf
 * widens that box to take in everything drawn around the body. Both are worked out afresh from the
 * object on each call, so a moved or resized object needs no update.
 */
#include "tools/levelgen/SceneObject.h"

#include <array>
#include <cmath>

#include "tools/levelgen/Catalogue.h"

namespace ts::levelgen {

// A kind not listed here counts as plain, so a new kind takes no pattern until it is added.
bool takesPattern(Kind k) {
    switch (k) {
        case Kind::Present:
        case Kind::Mug:
        case Kind::Bucket:
        case Kind::Tent:
        case Kind::Backpack:
        case Kind::Drum:
        case Kind::Towel:
        case Kind::Cake:
        case Kind::Rug:
            return true;
        default:
            return false;
    }
}

// The kind's number is the row index, so a kind added or moved in the enum needs the same change
// here. Too many rows fail to compile, but a missing one leaves an empty last row with a null
// name. The table is built on the first call and lives on, so the returned reference stays valid.
const KindTraits& traitsOf(Kind k) {
    // Same order as Kind.
    static const std::array<KindTraits, kKindCount> table = {{
        {"tree", false, 2, 0.8, 1.0},
        {"pine", false, 2, 0.85, 1.0},
        {"house", false, 3, 1.12, 1.0},
        {"cloud", false, 1, 1.0, 0.62},
        {"sun", false, 2, 1.0, 1.0},
        {"flower", false, 2, 0.5, 0.9},
        {"balloon", false, 1, 0.45, 1.0},
        {"bird", true, 2, 1.0, 0.8},
        {"fish", true, 3, 1.15, 0.7},
        {"boat", true, 4, 1.0, 1.0},
        {"umbrella", false, 2, 1.0, 1.3},
        {"starfish", false, 2, 0.9, 0.9},
        {"shell", false, 1, 0.8, 0.6},
        {"planet", false, 2, 1.2, 0.9},
        {"star", false, 2, 1.0, 1.0},
        {"rocket", false, 3, 0.6, 1.05},
        {"moon", true, 1, 0.8, 0.9},
        {"flying saucer", false, 2, 1.0, 0.8},
        {"clock", false, 24, 0.95, 0.96},
        {"window", false, 3, 0.95, 1.05},
        {"mug", true, 3, 0.85, 0.8},
        {"pot", false, 2, 1.05, 0.8},
        {"jar", false, 2, 0.7, 1.0},
        {"fruit", false, 2, 0.85, 0.9},
        {"kettle", true, 1, 1.05, 0.95},
        {"snowman", true, 3, 0.55, 1.0},
        {"present", false, 2, 0.9, 0.9},
        {"shop", false, 3, 1.1, 1.0},
        {"lamp", false, 2, 0.35, 1.05},
        {"car", true, 2, 1.0, 0.55},
        {"traffic light", false, 3, 0.3, 1.0},
        {"bench", false, 1, 1.0, 0.6},
        {"mushroom", false, 2, 0.85, 0.8},
        {"butterfly", false, 2, 0.9, 0.9},
        {"bush", false, 2, 1.1, 0.75},
        {"rock", false, 1, 1.0, 0.72},
        {"seaweed", false, 1, 0.6, 1.0},
        {"bubble", false, 1, 0.9, 0.95},
        {"crab", false, 2, 1.1, 0.8},
        {"chest", false, 2, 0.95, 0.9},
        {"jellyfish", false, 2, 0.75, 0.95},
        {"coral", false, 1, 0.75, 0.95},
        {"kite", true, 2, 0.65, 1.05},
        {"sandcastle", false, 2, 0.95, 1.05},
        {"bucket", false, 1, 0.75, 1.05},
        {"palm", true, 2, 0.9, 1.0},
        {"ball", false, 1, 0.95, 0.95},
        {"sled", true, 1, 1.0, 0.4},
        {"birdhouse", false, 2, 0.65, 1.0},
        {"watering can", true, 1, 1.0, 0.8},
        {"snail", true, 1, 0.95, 0.7},
        {"comet", true, 1, 1.05, 0.35},
        {"potted plant", false, 2, 0.65, 1.1},
        {"sheep", true, 1, 1.3, 0.85},
        {"picture frame", false, 3, 1.15, 1.0},
        {"barn", false, 2, 1.1, 1.0},
        {"hay bale", false, 1, 1.25, 0.75},
        {"fence", false, 2, 1.7, 0.55},
        {"chicken", true, 2, 0.9, 0.95},
        {"cactus", true, 2, 0.7, 1.0},
        {"tent", true, 2, 1.3, 0.8},
        {"lighthouse", false, 2, 0.45, 1.0},
        {"buoy", false, 2, 0.6, 1.0},
        {"desk", false, 2, 1.4, 0.7},
        {"globe", false, 1, 0.75, 1.0},
        {"books", true, 2, 0.95, 0.8},
        {"backpack", true, 1, 0.8, 1.0},
        {"teddy bear", false, 2, 0.85, 1.0},
        {"toy blocks", true, 1, 1.0, 0.9},
        {"robot", false, 2, 0.65, 1.0},
        {"drum", false, 1, 0.9, 0.8},
        {"duck", true, 1, 1.0, 0.8},
        {"towel", false, 1, 0.6, 1.0},
        {"bottle", false, 2, 0.4, 1.0},
        {"crate", false, 1, 1.2, 0.75},
        {"basket", false, 1, 1.1, 0.8},
        {"cake", false, 2, 0.95, 0.9},
        {"cupcake", false, 2, 0.75, 1.0},
        {"frog", true, 1, 1.0, 0.7},
        {"lily pad", true, 2, 1.3, 0.35},
        {"reeds", true, 1, 0.6, 1.0},
        {"hedgehog", true, 1, 1.15, 0.65},
        {"leaf pile", false, 1, 1.4, 0.5},
        {"control desk", false, 2, 1.3, 0.8},
        {"porthole", false, 2, 1.0, 1.0},
        {"rug", false, 1, 1.9, 0.3},
        {"cat", true, 1, 0.85, 0.95},
        {"slide", true, 1, 1.35, 0.95},
    }};
    return table[static_cast<std::size_t>(k)];
}

// Any number outside the table gives "?", so a bad theme can still be printed.
const char* themeName(Theme t) {
    const auto& settings = Catalogue::settings();
    return t >= 0 && t < static_cast<int>(settings.size())
               ? settings[static_cast<std::size_t>(t)].name
               : "?";
}

namespace {

// Both results are multiples of the object's size, not pixels.
void footprint(const SceneObject& o, double& w, double& h) {
    if (o.shape == Shape::Legacy) {
        const KindTraits& t = traitsOf(o.kind);
        w = t.width, h = t.height;
    } else {
        const ShapeInfo& s = shapeInfo(o.shape);
        w = s.width, h = s.height;
    }
}

}  // namespace

// The anchor is the middle of the base and rows count downwards, so the body lies above y. A mug
// of size 50 at (100, 200) has the footprint 0.85 by 0.8, which gives columns 78.75 to 121.25 and
// rows 160 to 200.
Box bodyOf(const SceneObject& o) {
    double w = 1, h = 1;
    footprint(o, w, h);
    return {o.x - o.size * w / 2, o.y - o.size * h, o.x + o.size * w / 2, o.y};
}

// Drawing is clipped to this box, so a body that grows past these margins gets cut off. For the
// mug of size 50 above, the margins are 19 at the sides and top and 11 below, giving columns 59 to
// 141 and rows 141 to 211.
Box boundsOf(const SceneObject& o) {
    Box b = bodyOf(o);
    // Rims, tails and strings reach past the footprint; the shadow lies below the base. Whole
    // pixels, so a clip to this box is exact.
    const double side = o.size * 0.3 + 4, top = o.size * 0.3 + 4, below = o.size * 0.12 + 5;
    Box out{std::floor(b.x0 - side), std::floor(b.y0 - top), std::ceil(b.x1 + side),
            std::ceil(b.y1 + below)};
    // The string of a hanging thing runs up to the top edge of the picture, so the box must reach
    // row 0 too.
    if (o.place == Place::Hanging) out.y0 = 0;
    return out;
}

}  // namespace ts::levelgen
