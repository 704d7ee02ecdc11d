// The scene model: a level picture is a backdrop plus an ordered list of objects, and a
// difference is a change to exactly one object.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tools/levelgen/Rgb.h"

namespace ts::levelgen {

// A setting: a place with its own backdrop, palette, objects and layout.
enum class Theme {
    Countryside,
    Beach,
    Town,
    UnderSea,
    Kitchen,
    Space,
    Garden,
    Winter,
    NightCity,
    AutumnForest,
    Classroom,
    SpaceStation,
    WinterFarm,
    ToyShelf,
    MarketStall,
    Bathroom,
    MountainLake,
    Desert,
    Farmyard,
    Playground,
    Harbour,
    Bedroom,
    Bakery,
    Pond,
    Jungle,
};
inline constexpr int kThemeCount = 25;
const char* themeName(Theme t);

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

struct SceneObject {
    Kind kind = Kind::Rock;
    double x = 0, y = 0;  // anchor in pixels: the middle of the object's base
    double size = 50;     // height in pixels (length for wide things)
    bool flip = false;
    Rgb a, b, c;  // main, second and accent colour
    int variant = 0;
    int pattern = 0;     // 0 plain, 1 stripes, 2 dots, 3 checks (kinds that take one)
    int style = 0;       // fixed look chosen by the theme (snowy, night view, ...)
    int layer = 2;       // 0 sky, 1 horizon, 2 ground (sorted by y), 3 front
    bool shown = true;   // false: a spare that a difference may add
    bool spare = false;  // only ever shown in the changed picture
    bool fixed = false;  // part of the setting; never changed
};

struct Shelf {
    double x0, x1, top;
};

// A stretch of water (a pond, a lake, a harbour) that floating things keep to; indoors, where
// the big furniture of the backdrop stands (a bath, a bed, a blackboard).
struct Water {
    double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
};

struct Scene {
    Theme theme = Theme::Countryside;
    std::uint64_t backdropSeed = 0;
    double horizon = 380;    // pixel row where the ground (or floor, or counter) begins
    double skyBottom = 310;  // lowest base row for things in the sky
    int mood = 0;            // 0 day, 1 evening: the light of an outdoor setting
    std::vector<Shelf> shelves;
    Water water;
    std::vector<SceneObject> objects;
};

}  // namespace ts::levelgen
