// The scene model: a level picture is a backdrop plus an ordered list of objects, and a
// difference is a change to exactly one object.
#pragma once

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "tools/levelgen/Rgb.h"

namespace ts::levelgen {

// A setting: an index into the table of places (Catalogue.h), each with its own backdrop,
// light and objects.
using Theme = int;
const char* themeName(Theme t);

// The bodies of the first drawn kinds, each a hand-made shape (ObjectPainter); a kind of the
// catalogue may use one of them with its own palette, size and place.
enum class Kind {
    Tree,
    Pine,
    House,
    Cloud,
    Sun,
    Flower,
    Balloon,
    Bird,
    Fish,
    Boat,
    Umbrella,
    Starfish,
    Shell,
    Planet,
    Star,
    Rocket,
    Moon,
    Ufo,
    Clock,
    Window,
    Mug,
    Pot,
    Jar,
    Fruit,
    Kettle,
    Snowman,
    Present,
    Shop,
    Lamp,
    Car,
    TrafficLight,
    Bench,
    Mushroom,
    Butterfly,
    Bush,
    Rock,
    Seaweed,
    Bubble,
    Crab,
    Chest,
    Jellyfish,
    Coral,
    Kite,
    Sandcastle,
    Bucket,
    Palm,
    Ball,
    Sled,
    Birdhouse,
    WateringCan,
    Snail,
    Comet,
    PottedPlant,
    Sheep,
    Frame,
    Barn,
    HayBale,
    Fence,
    Chicken,
    Cactus,
    Tent,
    Lighthouse,
    Buoy,
    Desk,
    Globe,
    Books,
    Backpack,
    Teddy,
    Blocks,
    Robot,
    Drum,
    Duck,
    Towel,
    Bottle,
    Crate,
    Basket,
    Cake,
    Cupcake,
    Frog,
    LilyPad,
    Reeds,
    Hedgehog,
    LeafPile,
    Console,
    Porthole,
    Rug,
    Cat,
    Slide,
};
inline constexpr int kKindCount = static_cast<int>(Kind::Slide) + 1;

// Kinds whose body can carry a pattern (plain, stripes, dots, checks), which a difference may
// change.
inline constexpr int kPatternCount = 4;
bool takesPattern(Kind k);

// What a kind allows: mirroring only makes sense for shapes that are not symmetric, and a
// variant is a deliberate detail (the time on a clock, a cat in a window, stripes on a sail).
struct KindTraits {
    const char* name;
    bool mirrorable;
    int variants;  // number of values of SceneObject::variant; 1 = none
    double width;  // footprint relative to size, for spacing
    double height;
};
const KindTraits& traitsOf(Kind k);

// The bodies built of named parts (PartPainter): each shape has up to kMaxParts parts, which a
// difference may change one at a time.
enum class Shape {
    Legacy,  // drawn by ObjectPainter from `kind`
    Cup,
    Jar,
    Bottle,
    Book,
    Flower,
    Cottage,
    Figure,
    Animal,
    Box,
    PlantPot,
    Pebble,
    Shell,
    Leaf,
    Frame,
    FruitTree,
    Cake,
    Fish,
    Flag,
    Lamp,
    Vase,
    Bird,
    Fruit,
    Stall,
};
inline constexpr int kMaxParts = 5;

// One part's state. Which parts a shape has, and what may change in each, is in Catalogue.h.
struct PartState {
    bool shown = true;
    int colour = 0;  // index into the kind's part palette
    bool flip = false;
    double shift = 0;  // sideways, as a share of the object's width
    int count = 1;
    int pattern = 0;
    bool operator==(const PartState&) const = default;
};

// Where a thing may be: what it stands on, hangs from or moves through.
enum class Place { Ground, Surface, Wall, Hanging, Sky, Water };

struct SceneObject {
    int def = -1;  // the kind in the catalogue
    Kind kind = Kind::Rock;
    Shape shape = Shape::Legacy;
    double x = 0, y = 0;  // anchor in pixels: the middle of the object's base
    double size = 50;     // height in pixels (length for wide things)
    bool flip = false;
    Rgb a, b, c;  // main, second and accent colour
    int variant = 0;
    int pattern = 0;  // 0 plain, 1 stripes, 2 dots, 3 checks (kinds that take one)
    int style = 0;    // fixed look chosen by the setting (snowy, night view, ...)
    PartState parts[kMaxParts];
    Place place = Place::Ground;
    int support = -1;    // the shelf a thing on a surface stands on
    double haze = 0;     // 0 near .. 1 far: how much of the air's colour lies over it
    bool shown = true;   // false: a spare that a difference may add
    bool spare = false;  // only ever shown in the changed picture
    bool fixed = false;  // part of the setting; never changed
    bool clutter = false;
    int group = -1;  // things placed together (a row on a shelf, a flock) share a number
};

struct Shelf {
    double x0, x1, top;
    double depth = 14;  // the visible thickness of the board
};

// A stretch of water that floating things keep to and things on the ground keep out of.
struct Water {
    double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    bool any() const { return x1 > x0 && y1 > y0; }
};

// A box in pixels.
struct Box {
    double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    double area() const { return std::max(0.0, x1 - x0) * std::max(0.0, y1 - y0); }
    Box meet(const Box& o) const {
        return {std::max(x0, o.x0), std::max(y0, o.y0), std::min(x1, o.x1), std::min(y1, o.y1)};
    }
    Box join(const Box& o) const {
        return {std::min(x0, o.x0), std::min(y0, o.y0), std::max(x1, o.x1), std::max(y1, o.y1)};
    }
};

struct Scene {
    Theme theme = 0;
    std::uint64_t backdropSeed = 0;
    double horizon = 380;  // pixel row where the ground (or floor, or counter) begins
    double wallTop = 0;    // indoors: the top of the wall below the ceiling
    int mood = 0;          // 0 day, 1 evening, 2 night
    int light = 1;         // the side the light comes from: -1 left, 1 right
    std::vector<Shelf> shelves;
    Water water;
    std::vector<SceneObject> objects;
};

// Where an object draws, shadow included: nothing of it reaches outside this box.
Box boundsOf(const SceneObject& o);
// The box of the body alone, for judging overlap.
Box bodyOf(const SceneObject& o);

}  // namespace ts::levelgen
