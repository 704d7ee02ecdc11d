/*
 * Holds the fixed lists of things and of the places that name them, with colours, sizes and
 * placement for each thing. build fills one Table through its helper methods, table() keeps it in
 * a static made on first use, and the Catalogue methods hand out references into it or look up a
 * thing by name. Places refer to things by name as plain text, so the two lists can be filled in
 * any order, but the spellings must agree. shapeInfo keeps a second, separate table with the
 * figures and named parts of each shape. Nothing changes either table once it is made.
 */
#include "tools/levelgen/Catalogue.h"

#include <initializer_list>
#include <map>

namespace ts::levelgen {

namespace {

using Hexes = std::initializer_list<std::uint32_t>;

// Copies the list into a vector that the KindSpec can keep. A braced list written in a call lives
// only until the end of that statement, so holding on to the Hexes itself would leave it pointing
// at nothing. The order is kept, and an empty list gives an empty vector.
std::vector<Rgb> colours(Hexes h) {
    std::vector<Rgb> out;
    for (std::uint32_t v : h) out.push_back(Rgb::hex(v));
    return out;
}

// Colours things have in the world, shared by the kinds that have them.
const Hexes kGreens = {0x4caf5a, 0x3d8f4a, 0x6fbf4a, 0x2f7a3f};
// Each palette keeps its numbers for the life of the program, because the array behind a named
// initializer_list lives as long as the list. A kind that takes a palette gets its own copy
// through colours, so a colour added here reaches all the kinds that name this palette at once. A
// kind that needs a narrower choice writes its own braces, as the beech tree and the tulip do.
const Hexes kAutumn = {0xe08a2e, 0xc9562f, 0xe8c547, 0xa8472a};
const Hexes kWoods = {0x9b6a43, 0x7a5030, 0xb9855a, 0x5e3d24};
const Hexes kStones = {0x9a9a96, 0x7d7f86, 0xb8b2a6, 0x6b6660, 0xc9c2b4};
const Hexes kBrights = {0xe85d5d, 0xf59e42, 0xf7d547, 0x4caf6a, 0x3f6fd8, 0x8e5bd1, 0xf28bb8};
const Hexes kPastels = {0xf6c1c8, 0xbfe3f2, 0xf7eab0, 0xc9e8c0, 0xdac8f0};
const Hexes kDeep = {0x2e4a7a, 0x7a2e3a, 0x2f6a4a, 0x5a3a7a, 0x3a3a40};
const Hexes kCeramics = {0xffffff, 0xf2e6c8, 0x9fc7e8, 0xe8b0a0, 0x5e7fa8};
const Hexes kMetals = {0xb8c2cc, 0x8f9aa6, 0xd9c27a, 0x6f7884};
const Hexes kPetals = {0xe85d5d, 0xf7d547, 0xf28bb8, 0xffffff, 0x8e5bd1, 0xf59e42};
const Hexes kFabrics = {0xc0504d, 0x3f6fd8, 0x4caf6a, 0xf7d547, 0x8e5bd1, 0xffffff, 0x3a3a40};
const Hexes kCats = {0x3b3b3b, 0xd08a3c, 0xf0f0f0, 0x8a8a8a, 0xe8d2a8};
const Hexes kDogs = {0x8a5a2a, 0xd8b080, 0x3b3b3b, 0xf0e6d8, 0xb07a45};
const Hexes kReef = {0xf59e42, 0xf7d547, 0x3f6fd8, 0xe85d5d, 0x3bb3a8, 0x8e5bd1};
const Hexes kWalls = {0xf3e3c3, 0xe8d0b0, 0xf6f0e4, 0xd8c8b8, 0xf0d8d0};
const Hexes kRoofs = {0xc0504d, 0x6b4a3a, 0x5a6a7a, 0x9a5a48};
const Hexes kGlassy = {0x9fd8c8, 0x6fa860, 0xc5e4f0, 0x8a5a2a, 0x3f6f8a};
const Hexes kBreads = {0xd9a45a, 0xc08040, 0xe8c080, 0xa86a30};
const Hexes kIcing = {0xffffff, 0xf6c1c8, 0xf7eab0, 0x7a4a2a, 0xc9e8c0};

// What build fills and table() then keeps. `index` maps a kind's name to its position in `kinds`,
// so kinds may only be added through add: pushing to the vector directly would leave the kind out
// of the index, and removing or reordering entries would make the stored positions wrong. Settings
// have no such index.
struct Table {
    std::vector<KindSpec> kinds;
    std::vector<SettingSpec> settings;
    std::map<std::string, int> index;

    // The index entry is written first, while size() is still the position the new kind will get:
    // the first kind gets 0, the second 1. The name must also be read before the move, which may
    // leave it empty. If a name were added twice, both entries would stay in `kinds` and the index
    // would lead to the later one.
    void add(KindSpec k) {
        index[k.name] = static_cast<int>(kinds.size());
        kinds.push_back(std::move(k));
    }
    // A kind built of parts.
    void part(const char* name, Shape s, Place p, double size, Hexes main, Hexes second,
              std::uint32_t accent = 0x3a3340, int variant = 0, bool clutter = false) {
        // `legacy` stays at its default here, as the shape is given instead. The optional
        // arguments go by position, accent, variant, clutter, so a call that only wants the flag
        // must write all three, as in `0, 0, true`. Writing `0, true` would compile, turn true
        // into variant 1 and leave the flag off.
        KindSpec k;
        k.name = name;
        k.shape = s;
        k.place = p;
        k.size = size;
        k.main = colours(main);
        k.second = colours(second);
        k.accent = Rgb::hex(accent);
        k.variant = variant;
        k.clutter = clutter;
        add(std::move(k));
    }
    // The same as part with the clutter flag set, so its last optional argument is the variant:
    // `0, 1` after the colours means accent 0 and variant 1.
    void small(const char* name, Shape s, Place p, double size, Hexes main, Hexes second,
               std::uint32_t accent = 0x3a3340, int variant = 0) {
        part(name, s, p, size, main, second, accent, variant, true);
    }
    // A kind with one of the hand-drawn bodies.
    void drawn(const char* name, Kind body, Place p, double size, Hexes main, Hexes second,
               std::uint32_t accent = 0x3a3340, bool clutter = false) {
        // The counterpart of part: it fills `legacy` and leaves shape and variant at their
        // defaults. There is no variant argument, so the value after the accent is the clutter
        // flag, one place earlier than in part. A line moved from one helper to the other
        // therefore needs its trailing arguments checked.
        KindSpec k;
        k.name = name;
        k.legacy = body;
        k.place = p;
        k.size = size;
        k.main = colours(main);
        k.second = colours(second);
        k.accent = Rgb::hex(accent);
        k.clutter = clutter;
        add(std::move(k));
    }
    // Names in the setting are not looked up here, which lets a setting name kinds that are added
    // after it. A name that matches no kind gives -1 from find later.
    void setting(SettingSpec s) { settings.push_back(std::move(s)); }
};

// Fills what an open-air place needs and leaves the wall texture and wall colour at their
// defaults. `water` comes last, with a default of false: the settings that list things placed on
// Water, such as the beach with its buoy, are the ones that pass true. Keep the two together when
// adding a boat or a water bird to a place.
SettingSpec outdoor(const char* name, Texture ground, Far far, std::uint32_t groundColour,
                    int moods, std::vector<std::string> kinds, bool water = false) {
    SettingSpec s;
    s.name = name;
    s.space = Space::Outdoor;
    s.ground = ground;
    s.far = far;
    s.water = water;
    s.groundColour = Rgb::hex(groundColour);
    s.moods = moods;
    s.kinds = std::move(kinds);
    return s;
}

// The floor goes into the same fields that outdoor uses for the ground, so `ground` and
// `groundColour` mean what things stand on in either case. In the arguments the wall comes first
// and the floor second. The two pairs of texture and colour have the same types, so swapping them
// compiles without a word.
SettingSpec indoor(const char* name, Space space, Texture wall, std::uint32_t wallColour,
                   Texture floor, std::uint32_t floorColour, int moods,
                   std::vector<std::string> kinds) {
    SettingSpec s;
    s.name = name;
    s.space = space;
    s.wall = wall;
    s.wallColour = Rgb::hex(wallColour);
    s.ground = floor;
    s.groundColour = Rgb::hex(floorColour);
    s.far = Far::None;
    s.moods = moods;
    s.kinds = std::move(kinds);
    return s;
}

// Sets of bits, joined with |: 1 is day, 4 is night, and evening is the 2 that kDayEvening = 1 + 2
// adds to the day. kAllDay = 1 + 2 + 4 has them all. Evening has no constant of its own, so some
// settings below write the plain 2, and kDay | 2 equals kDayEvening.
constexpr int kDay = 1, kDayEvening = 3, kAllDay = 7, kNight = 4;

// Runs once, from table(). It must not call table() or the Catalogue methods, since entering a
// static's initialisation again from inside it is undefined; settings that hold names and not
// positions avoid the need. The order of the calls fixes the position of each kind: the oak tree
// is 0, the beech tree 1, and a kind put between them would move all those after it up by one, so
// stored positions do not survive such an edit.
Table build() {
    Table t;
    using S = Shape;
    using P = Place;
    // Outdoor things of the land.
    // The last colour of a tree or bush is what its fruit, berries or blossom (a pine's baubles)
    // are painted in: a colour that reads as such against the leaves, never the dark ink that
    // looks like holes.
    t.drawn("oak tree", Kind::Tree, P::Ground, 210, kGreens, kWoods, 0xd9453a);
    t.drawn("beech tree", Kind::Tree, P::Ground, 190, {0x6fbf4a, 0x5aa83a}, {0x8a8070}, 0xf2c84b);
    t.drawn("maple tree", Kind::Tree, P::Ground, 200, kAutumn, kWoods, 0xfff1c8);
    t.drawn("fir tree", Kind::Pine, P::Ground, 220, {0x2f6f3a, 0x1f5a36, 0x2a7f53}, kWoods,
            0xd9453a);
    t.drawn("spruce", Kind::Pine, P::Ground, 240, {0x2a5f4a, 0x1f5a46}, kWoods, 0xd9453a);
    t.drawn("snowy fir", Kind::Pine, P::Ground, 220, {0x2f6f3a, 0x1f5a36}, kWoods, 0xd9453a);
    t.drawn("hedge", Kind::Bush, P::Ground, 70, kGreens, {0xe85d5d}, 0xf6f0dc);
    t.drawn("berry bush", Kind::Bush, P::Ground, 64, kGreens, {0x8e2b4a, 0xc0304a}, 0xc0304a);
    t.drawn("autumn bush", Kind::Bush, P::Ground, 64, kAutumn, {0xc0304a}, 0xc0304a);
    // The empty braces leave `second` with no entries, here and in other kinds below that do the
    // same. Code that picks a second colour has to check for that before it takes one, because an
    // index into an empty vector is undefined.
    t.drawn("boulder", Kind::Rock, P::Ground, 70, kStones, {});
    t.drawn("granite rock", Kind::Rock, P::Ground, 56, {0xb8b2a6, 0x9a9a96}, {});
    t.drawn("desert rock", Kind::Rock, P::Ground, 60, {0xc08a5a, 0xa86a40}, {});
    t.drawn("moon rock", Kind::Rock, P::Ground, 50, {0x8a8a96, 0x6f6f7a}, {});
    t.small("pebble", S::Pebble, P::Ground, 20, kStones, {});
    // Accent 0 is a real value, plain black, and not a request for the default: leaving it out
    // would give 0x3a3340. It is written here because the variant comes after it.
    t.small("flint", S::Pebble, P::Ground, 22, {0x6b6660, 0x8a8070}, {}, 0, 1);
    t.small("cobble", S::Pebble, P::Ground, 24, {0xb8b2a6, 0x9a8a7a}, {});
    t.small("snow lump", S::Pebble, P::Ground, 24, {0xf6f8fc, 0xe4ecf6}, {});
    // The daisy is variant 0, the poppy, tulip, rose and sunflower are 1, and the buttercup,
    // bluebell, marigold and forget-me-not are 2. In each of these flowers the main list holds a
    // single colour, the same one that starts its second list, so a change to one usually means a
    // change to the other.
    t.small("daisy", S::Flower, P::Ground, 30, {0xffffff}, {0xffffff, 0xf6c1c8}, 0xf7d547, 0);
    t.small("poppy", S::Flower, P::Ground, 34, {0xe85d5d}, {0xe85d5d, 0xc0304a}, 0x3a3340, 1);
    t.small("buttercup", S::Flower, P::Ground, 26, {0xf7d547}, {0xf7d547, 0xf0c020}, 0xf59e42, 2);
    t.small("tulip", S::Flower, P::Ground, 40, {0xe85d5d}, {0xe85d5d, 0xf7d547, 0xf28bb8, 0x8e5bd1},
            0xf7d547, 1);
    t.small("rose", S::Flower, P::Ground, 40, {0xc0304a}, {0xc0304a, 0xffffff, 0xf28bb8, 0xf7d547},
            0x7a1a2a, 1);
    t.small("bluebell", S::Flower, P::Ground, 30, {0x6f7ad8}, {0x6f7ad8, 0x8e9be8}, 0xffffff, 2);
    t.small("sunflower", S::Flower, P::Ground, 70, {0xf7d547}, {0xf7d547, 0xf0a020}, 0x6b4a2a, 1);
    t.small("marigold", S::Flower, P::Ground, 30, {0xf59e42}, {0xf59e42, 0xf7d547}, 0xa8472a, 2);
    t.small("forget-me-not", S::Flower, P::Ground, 24, {0x8ec8f0}, {0x8ec8f0, 0xf6c1c8}, 0xf7d547,
            2);
    t.small("clover", S::Leaf, P::Ground, 18, {0x4caf5a, 0x3d8f4a}, {});
    t.small("fallen leaf", S::Leaf, P::Ground, 20, kAutumn, {});
    t.small("oak leaf", S::Leaf, P::Ground, 22, {0xc9562f, 0xe08a2e, 0xa8472a}, {});
    t.small("palm frond", S::Leaf, P::Ground, 36, {0x3d8f4a, 0x6fbf4a}, {});
    t.drawn("toadstool", Kind::Mushroom, P::Ground, 34, {0xe85d5d}, {}, 0x3a3340, true);
    t.drawn("brown mushroom", Kind::Mushroom, P::Ground, 30, {0x9b6a43, 0xb9855a}, {}, 0x3a3340,
            true);
    t.drawn("hedgehog", Kind::Hedgehog, P::Ground, 36, {0x7a5030, 0x8a6a4a}, {0xe8d2a8});
    t.drawn("garden snail", Kind::Snail, P::Ground, 28, {0xc9a070, 0xa87a4a}, {0xd8c8a8}, 0x3a3340,
            true);
    t.drawn("ladybird bush", Kind::Bush, P::Ground, 56, kGreens, {0xe85d5d}, 0xe03a30);
    t.drawn("wooden fence", Kind::Fence, P::Ground, 60, kWoods, {});
    t.drawn("white fence", Kind::Fence, P::Ground, 60, {0xf6f0e4, 0xe8e0d0}, {});
    t.drawn("park bench", Kind::Bench, P::Ground, 60, {0x9b6a43, 0x4a7a4a}, {});
    t.drawn("street lamp", Kind::Lamp, P::Ground, 170, {0x3a3a40, 0x2e4a3a}, {});
    t.drawn("hay bale", Kind::HayBale, P::Ground, 60, {0xe8c547, 0xd8b040}, {0xb09030});
    t.drawn("red barn", Kind::Barn, P::Ground, 190, {0xc0504d, 0xa8403a}, {0xffffff});
    t.drawn("farmhouse", Kind::House, P::Ground, 200, kWalls, kRoofs, 0x9b6a43);
    t.drawn("town house", Kind::House, P::Ground, 220, {0xe8b0a0, 0xbfe3f2, 0xf7eab0}, kRoofs,
            0x3f6fd8);
    t.drawn("corner shop", Kind::Shop, P::Ground, 200, kWalls, kFabrics, 0x3a3a40);
    t.drawn("bakery front", Kind::Shop, P::Ground, 200, {0xf3e3c3, 0xe8d0b0}, {0xc0504d, 0x9b6a43});
    t.drawn("traffic light", Kind::TrafficLight, P::Ground, 140, {0x3a3a40}, {});
    // One car body serves four kinds. The hatchback, taxi and van share the second colour and
    // differ in paint and size; the toy car further down is the same body at size 24 on a surface,
    // where the hatchback is 70 on the ground. Size and place therefore carry the difference
    // between a real thing and a toy.
    t.drawn("hatchback", Kind::Car, P::Ground, 70, kBrights, {0xcdeafa}, 0x3a3a40);
    t.drawn("taxi", Kind::Car, P::Ground, 70, {0xf7d547}, {0xcdeafa}, 0x3a3a40);
    t.drawn("van", Kind::Car, P::Ground, 80, {0xffffff, 0x9fc7e8, 0xc0504d}, {0xcdeafa});
    t.drawn("wheelbarrow crate", Kind::Crate, P::Ground, 44, kWoods, {0x7a5030});
    t.drawn("bird box", Kind::Birdhouse, P::Ground, 100, {0xb9855a, 0x4caf6a, 0x3f6fd8},
            {0xc0504d, 0x6b4a3a});
    t.drawn("watering can", Kind::WateringCan, P::Ground, 40, {0x4caf6a, 0x8f9aa6, 0x3f6fd8}, {});
    t.drawn("flower pot", Kind::PottedPlant, P::Ground, 50, {0xc06a40, 0x9a5a48}, kPetals);
    t.drawn("dome tent", Kind::Tent, P::Ground, 90, {0xf59e42, 0x4caf6a, 0x3f6fd8},
            {0xf7d547, 0xffffff});
    t.drawn("cactus", Kind::Cactus, P::Ground, 110, {0x4c9f5a, 0x3d8f4a}, {0xf28bb8, 0xf7d547});
    t.drawn("barrel cactus", Kind::Cactus, P::Ground, 60, {0x5aa86a}, {0xe85d5d});
    t.drawn("date palm", Kind::Palm, P::Ground, 230, {0x3d8f4a, 0x4caf5a}, {0x9b6a43});
    t.drawn("coconut palm", Kind::Palm, P::Ground, 250, {0x4caf5a, 0x6fbf4a}, {0xa87a4a});
    t.drawn("sandcastle", Kind::Sandcastle, P::Ground, 70, {0xe8c98d, 0xdcb87a},
            {0xe85d5d, 0x3f6fd8});
    t.drawn("sand bucket", Kind::Bucket, P::Ground, 36, kBrights, {0xf7d547, 0x3f6fd8}, 0, true);
    t.drawn("beach ball", Kind::Ball, P::Ground, 34, {0xe85d5d, 0x3f6fd8}, {0xffffff, 0xf7d547}, 0,
            true);
    t.drawn("parasol", Kind::Umbrella, P::Ground, 130, {0xe85d5d, 0x3f6fd8, 0x4caf6a},
            {0xffffff, 0xf7d547});
    t.drawn("starfish", Kind::Starfish, P::Ground, 30, {0xf59e42, 0xe85d5d, 0xf28bb8}, {}, 0, true);
    t.drawn("scallop", Kind::Shell, P::Ground, 24, {0xf6c1c8, 0xf3e3c3, 0xe8b0a0}, {}, 0, true);
    t.small("cockle", S::Shell, P::Ground, 20, {0xf3e3c3, 0xe8d0b0, 0xd8c8b8}, {});
    t.small("cone shell", S::Shell, P::Ground, 22, {0xe8b0a0, 0xc9a070}, {});
    t.drawn("beach crab", Kind::Crab, P::Ground, 32, {0xe85d5d, 0xd0603a}, {}, 0, true);
    t.drawn("lighthouse", Kind::Lighthouse, P::Ground, 260, {0xffffff}, {0xe85d5d});
    t.drawn("snowman", Kind::Snowman, P::Ground, 100, {0xf6f8fc}, kFabrics);
    t.drawn("sledge", Kind::Sled, P::Ground, 40, {0xc0504d, 0x9b6a43}, {});
    t.drawn("sheep", Kind::Sheep, P::Ground, 56, {0xf3efe6, 0xe8e0d0}, {});
    t.drawn("black sheep", Kind::Sheep, P::Ground, 56, {0x4a4450}, {});
    t.drawn("hen", Kind::Chicken, P::Ground, 38, {0xf3efe6, 0xb9753a, 0x9a5a30}, {}, 0, true);
    t.drawn("duckling", Kind::Duck, P::Ground, 26, {0xf7d547}, {}, 0, true);
    t.drawn("frog", Kind::Frog, P::Ground, 26, {0x4caf5a, 0x6fbf4a}, {}, 0, true);
    t.drawn("reeds", Kind::Reeds, P::Ground, 80, {0x6f9b45, 0x5a8a3a}, {});
    t.drawn("pile of leaves", Kind::LeafPile, P::Ground, 40, kAutumn, {});
    t.drawn("playground slide", Kind::Slide, P::Ground, 120, {0xe85d5d, 0x3f6fd8, 0xf7d547}, {});
    t.drawn("picnic basket", Kind::Basket, P::Ground, 36, {0xb9855a, 0x9b6a43},
            {0xe85d5d, 0x3f6fd8});
    t.drawn("football", Kind::Ball, P::Ground, 26, {0xffffff}, {0x3a3a40}, 0, true);
    // Animals and people, built of parts.
    t.part("sheepdog", S::Animal, P::Ground, 56, {0x3b3b3b, 0x8a5a2a}, kFabrics, 0, 0);
    // For the animals the argument after the accent is the variant: 0 for the dogs, cow, rabbit
    // and polar bear, 1 for the cats, fox, squirrel, tiger and lion, 2 for the horse, donkey,
    // deer, goat, camel, llama and zebra, and 3 for the pig alone. One shape thus covers 21 kinds,
    // told apart by variant, size and colours.
    t.part("terrier", S::Animal, P::Ground, 44, kDogs, kFabrics, 0, 0);
    t.part("spaniel", S::Animal, P::Ground, 48, kDogs, kFabrics, 0, 0);
    t.part("tabby cat", S::Animal, P::Ground, 38, kCats, kFabrics, 0, 1);
    t.part("alley cat", S::Animal, P::Ground, 38, {0x3b3b3b, 0x8a8a8a}, {0xc0504d}, 0, 1);
    t.part("fox", S::Animal, P::Ground, 44, {0xd0603a, 0xc05030}, {0xffffff}, 0, 1);
    t.part("cow", S::Animal, P::Ground, 90, {0xf3efe6, 0x6b4a3a}, {0x3a3a40, 0x6b4a3a}, 0, 0);
    t.part("pig", S::Animal, P::Ground, 56, {0xf2b8b8, 0xe8a0a0}, {0x9a6a6a}, 0, 3);
    t.part("horse", S::Animal, P::Ground, 120, {0x8a5a2a, 0x5e3d24, 0xf0e6d8}, {0xffffff, 0x3a3a40},
           0, 2);
    t.part("donkey", S::Animal, P::Ground, 96, {0x8a8a8a, 0x6b6660}, {0xffffff}, 0, 2);
    t.part("deer", S::Animal, P::Ground, 100, {0xb07a45, 0x9a6a3a}, {0xf3efe6}, 0, 2);
    t.part("goat", S::Animal, P::Ground, 60, {0xf3efe6, 0x8a6a4a}, {0x6b4a3a}, 0, 2);
    t.part("camel", S::Animal, P::Ground, 130, {0xd8b080, 0xc8a070}, {0xc0504d, 0x3f6fd8}, 0, 2);
    t.part("llama", S::Animal, P::Ground, 110, {0xf3efe6, 0xd8b080}, {0xc0504d, 0x8e5bd1}, 0, 2);
    t.part("polar bear", S::Animal, P::Ground, 80, {0xf6f8fc, 0xeef0f4}, {0xbfe3f2}, 0, 0);
    t.part("husky", S::Animal, P::Ground, 50, {0x8a8a8a, 0x6f6f7a}, {0xc0504d, 0x3f6fd8}, 0, 0);
    // The rabbit and the squirrel, the two smallest of this shape, are also the two that carry the
    // clutter flag.
    t.part("rabbit", S::Animal, P::Ground, 30, {0xe8d2a8, 0x8a8a8a, 0xf3efe6}, {0xffffff}, 0, 0,
           true);
    t.part("squirrel", S::Animal, P::Ground, 28, {0xc0603a, 0x8a5a2a}, {0xe8d2a8}, 0, 1, true);
    t.part("tiger", S::Animal, P::Ground, 80, {0xf08a30}, {0x3a3a40}, 0, 1);
    t.part("zebra", S::Animal, P::Ground, 110, {0xf3efe6}, {0x3a3a40}, 0, 2);
    t.part("lion", S::Animal, P::Ground, 84, {0xd8a050}, {0x8a5a2a}, 0, 1);
    // Figures use the accent as a third colour, one of 0xf0c8a0, 0xe8b890 and 0xd8a878 for those
    // in this block, so a new figure should pass one too: the default would be the dark 0x3a3340.
    // Sizes stay close to 100, with the snow child at 80 and the knight and guard at 106.
    t.part("gardener", S::Figure, P::Ground, 100, {0x4caf6a, 0x3f6fd8, 0x9b6a43}, kFabrics,
           0xf0c8a0);
    t.part("shopper", S::Figure, P::Ground, 100, kFabrics, kFabrics, 0xe8b890);
    t.part("fisherman", S::Figure, P::Ground, 100, {0xf7d547, 0x3f6fd8}, {0x3a3a40, 0xc0504d},
           0xd8a878);
    t.part("skier", S::Figure, P::Ground, 100, {0xe85d5d, 0x3f6fd8, 0x8e5bd1}, kFabrics, 0xf0c8a0);
    t.part("farmer", S::Figure, P::Ground, 104, {0x3f6fd8, 0x4a7a4a}, {0xd8b040, 0xc0504d},
           0xe8b890);
    t.part("hiker", S::Figure, P::Ground, 100, {0xc0504d, 0x4caf6a}, {0x3a3a40, 0xf7d547},
           0xd8a878);
    t.part("knight", S::Figure, P::Ground, 106, {0x8f9aa6, 0xb8c2cc}, {0xc0504d, 0x3f6fd8},
           0xe8b890);
    t.part("guard", S::Figure, P::Ground, 106, {0xc0304a, 0x2e4a7a}, {0x3a3a40}, 0xf0c8a0);
    t.part("porter", S::Figure, P::Ground, 100, {0x2e4a7a, 0x3a3a40}, {0xc0504d, 0xd9c27a},
           0xd8a878);
    t.part("snow child", S::Figure, P::Ground, 80, {0xe85d5d, 0x3f6fd8, 0x4caf6a}, kFabrics,
           0xf0c8a0);
    t.part("camper", S::Figure, P::Ground, 100, {0x4a7a4a, 0xf59e42}, kFabrics, 0xe8b890);
    t.part("picnicker", S::Figure, P::Ground, 96, kPastels, kFabrics, 0xf0c8a0);
    t.part("tourist", S::Figure, P::Ground, 100, {0xf7d547, 0xf28bb8, 0x3bb3a8}, kFabrics,
           0xe8b890);
    // Five kinds share the cottage shape, and only this one takes a shared palette for its main
    // colours. The other four list their own, which keeps the snowy cabin to wood browns and the
    // gatehouse to stone greys.
    t.part("cottage", S::Cottage, P::Ground, 180, kWalls,
           {0x3f6fd8, 0xc0504d, 0x4caf6a, 0x9b6a43, 0xf7d547}, 0x3a3340);
    t.part("fisher's hut", S::Cottage, P::Ground, 150, {0x9fc7e8, 0xd8c8b8},
           {0xc0504d, 0x3f6fd8, 0xf3efe6});
    t.part("snowy cabin", S::Cottage, P::Ground, 170, {0x9b6a43, 0x7a5030},
           {0xc0504d, 0x4caf6a, 0xf7d547});
    t.part("gatehouse", S::Cottage, P::Ground, 200, {0xb8b2a6, 0x9a9a96},
           {0x6b4a3a, 0x3f6fd8, 0xc0504d});
    t.part("station hut", S::Cottage, P::Ground, 170, {0xe8d0b0, 0xc06a40}, {0x2e4a7a, 0x4a7a4a});
    // Mind the order of the colours, which is the reverse of the drawn trees above: there the wood
    // is the second list and the fruit the accent, here the fruit is the second list and the
    // accent is a brown from kWoods. Moving a tree between drawn and part means swapping the two,
    // and a list of several fruit colours then has to shrink to one accent.
    t.part("apple tree", S::FruitTree, P::Ground, 200, kGreens, {0xe85d5d, 0x6fbf4a, 0xc0304a},
           0x7a5030);
    t.part("pear tree", S::FruitTree, P::Ground, 200, kGreens, {0xc8d060, 0xa8b040}, 0x7a5030);
    t.part("orange tree", S::FruitTree, P::Ground, 180, {0x2f7a3f, 0x3d8f4a}, {0xf59e42}, 0x7a5030);
    t.part("lemon tree", S::FruitTree, P::Ground, 170, {0x3d8f4a, 0x4caf5a}, {0xf7d547}, 0x7a5030);
    t.part("plum tree", S::FruitTree, P::Ground, 190, kGreens, {0x6a3a7a, 0x8e5bd1}, 0x5e3d24);
    t.part("cherry tree", S::FruitTree, P::Ground, 190, {0x4caf5a, 0xf6c1c8}, {0xc0304a}, 0x5e3d24);
    t.part("banner", S::Flag, P::Ground, 120, {0x8f9aa6}, {0xc0504d, 0x3f6fd8, 0xf7d547, 0x4caf6a});
    t.part("pennant", S::Flag, P::Ground, 90, {0x8f9aa6}, {0xe85d5d, 0xf7d547, 0x3f6fd8});
    // Each stall passes an accent that suits its wares, pink for flowers, orange for fruit, grey
    // for fish and yellow for cheese. The name has no influence on the colours, so leaving the
    // accent out would give the stall the dark default.
    t.part("flower stall", S::Stall, P::Ground, 120, kWoods, {0x4caf6a, 0xe85d5d, 0x3f6fd8},
           0xf28bb8);
    t.part("fruit stall", S::Stall, P::Ground, 120, kWoods, {0xe85d5d, 0x4caf6a, 0xf59e42},
           0xf59e42);
    t.part("fish stall", S::Stall, P::Ground, 120, {0xb8c2cc, 0x9b6a43}, {0x3f6fd8, 0xffffff},
           0x8f9aa6);
    t.part("cheese stall", S::Stall, P::Ground, 120, kWoods, {0xf7d547, 0xc0504d}, 0xf0c040);
    t.part("pumpkin", S::Fruit, P::Ground, 36, {0xf08a30, 0xe07a20}, {}, 0, 2, true);
    t.part("cabbage", S::Fruit, P::Ground, 32, {0x8ac060, 0x6fa850}, {}, 0, 0, true);
    t.part("watermelon", S::Fruit, P::Ground, 34, {0x3d8f4a}, {}, 0, 2, true);
    t.small("turnip", S::Fruit, P::Ground, 26, {0xf3e3f0, 0xd8a0c8}, {}, 0, 1);
    // The body need not match the name: the scarecrow is the snowman's body in straw yellow with
    // other second colours. find goes by the name, so nothing else ties the two kinds together.
    t.drawn("scarecrow", Kind::Snowman, P::Ground, 110, {0xd8b040}, {0xc0504d, 0x3f6fd8});
    // Things of the sky.
    t.drawn("cumulus cloud", Kind::Cloud, P::Sky, 80, {0xffffff}, {});
    t.drawn("fair-weather cloud", Kind::Cloud, P::Sky, 60, {0xfbfbff}, {});
    t.drawn("rain cloud", Kind::Cloud, P::Sky, 80, {0xc8ccd8, 0xb8bcc8}, {});
    t.drawn("sea mist cloud", Kind::Cloud, P::Sky, 70, {0xeef4f8}, {});
    t.drawn("snow cloud", Kind::Cloud, P::Sky, 80, {0xe4e8f0}, {});
    t.drawn("desert cloud", Kind::Cloud, P::Sky, 50, {0xfff8f0}, {});
    // Birds of the air use the hand-drawn body and are placed on Sky; the robin, penguin, swan and
    // others further down are Shape::Bird on the ground or the water. Kind::Bird and Shape::Bird
    // are of different types, so passing one where the other belongs does not compile.
    t.drawn("swallow", Kind::Bird, P::Sky, 24, {0x2e4a7a, 0x3a3a40}, {0xf3efe6}, 0x3a3a40, true);
    t.drawn("seagull", Kind::Bird, P::Sky, 30, {0xffffff, 0xf3efe6}, {0x8f9aa6}, 0x3a3a40, true);
    t.drawn("crow", Kind::Bird, P::Sky, 28, {0x3a3a40}, {0x2a2a30}, 0x3a3a40, true);
    t.drawn("pigeon", Kind::Bird, P::Sky, 26, {0x8f9aa6, 0x9a9aa8}, {0x6f6f7a}, 0x3a3a40, true);
    t.drawn("parrot", Kind::Bird, P::Sky, 30, {0xe85d5d, 0x4caf6a, 0x3f6fd8}, {0xf7d547}, 0x3a3a40,
            true);
    t.drawn("kite", Kind::Kite, P::Sky, 60, kBrights, {0xffffff, 0xf7d547});
    t.drawn("hot-air balloon", Kind::Balloon, P::Sky, 80, kBrights, {});
    t.drawn("party balloon", Kind::Balloon, P::Sky, 40, kBrights, {}, 0x3a3340, true);
    t.drawn("butterfly", Kind::Butterfly, P::Sky, 26, {0xf59e42, 0x8e5bd1, 0x3f6fd8, 0xf7d547},
            {0x3a3a40}, 0x3a3340, true);
    t.drawn("moth", Kind::Butterfly, P::Sky, 22, {0xd8c8a8, 0xb8a888}, {0x6b4a3a}, 0x3a3340, true);
    t.part("robin", S::Bird, P::Ground, 24, {0x8a6a4a}, {0x8a6a4a, 0x6b4a3a}, 0xe85d5d, 0, true);
    t.part("blackbird", S::Bird, P::Ground, 26, {0x2a2a30}, {0x3a3a40}, 0xf59e42, 0, true);
    t.part("sparrow", S::Bird, P::Ground, 22, {0xb08a60}, {0x8a6a4a, 0x6b4a3a}, 0x8a6a4a, 0, true);
    t.part("puffin", S::Bird, P::Ground, 30, {0x2a2a30}, {0xf3efe6}, 0xf59e42, 0, true);
    t.part("penguin", S::Bird, P::Ground, 44, {0x2a2a30}, {0xf3efe6, 0x3a3a40}, 0xf7d547, 0, true);
    t.part("toucan", S::Bird, P::Ground, 32, {0x2a2a30}, {0xf7d547, 0xf3efe6}, 0xf59e42);
    t.part("pelican", S::Bird, P::Water, 50, {0xf3efe6}, {0xd8c8b8, 0x8f9aa6}, 0xf7d547);
    // Things of the water.
    t.drawn("sailing boat", Kind::Boat, P::Water, 110, {0xffffff, 0xc0504d, 0x3f6fd8},
            {0xf3efe6, 0xe85d5d});
    t.drawn("rowing boat", Kind::Boat, P::Water, 70, {0x9b6a43, 0x4caf6a}, {0xf3efe6});
    t.drawn("fishing boat", Kind::Boat, P::Water, 120, {0x3f6fd8, 0xc0504d}, {0xf7d547});
    t.drawn("buoy", Kind::Buoy, P::Water, 40, {0xe85d5d, 0xf59e42}, {0xffffff}, 0, true);
    t.drawn("mallard", Kind::Duck, P::Water, 34, {0x8a6a4a, 0xf3efe6}, {}, 0, true);
    t.drawn("rubber duck", Kind::Duck, P::Water, 30, {0xf7d547}, {}, 0, true);
    t.drawn("lily pad", Kind::LilyPad, P::Water, 30, {0x4caf5a, 0x3d8f4a}, {0xf6c1c8, 0xffffff}, 0,
            true);
    t.part("swan", S::Bird, P::Water, 50, {0xffffff}, {0xf3efe6, 0xe8e0d0}, 0xf59e42);
    // The sea floor and the open water.
    t.part("clownfish", S::Fish, P::Sky, 36, {0xf59e42}, {0xf59e42, 0x3a3a40}, 0xffffff, 0, true);
    // The fish of the coral reef and the shipwreck are placed on Sky, which there is the open
    // water above the sea floor, and what grows or lies on the bottom, such as coral and kelp, is
    // on Ground. Place Water is for the outdoor settings that have water, which is why the
    // goldfish, listed by the pond, differs from the other fish.
    t.part("angelfish", S::Fish, P::Sky, 44, {0xf7d547, 0x3f6fd8}, {0x3f6fd8, 0xf7d547}, 0x3a3a40);
    t.part("tang", S::Fish, P::Sky, 40, {0x3f6fd8}, {0xf7d547, 0x3a3a40}, 0x2e4a7a, 0, true);
    t.part("grouper", S::Fish, P::Sky, 70, {0x8a6a4a, 0x7a7060}, {0x6b4a3a}, 0x5e3d24);
    t.part("mackerel", S::Fish, P::Sky, 44, {0x8fa6b8, 0x7a9aae}, {0x3f6f8a}, 0x2e4a7a, 0, true);
    t.part("goldfish", S::Fish, P::Water, 30, {0xf59e42, 0xf08a30}, {0xf59e42}, 0xffffff, 0, true);
    t.drawn("jellyfish", Kind::Jellyfish, P::Sky, 50, {0xf6c1c8, 0xdac8f0, 0xbfe3f2}, {});
    t.drawn("pufferfish", Kind::Fish, P::Sky, 40, {0xf7d547, 0xe8c547}, {0x8a6a4a});
    t.drawn("reef fish", Kind::Fish, P::Sky, 36, kReef, {0xffffff, 0x3a3a40}, 0x3a3340, true);
    t.drawn("bubbles", Kind::Bubble, P::Sky, 20, {0xdff4ff}, {}, 0x3a3340, true);
    t.drawn("brain coral", Kind::Coral, P::Ground, 60, {0xf28bb8, 0xf59e42, 0xe8b0a0}, {});
    t.drawn("fan coral", Kind::Coral, P::Ground, 80, {0x8e5bd1, 0xe85d5d}, {});
    t.drawn("kelp", Kind::Seaweed, P::Ground, 120, {0x4c8f3a, 0x5a9a40}, {});
    t.drawn("sea grass", Kind::Seaweed, P::Ground, 60, {0x6fbf4a, 0x4caf5a}, {}, 0, true);
    t.drawn("treasure chest", Kind::Chest, P::Ground, 60, {0x9b6a43, 0x7a5030}, {0xd9c27a});
    t.drawn("sea star", Kind::Starfish, P::Ground, 30, {0xe85d5d, 0x8e5bd1}, {}, 0, true);
    t.drawn("hermit crab", Kind::Crab, P::Ground, 30, {0xf59e42, 0xe07a40}, {}, 0, true);
    t.small("sea urchin", S::Pebble, P::Ground, 22, {0x5a3a7a, 0x3a3a40}, {});
    t.small("conch", S::Shell, P::Ground, 28, {0xf6c1c8, 0xe8b0a0}, {});
    t.drawn("anchor crate", Kind::Crate, P::Ground, 50, {0x6b5a4a, 0x5e4d3a}, {0x3a3a40});
    t.drawn("ship's wheel frame", Kind::Porthole, P::Ground, 60, {0x7a5030}, {0x3f6f8a});
    t.drawn("old bottle", Kind::Bottle, P::Ground, 40, kGlassy, {0x8a5a2a}, 0, true);
    // Space.
    t.drawn("ringed planet", Kind::Planet, P::Sky, 120, {0xd8b080, 0xc8a070}, {0xe8d0b0});
    t.drawn("red planet", Kind::Planet, P::Sky, 90, {0xc0603a, 0xa8503a}, {0xe8b090});
    t.drawn("ice planet", Kind::Planet, P::Sky, 80, {0xbfe3f2, 0x9fc7e8}, {0xffffff});
    t.drawn("gas giant", Kind::Planet, P::Sky, 140, {0xd8a070, 0xe8c090}, {0xa86a40});
    t.drawn("star", Kind::Star, P::Sky, 24, {0xfff0a0, 0xffffff}, {}, 0, true);
    t.drawn("comet", Kind::Comet, P::Sky, 60, {0xdff4ff}, {0xbfe3f2});
    t.drawn("rocket", Kind::Rocket, P::Sky, 120, {0xffffff, 0xe8e8f0}, {0xe85d5d, 0x3f6fd8},
            0xf59e42);
    t.drawn("flying saucer", Kind::Ufo, P::Sky, 60, {0x8f9aa6, 0xb8c2cc}, {0x9fe8c8}, 0xf7d547);
    // The same body as the rocket above, listed again because a kind has one place: the flying one
    // is at 120 on Sky and this one at 170 on Ground. A thing that should turn up in two places
    // needs two kinds with two names, and the toy rocket on a surface is a third.
    t.drawn("landed rocket", Kind::Rocket, P::Ground, 170, {0xffffff}, {0xe85d5d, 0x3f6fd8},
            0xf59e42);
    t.drawn("rover robot", Kind::Robot, P::Ground, 60, {0xb8c2cc, 0xd9c27a}, {0x3f6fd8}, 0xe85d5d);
    t.drawn("moon dome", Kind::Tent, P::Ground, 100, {0xe8e8f0, 0xb8c2cc}, {0x3f6fd8});
    t.part("astronaut", S::Figure, P::Ground, 90, {0xf3efe6, 0xe8e8f0},
           {0xe85d5d, 0x3f6fd8, 0xf7d547}, 0xbfe3f2);
    t.part("antenna flag", S::Flag, P::Ground, 90, {0x8f9aa6}, {0xe85d5d, 0x3f6fd8, 0xffffff});
    t.small("crater stone", S::Pebble, P::Ground, 22, {0x8a8a96, 0x9a9aa6}, {});
    t.part("fuel canister", S::Bottle, P::Ground, 40, {0xe8e8f0, 0xb8c2cc}, {0xe85d5d, 0xf7d547}, 0,
           0, true);
    t.part("supply crate", S::Box, P::Ground, 44, {0xb8c2cc, 0xe8e8f0}, {0x3f6fd8, 0xf59e42}, 0, 0,
           true);
    // Indoors: things on shelves, tables and counters.
    t.drawn("teapot", Kind::Kettle, P::Surface, 60, kCeramics, {});
    t.drawn("kettle", Kind::Kettle, P::Surface, 64, kMetals, {});
    t.drawn("stock pot", Kind::Pot, P::Surface, 56, kMetals, {});
    t.drawn("cooking pot", Kind::Pot, P::Surface, 50, {0xc0504d, 0x3f6fd8, 0x3a3a40}, {});
    t.drawn("honey pot", Kind::Jar, P::Surface, 40, {0xe8a020, 0xd89020}, {0xf3efe6});
    t.part("jam jar", S::Jar, P::Surface, 38, {0xc0304a, 0x8e2b4a, 0xe85d5d},
           {0xe85d5d, 0xffffff, 0xf7d547}, 0, 0, true);
    t.part("pickle jar", S::Jar, P::Surface, 46, {0x8ab060, 0x6fa850}, {0xf3efe6, 0xc0504d}, 0, 0,
           true);
    t.part("cookie jar", S::Jar, P::Surface, 54, {0xf2e6c8, 0xbfe3f2}, {0x9b6a43, 0xf28bb8});
    t.part("spice jar", S::Jar, P::Surface, 28, {0xc0603a, 0xd8a050, 0x8a6a4a},
           {0x3a3a40, 0xffffff}, 0, 0, true);
    t.part("sweet jar", S::Jar, P::Surface, 50, {0xf28bb8, 0xf7d547, 0x4caf6a},
           {0xf6c1c8, 0xffffff}, 0, 0, true);
    t.part("flour tin", S::Jar, P::Surface, 50, {0xf3efe6, 0xbfe3f2}, {0x3f6fd8, 0xc0504d});
    t.part("mug", S::Cup, P::Surface, 30, kCeramics, kBrights, 0, 0, true);
    t.part("teacup", S::Cup, P::Surface, 24, {0xffffff, 0xf6c1c8, 0xbfe3f2},
           {0x3f6fd8, 0xd64545, 0x4caf6a}, 0, 0, true);
    t.part("coffee cup", S::Cup, P::Surface, 30, {0xffffff, 0x3a3a40, 0xc0504d},
           {0x9b6a43, 0x3a3a40}, 0, 0, true);
    t.part("beaker", S::Cup, P::Surface, 36, {0xc5e4f0}, {0x4caf6a, 0xe85d5d, 0x3f6fd8});
    t.part("milk bottle", S::Bottle, P::Surface, 46, {0xffffff, 0xf3efe6},
           {0x3f6fd8, 0xc0504d, 0x4caf6a}, 0, 0, true);
    t.part("olive oil", S::Bottle, P::Surface, 60, {0x8ab040, 0x6fa860}, {0x3a3a40, 0xf3efe6});
    t.part("sauce bottle", S::Bottle, P::Surface, 50, {0xc0304a, 0x9a5a30}, {0xffffff, 0xf7d547}, 0,
           0, true);
    t.part("shampoo", S::Bottle, P::Surface, 50, {0x9fc7e8, 0xf6c1c8, 0xc9e8c0},
           {0xffffff, 0x3f6fd8}, 0, 0, true);
    t.part("soap bottle", S::Bottle, P::Surface, 40, {0xf7eab0, 0xdac8f0}, {0xffffff, 0x4caf6a}, 0,
           0, true);
    t.part("potion", S::Bottle, P::Surface, 40, {0x8e5bd1, 0x3bb3a8, 0xe85d5d},
           {0xd9c27a, 0xf3efe6}, 0, 0, true);
    t.part("ink bottle", S::Bottle, P::Surface, 28, {0x2e4a7a, 0x3a3a40}, {0xf3efe6}, 0, 0, true);
    t.part("vase", S::Vase, P::Surface, 60, kCeramics, kBrights, 0xe85d5d);
    t.part("blue vase", S::Vase, P::Surface, 56, {0x3f6fd8, 0x5e7fa8}, {0xffffff, 0xf7d547},
           0xf7d547);
    t.part("flower jug", S::Vase, P::Surface, 60, {0xf2e6c8, 0xe8b0a0}, {0x3f6fd8, 0x4caf6a},
           0xf28bb8);
    t.part("urn", S::Vase, P::Surface, 70, {0xc06a40, 0x9a5a48}, {0x3a3a40, 0xf2e6c8}, 0xf7d547);
    // The books are all flagged as clutter, though their sizes run from 30 for the newspaper near
    // the end of build to 56 for the atlas. The flag does not follow from the size: the beaker at
    // 36 goes without it, so it has to be decided for each kind.
    t.part("hardback", S::Book, P::Surface, 44, kDeep, {0xd9c27a, 0xf3efe6}, 0, 0, true);
    t.part("paperback", S::Book, P::Surface, 36, kBrights, {0xffffff, 0x3a3a40}, 0, 0, true);
    t.part("atlas", S::Book, P::Surface, 56, {0x2f6a4a, 0x7a2e3a}, {0xd9c27a}, 0, 0, true);
    t.part("notebook", S::Book, P::Surface, 32, kPastels, {0x3f6fd8, 0xe85d5d}, 0, 0, true);
    t.part("recipe book", S::Book, P::Surface, 40, {0xc0504d, 0xf7d547}, {0xffffff}, 0, 0, true);
    t.part("hymn book", S::Book, P::Surface, 36, {0x3a3a40, 0x7a2e3a}, {0xd9c27a}, 0, 0, true);
    t.part("music book", S::Book, P::Surface, 40, {0xf3efe6, 0x2e4a7a}, {0x3a3a40}, 0, 0, true);
    t.part("tin box", S::Box, P::Surface, 34, {0xc0504d, 0x3f6fd8, 0x4caf6a}, {0xd9c27a, 0xf3efe6},
           0, 0, true);
    t.part("gift box", S::Box, P::Surface, 40, kBrights, {0xf7d547, 0xffffff, 0xe85d5d});
    t.part("shoe box", S::Box, P::Surface, 36, {0xf3efe6, 0xc9a070, 0x3a3a40}, {0xc0504d, 0x3a3a40},
           0, 0, true);
    t.part("tool box", S::Box, P::Surface, 40, {0xc0504d, 0x3f6fd8}, {0x3a3a40, 0x8f9aa6});
    t.part("sewing box", S::Box, P::Surface, 34, {0xb9855a, 0xf6c1c8}, {0xf28bb8, 0x8e5bd1}, 0, 0,
           true);
    t.part("cake tin", S::Box, P::Surface, 36, {0xbfe3f2, 0xf6c1c8}, {0xffffff, 0xf7d547}, 0, 0,
           true);
    t.part("tea caddy", S::Box, P::Surface, 34, {0x2f6a4a, 0x7a2e3a}, {0xd9c27a}, 0, 0, true);
    t.part("jewellery box", S::Box, P::Surface, 30, {0x8e5bd1, 0x7a2e3a}, {0xd9c27a, 0xf3efe6}, 0,
           0, true);
    // The trailing zeros are not idle: the first replaces the default accent with black, the
    // second repeats the default variant. Of the plant pots this one alone goes without the
    // clutter flag.
    t.part("fern pot", S::PlantPot, P::Surface, 50, {0xc06a40, 0x9a5a48}, {0xffffff}, 0, 0);
    t.part("violet pot", S::PlantPot, P::Surface, 40, {0xf3efe6, 0xbfe3f2}, {0x8e5bd1, 0xf28bb8}, 0,
           0, true);
    t.part("geranium pot", S::PlantPot, P::Surface, 44, {0xc06a40}, {0xe85d5d, 0xf28bb8}, 0, 0,
           true);
    t.part("herb pot", S::PlantPot, P::Surface, 36, {0xc06a40, 0xf2e6c8}, {0xffffff, 0x8e5bd1}, 0,
           0, true);
    t.part("succulent pot", S::PlantPot, P::Surface, 30, {0x9fc7e8, 0xf2e6c8}, {0xf59e42}, 0, 0,
           true);
    // Lamps show how one shape serves several places: the table and desk lamps stand on a surface,
    // the reading lamp on the ground at 170, and the pendant lamp and lantern further down hang.
    // Only the place, the size and the colours say so; the shape is the same in each case.
    t.part("table lamp", S::Lamp, P::Surface, 80, {0xd9c27a, 0x3a3a40, 0xf2e6c8},
           {0xf7eab0, 0xf6c1c8, 0x9fc7e8});
    t.part("desk lamp", S::Lamp, P::Surface, 70, {0x3a3a40, 0x3f6fd8}, {0x4caf6a, 0xc0504d});
    t.part("reading lamp", S::Lamp, P::Ground, 170, {0xd9c27a, 0x3a3a40}, {0xf7eab0, 0xf2e6c8});
    t.part("birthday cake", S::Cake, P::Surface, 60, {0xf6c1c8, 0xffffff}, kIcing);
    t.part("layer cake", S::Cake, P::Surface, 56, {0xd9a45a, 0x7a4a2a}, kIcing);
    t.part("cheesecake", S::Cake, P::Surface, 44, {0xf7eab0}, {0xc0304a, 0x8e5bd1});
    t.part("fruit tart", S::Cake, P::Surface, 34, {0xd9a45a}, {0xe85d5d, 0x8e5bd1, 0xf59e42}, 0, 0,
           true);
    t.drawn("cupcake", Kind::Cupcake, P::Surface, 30, kPastels, kIcing, 0xe85d5d, true);
    t.drawn("cream cake", Kind::Cake, P::Surface, 50, {0xf3efe6}, kIcing, 0xc0304a);
    // Bread is drawn with the fruit shape: variant 0 for the bun, 2 for the roll and the loaf.
    // Among the rest, the apple, orange, plum, tomato and peach are 0, the pear, lemon and onion
    // 1, and the melon 2, so one number covers quite different foods.
    t.small("bread roll", S::Fruit, P::Surface, 22, kBreads, {}, 0, 2);
    t.small("loaf", S::Fruit, P::Surface, 30, kBreads, {}, 0, 2);
    t.small("bun", S::Fruit, P::Surface, 20, {0xd9a45a, 0xe8c080}, {}, 0, 0);
    t.small("apple", S::Fruit, P::Surface, 20, {0xe85d5d, 0x8ac040, 0xc0304a}, {}, 0, 0);
    t.small("pear", S::Fruit, P::Surface, 24, {0xc8d060, 0xa8b040}, {}, 0, 1);
    t.small("orange", S::Fruit, P::Surface, 20, {0xf59e42}, {}, 0, 0);
    t.small("lemon", S::Fruit, P::Surface, 18, {0xf7d547}, {}, 0, 1);
    t.small("plum", S::Fruit, P::Surface, 16, {0x6a3a7a, 0x8e5bd1}, {}, 0, 0);
    t.small("melon", S::Fruit, P::Surface, 32, {0xc8d060, 0x8ac040}, {}, 0, 2);
    t.small("tomato", S::Fruit, P::Surface, 18, {0xe85d5d, 0xc0304a}, {}, 0, 0);
    t.small("onion", S::Fruit, P::Surface, 20, {0xc08a5a, 0xa86a8a}, {}, 0, 1);
    t.small("peach", S::Fruit, P::Surface, 20, {0xf5a070, 0xf0b080}, {}, 0, 0);
    t.drawn("fruit bowl", Kind::Fruit, P::Surface, 40, {0xe85d5d, 0xf59e42, 0x8ac040}, {});
    t.drawn("wicker basket", Kind::Basket, P::Surface, 40, {0xb9855a, 0xc9a070},
            {0xe85d5d, 0x4caf6a});
    t.drawn("pile of books", Kind::Books, P::Surface, 40, kDeep, {0xd9c27a, 0xf3efe6}, 0xc0504d);
    t.drawn("globe", Kind::Globe, P::Surface, 60, {0x5bb8f0}, {0x4caf6a, 0x6fbf4a});
    t.drawn("teddy bear", Kind::Teddy, P::Surface, 56, {0xb9855a, 0xd8b080, 0x8a5a2a},
            {0xc0504d, 0x3f6fd8});
    t.drawn("toy robot", Kind::Robot, P::Surface, 56, {0xb8c2cc, 0xe85d5d, 0x3f6fd8}, {0xf7d547},
            0xe85d5d);
    t.drawn("toy blocks", Kind::Blocks, P::Surface, 40, {0xe85d5d}, {0x3f6fd8}, 0xf7d547);
    t.drawn("toy drum", Kind::Drum, P::Surface, 40, {0xe85d5d, 0x3f6fd8}, {0xf7d547});
    t.drawn("snow globe", Kind::Bubble, P::Surface, 30, {0xdff4ff}, {}, 0x3a3340, true);
    t.drawn("toy car", Kind::Car, P::Surface, 24, kBrights, {0xcdeafa}, 0x3a3a40, true);
    t.drawn("toy rocket", Kind::Rocket, P::Surface, 50, {0xffffff}, {0xe85d5d, 0x3f6fd8}, 0xf59e42);
    t.drawn("toy boat", Kind::Boat, P::Surface, 40, {0xe85d5d, 0x3f6fd8}, {0xffffff});
    t.drawn("ball", Kind::Ball, P::Surface, 26, {0xe85d5d, 0x3f6fd8, 0x4caf6a}, {0xffffff}, 0,
            true);
    t.drawn("school bag", Kind::Backpack, P::Ground, 50, {0xc0504d, 0x3f6fd8, 0x4caf6a},
            {0xf7d547});
    t.drawn("rolled towel", Kind::Towel, P::Surface, 40, kPastels, {0xffffff});
    t.drawn("bath towel", Kind::Towel, P::Wall, 80, {0xffffff, 0x9fc7e8, 0xf6c1c8}, {0x3f6fd8});
    t.drawn("rubber duck toy", Kind::Duck, P::Surface, 26, {0xf7d547}, {}, 0, true);
    t.drawn("soap dish", Kind::Rock, P::Surface, 16, {0xf6c1c8, 0xc9e8c0, 0xffffff}, {}, 0, true);
    t.drawn("fish tank", Kind::Bubble, P::Surface, 50, {0xbfe3f2}, {});
    t.drawn("cactus pot", Kind::Cactus, P::Surface, 44, {0x4c9f5a}, {0xf28bb8});
    t.drawn("desk", Kind::Desk, P::Ground, 80, kWoods, {0x3a3a40});
    t.drawn("control desk", Kind::Console, P::Ground, 90, {0x8f9aa6}, {0x3bb3a8, 0xe85d5d});
    t.drawn("rug", Kind::Rug, P::Ground, 30, {0xc0504d, 0x3f6fd8, 0x8e5bd1}, {0xf7d547});
    t.drawn("toy chest", Kind::Chest, P::Ground, 60, {0x3f6fd8, 0xe85d5d}, {0xf7d547});
    t.drawn("drum kit", Kind::Drum, P::Ground, 60, {0xc0304a, 0x3a3a40}, {0xd9c27a});
    t.drawn("sleeping cat", Kind::Cat, P::Surface, 40, kCats, {});
    // There are two cats because one kind has one place: the sleeping one goes on a surface, this
    // one on the ground. A setting names the one it wants, as the bedroom does with the house cat
    // and the library with the sleeping cat.
    t.drawn("house cat", Kind::Cat, P::Ground, 44, kCats, {});
    // On the wall and hanging.
    t.part("landscape", S::Frame, P::Wall, 80, {0xd9c27a, 0x9b6a43, 0x3a3a40},
           {0xf3efe6, 0xc0504d});
    t.part("small painting", S::Frame, P::Wall, 56, {0x9b6a43, 0xd9c27a}, {0xf3efe6, 0x2e4a7a});
    t.part("photo frame", S::Frame, P::Surface, 34, {0xd9c27a, 0x3a3a40, 0xffffff}, {0xf3efe6}, 0,
           0, true);
    t.drawn("kitchen clock", Kind::Clock, P::Wall, 60, {0xffffff, 0xf7d547}, {0xe85d5d});
    t.drawn("wall clock", Kind::Clock, P::Wall, 70, {0xf3efe6}, {0x9b6a43, 0x3a3a40});
    t.drawn("station clock", Kind::Clock, P::Wall, 80, {0xffffff}, {0x3a3a40});
    t.drawn("window", Kind::Window, P::Wall, 120, {0xffffff, 0xe8e0d0}, {0xf6c1c8, 0x9fc7e8},
            0xe85d5d);
    t.drawn("porthole", Kind::Porthole, P::Wall, 70, {0x8f9aa6}, {0x1a1a3a});
    t.drawn("picture", Kind::Frame, P::Wall, 70, {0xd9c27a, 0x9b6a43}, {0xbfe3f2});
    t.drawn("mirror", Kind::Frame, P::Wall, 80, {0xd9c27a, 0xffffff}, {0xdff4ff});
    t.part("pennant string", S::Flag, P::Wall, 50, {0x8f9aa6}, kBrights);
    // Hanging is used by the six kinds from here to the hanging plant. It is a different place
    // from Wall, which the landscape, the clocks and the window use, so something fixed flat to a
    // wall belongs there instead.
    t.part("pendant lamp", S::Lamp, P::Hanging, 60, {0x3a3a40, 0xd9c27a},
           {0xf7eab0, 0x4caf6a, 0xc0504d});
    t.part("lantern", S::Lamp, P::Hanging, 50, {0x3a3a40}, {0xf7d547, 0xe85d5d});
    t.part("copper pan", S::Cup, P::Hanging, 40, {0xc07040, 0xb06030}, {0xd9c27a});
    t.drawn("paper lantern", Kind::Balloon, P::Hanging, 40, {0xe85d5d, 0xf7d547, 0xf6c1c8}, {});
    t.drawn("mobile star", Kind::Star, P::Hanging, 30, {0xf7d547, 0xffffff}, {});
    t.drawn("hanging plant", Kind::PottedPlant, P::Hanging, 50, {0xc06a40, 0xf2e6c8}, kPetals);

    // The settings. Each lists its own kinds; a few kinds are shared by neighbouring places.
    const std::vector<std::string> kMeadowSky = {"cumulus cloud", "fair-weather cloud", "swallow"};
    // Takes its first list by value, so it appends to a copy of its own and leaves kMeadowSky
    // whole. The added names come last: for the meadow, 17 names and the 3 for the sky make 20. A
    // name in both lists would simply appear twice.
    auto with = [](std::vector<std::string> a, const std::vector<std::string>& b) {
        a.insert(a.end(), b.begin(), b.end());
        return a;
    };
    t.setting(outdoor("meadow", Texture::Grass, Far::Hills, 0x88c964, kAllDay,
                      with({"oak tree", "beech tree", "hedge", "boulder", "pebble", "daisy",
                            "poppy", "buttercup", "clover", "rabbit", "cow", "horse", "sheep",
                            "hay bale", "wooden fence", "butterfly", "toadstool"},
                           kMeadowSky)));
    // The closing true asks for water, which goes with the sailing boat, buoy and pelican in the
    // list, all three placed on Water. Without it the setting would still be built, but with
    // `water` false.
    t.setting(
        outdoor("beach", Texture::Sand, Far::Sea, 0xf0d8a0, kDayEvening,
                {"coconut palm", "sandcastle", "sand bucket", "beach ball", "parasol", "starfish",
                 "scallop", "cockle", "cone shell", "beach crab", "seagull", "sailing boat", "buoy",
                 "tourist", "sea mist cloud", "flint", "pelican", "palm frond"},
                true));
    // The first texture and colour are the wall, the boards and 0xb9855a the floor. The list mixes
    // places: the kitchen clock and the window go on the wall, the copper pan hangs, and the rest
    // stand on a surface, so a new indoor setting should name some kinds for each place it wants
    // filled.
    t.setting(indoor(
        "kitchen", Space::Counter, Texture::Tiles, 0xeef2f0, Texture::Boards, 0xb9855a, kDay,
        {"teapot",     "kettle",       "stock pot",     "cooking pot", "honey pot", "jam jar",
         "pickle jar", "cookie jar",   "spice jar",     "flour tin",   "mug",       "teacup",
         "olive oil",  "sauce bottle", "kitchen clock", "copper pan",  "apple",     "tomato",
         "onion",      "lemon",        "recipe book",   "window",      "herb pot"}));
    // Built by position, without a helper, so the values must follow the order in which
    // SettingSpec declares its fields. The compiler rejects a Far where a Texture belongs, but not
    // the two textures or the two colours changed round. The four settings written this way, this
    // one, outer space, the moon base and the shipwreck, need a look whenever a field is added or
    // moved.
    t.setting({"coral reef",
               Space::Underwater,
               Texture::Seabed,
               Far::None,
               false,
               Texture::Stripes,
               Rgb::hex(0xe8d4a0),
               Rgb::hex(0x3ba0d8),
               kDay,
               {"clownfish", "angelfish", "tang", "reef fish", "jellyfish", "bubbles",
                "brain coral", "fan coral", "sea grass", "sea star", "hermit crab", "sea urchin",
                "conch", "pufferfish"}});
    t.setting(outdoor("town square", Texture::Paving, Far::City, 0xc8c0b4, kAllDay,
                      {"town house", "corner shop", "street lamp", "park bench", "traffic light",
                       "hatchback", "taxi", "shopper", "pigeon", "banner", "flower pot",
                       "cumulus cloud", "alley cat", "cobble", "terrier", "pennant"}));
    // Only the day bit is set, as in the other three settings written by position: evening and
    // night are not offered for space or for the sea floor.
    t.setting({"outer space",
               Space::Orbit,
               Texture::Moon,
               Far::None,
               false,
               Texture::Stripes,
               Rgb::hex(0x8a8a96),
               Rgb::hex(0x101838),
               kDay,
               {"ringed planet", "red planet", "ice planet", "gas giant", "star", "comet", "rocket",
                "flying saucer", "moon rock", "crater stone", "astronaut", "rover robot",
                "moon dome", "supply crate", "fuel canister"}});
    t.setting(
        outdoor("flower garden", Texture::Grass, Far::Hills, 0x7cc05a, kDayEvening,
                {"tulip", "rose", "bluebell", "sunflower", "marigold", "forget-me-not", "bird box",
                 "watering can", "flower pot", "garden snail", "robin", "gardener", "butterfly",
                 "berry bush", "white fence", "fair-weather cloud", "cottage", "hedge"}));
    // Places share kinds by repeating names, not by copying entries: the snowy fir, spruce,
    // snowman, sledge and husky are also on the ski slope, so a change to such a kind changes both
    // settings.
    t.setting(
        outdoor("winter village", Texture::Snow, Far::Mountains, 0xf2f6fa, kAllDay,
                {"snowy fir", "spruce", "snowy cabin", "snowman", "sledge", "snow child", "skier",
                 "husky", "snow lump", "snow cloud", "crow", "street lamp", "robin", "pennant"}));
    t.setting(indoor("toy shop", Space::Counter, Texture::Panels, 0xf6e8c8, Texture::Boards,
                     0x9b6a43, kDay,
                     {"teddy bear", "toy robot", "toy blocks", "toy drum", "snow globe", "toy car",
                      "toy rocket", "toy boat", "ball", "gift box", "party balloon", "mobile star",
                      "wall clock", "pennant string", "jewellery box"}));
    t.setting(outdoor("autumn forest", Texture::Dirt, Far::Forest, 0xb08050, kDayEvening,
                      {"maple tree", "beech tree", "fir tree", "autumn bush", "fallen leaf",
                       "oak leaf", "pile of leaves", "toadstool", "brown mushroom", "hedgehog",
                       "squirrel", "fox", "deer", "crow", "hiker", "granite rock", "pebble"}));
    // The only setting without the day bit. It shares the paving, Far::City and several kinds with
    // the town square, which has kAllDay and so covers the night as well; what differs is the
    // ground colour, 0x9a948c against 0xc8c0b4, and part of the list.
    t.setting(outdoor("city at night", Texture::Paving, Far::City, 0x9a948c, kNight,
                      {"town house", "bakery front", "street lamp", "traffic light", "taxi", "van",
                       "shopper", "alley cat", "park bench", "pigeon", "cobble", "banner"}));
    t.setting(indoor("bakery", Space::Counter, Texture::Bricks, 0xe8c8a8, Texture::Boards, 0x9b6a43,
                     kDay,
                     {"bread roll", "loaf", "bun", "birthday cake", "layer cake", "cheesecake",
                      "fruit tart", "cupcake", "cream cake", "cake tin", "flour tin", "wall clock",
                      "wicker basket", "pendant lamp", "milk bottle"}));
    t.setting(outdoor("farmyard", Texture::Dirt, Far::Hills, 0xb89a68, kDayEvening,
                      {"red barn", "farmhouse", "hay bale", "wooden fence", "hen", "pig", "cow",
                       "goat", "donkey", "sheepdog", "farmer", "scarecrow", "wheelbarrow crate",
                       "duckling", "rain cloud", "pumpkin", "cabbage"}));
    t.setting(indoor(
        "bathroom", Space::Counter, Texture::Tiles, 0xd8ecf4, Texture::Tiles, 0xf0f0f0, kDay,
        {"shampoo", "soap bottle", "rolled towel", "bath towel", "rubber duck toy", "soap dish",
         "mirror", "succulent pot", "mug", "porthole", "notebook", "sea star", "jewellery box"}));
    t.setting(outdoor(
        "desert oasis", Texture::Sand, Far::Dunes, 0xe8c890, kDayEvening,
        {"date palm", "cactus", "barrel cactus", "desert rock", "camel", "llama", "dome tent",
         "desert cloud", "tourist", "flint", "palm frond", "pelican", "pennant"},
        true));
    // Differs from outer space in its two colours and its list, not in space, textures or moods.
    // The landed rocket stands here where outer space has the flying one.
    t.setting(
        {"moon base",
         Space::Orbit,
         Texture::Moon,
         Far::None,
         false,
         Texture::Stripes,
         Rgb::hex(0x9a9aa6),
         Rgb::hex(0x0c1430),
         kDay,
         {"landed rocket", "rover robot", "moon dome", "astronaut", "antenna flag", "crater stone",
          "moon rock", "fuel canister", "supply crate", "star", "flying saucer", "red planet"}});
    t.setting(outdoor("pond", Texture::Grass, Far::Forest, 0x7cb85a, kDayEvening,
                      {"reeds", "lily pad", "mallard", "swan", "frog", "goldfish", "duckling",
                       "beech tree", "hedge", "daisy", "forget-me-not", "clover", "rowing boat",
                       "fisherman", "butterfly", "fair-weather cloud"},
                      true));
    t.setting(indoor("classroom", Space::Room, Texture::Panels, 0xe8e0c8, Texture::Boards, 0xb9855a,
                     kDay,
                     {"desk", "school bag", "globe", "pile of books", "paperback", "notebook",
                      "atlas", "ink bottle", "beaker", "wall clock", "window", "fern pot",
                      "desk lamp", "small painting", "apple"}));
    t.setting(outdoor("harbour", Texture::Paving, Far::Sea, 0xb8b0a4, kAllDay,
                      {"fishing boat", "sailing boat", "rowing boat", "buoy", "seagull",
                       "lighthouse", "fisher's hut", "fisherman", "anchor crate", "fish stall",
                       "puffin", "sea mist cloud", "alley cat", "pelican"},
                      true));
    // kDay | kNight is 1 | 4 = 5: day and night but no evening. The alarm clock at the end of the
    // list is not in the table yet at this point, which is fine because the name is only stored.
    t.setting(indoor("bedroom", Space::Room, Texture::Stripes, 0xc8d8f0, Texture::Carpet, 0x8a7aa8,
                     kDay | kNight,
                     {"teddy bear", "toy chest", "rug", "reading lamp", "table lamp", "window",
                      "picture", "paperback", "photo frame", "house cat", "mobile star",
                      "violet pot", "toy car", "ball", "alarm clock"}));
    t.setting(outdoor(
        "mountain lake", Texture::Grass, Far::Mountains, 0x7cb060, kAllDay,
        {"fir tree", "spruce", "granite rock", "boulder", "rowing boat", "mallard", "deer", "hiker",
         "dome tent", "bluebell", "pebble", "rain cloud", "sailing boat", "fisherman"},
        true));
    t.setting(outdoor("market street", Texture::Paving, Far::City, 0xc0b8a8, kDayEvening,
                      {"fruit stall", "flower stall", "cheese stall", "fish stall", "shopper",
                       "watermelon", "pumpkin", "cabbage", "wicker basket", "town house", "terrier",
                       "pigeon", "banner", "hatchback", "cobble"}));
    t.setting(outdoor(
        "jungle", Texture::Grass, Far::Forest, 0x4c8a3a, kDay,
        {"coconut palm", "date palm", "parrot", "toucan", "tiger", "fern pot", "kelp", "berry bush",
         "butterfly", "frog", "moth", "palm frond", "granite rock", "lion", "zebra"}));
    t.setting(outdoor("playground", Texture::Sand, Far::City, 0xe0c890, kDayEvening,
                      {"playground slide", "football", "ball", "sand bucket", "park bench", "kite",
                       "party balloon", "snow child", "picnicker", "oak tree", "hedge",
                       "school bag", "terrier", "sparrow"}));
    t.setting(outdoor("ski slope", Texture::Snow, Far::Mountains, 0xf6f8fc, kDayEvening,
                      {"spruce", "snowy fir", "skier", "snow child", "sledge", "snowman", "husky",
                       "snow lump", "snow cloud", "snowy cabin", "pennant", "polar bear"}));
    t.setting(outdoor("orchard", Texture::Grass, Far::Hills, 0x90c868, kDayEvening,
                      {"apple tree", "pear tree", "plum tree", "cherry tree", "wicker basket",
                       "wheelbarrow crate", "farmer", "hen", "goat", "fallen leaf", "daisy",
                       "bird box", "blackbird", "cumulus cloud", "sheep"}));
    t.setting(outdoor("vegetable garden", Texture::Dirt, Far::Hills, 0xa08058, kDay,
                      {"cabbage", "turnip", "pumpkin", "watering can", "scarecrow", "gardener",
                       "garden snail", "robin", "sparrow", "wooden fence", "sunflower",
                       "flower pot", "rabbit", "rain cloud", "marigold"}));
    t.setting(outdoor(
        "campsite", Texture::Grass, Far::Forest, 0x70a850, kAllDay,
        {"dome tent", "camper", "fir tree", "oak tree", "picnic basket", "lantern stand", "boulder",
         "pebble", "fox", "squirrel", "moth", "brown mushroom", "hiker", "spaniel"}));
    // The same space, textures and mood as the coral reef, with darker colours. The jellyfish,
    // bubbles, sea urchin, conch, hermit crab and sea grass belong to both, while the grouper and
    // the mackerel are the fish of this one.
    t.setting(
        {"shipwreck",
         Space::Underwater,
         Texture::Seabed,
         Far::None,
         false,
         Texture::Stripes,
         Rgb::hex(0xd8c490),
         Rgb::hex(0x2b80b8),
         kDay,
         {"treasure chest", "anchor crate", "ship's wheel frame", "old bottle", "kelp", "grouper",
          "mackerel", "jellyfish", "bubbles", "sea urchin", "conch", "hermit crab", "sea grass"}});
    t.setting(indoor("flower shop", Space::Counter, Texture::Panels, 0xe0f0e0, Texture::Boards,
                     0x9b6a43, kDay,
                     {"vase", "blue vase", "flower jug", "violet pot", "geranium pot", "fern pot",
                      "succulent pot", "herb pot", "hanging plant", "wicker basket",
                      "watering can tin", "wall clock", "window", "gift box"}));
    t.setting(indoor(
        "workshop", Space::Counter, Texture::Boards, 0xc8a878, Texture::Boards, 0x7a5030, kDay,
        {"tool box", "tin box", "shoe box", "oil can", "jam jar", "ink bottle", "desk lamp",
         "wall clock", "lantern", "notebook", "toy boat", "toy robot", "pendant lamp"}));
    // kDay | 2 is 3, the same value as kDayEvening. The é takes the name beyond ASCII: its bytes
    // depend on the encoding the compiler uses for strings, so code that compares setting names
    // has to spell it in the same one.
    t.setting(indoor("café", Space::Counter, Texture::Bricks, 0xd8b8a0, Texture::Tiles, 0x6b4a3a,
                     kDay | 2,
                     {"coffee cup", "teacup", "mug", "cheesecake", "fruit tart", "bun",
                      "milk bottle", "sugar pot", "cake stand", "pendant lamp", "small painting",
                      "herb pot", "sauce bottle", "newspaper"}));
    t.setting(indoor("sweet shop", Space::Counter, Texture::Stripes, 0xf8d8e0, Texture::Tiles,
                     0xf0e0e8, kDay,
                     {"sweet jar", "cupcake", "cake tin", "gift box", "party balloon",
                      "birthday cake", "lollipop jar", "candy box", "paper lantern",
                      "kitchen clock", "jewellery box", "teacup"}));
    t.setting(indoor("library", Space::Counter, Texture::Panels, 0xd8c0a0, Texture::Boards,
                     0x6b4a3a, kDay | 2,
                     {"hardback", "paperback", "atlas", "hymn book", "music book", "notebook",
                      "pile of books", "globe", "reading lamp", "desk lamp", "ink bottle",
                      "landscape", "sleeping cat", "urn", "tea caddy"}));
    // 1 | 2 | 4 = 7, the value of kAllDay spelled out bit by bit. Like the classroom, bedroom and
    // music room this is Space::Room, while the other places made with indoor use Space::Counter.
    t.setting(indoor(
        "living room", Space::Room, Texture::Dots, 0xf0e0c8, Texture::Boards, 0xa87a4a,
        kDay | 2 | kNight,
        {"reading lamp", "house cat", "rug", "landscape", "mirror", "urn", "fern pot", "table lamp",
         "photo frame", "spaniel", "window", "tea caddy", "wall clock", "vase"}));
    t.setting(
        outdoor("polar coast", Texture::Snow, Far::Sea, 0xeef4fa, kAllDay,
                {"polar bear", "penguin", "puffin", "seagull", "snow lump", "husky", "fishing boat",
                 "buoy", "snow cloud", "fisher's hut", "granite rock", "skier"},
                true));
    t.setting(outdoor(
        "castle courtyard", Texture::Paving, Far::Hills, 0xb8b0a0, kDayEvening,
        {"gatehouse", "knight", "guard", "banner", "pennant", "horse", "hay bale",
         "wheelbarrow crate", "crow", "cobble", "hedge", "donkey", "cumulus cloud", "urn stand"}));
    t.setting(outdoor(
        "railway station", Texture::Paving, Far::City, 0xa8a098, kAllDay,
        {"station hut", "porter", "station clock post", "park bench", "street lamp", "shopper",
         "tourist", "school bag", "pigeon", "van", "terrier", "supply crate", "banner"}));
    t.setting(indoor(
        "music room", Space::Room, Texture::Panels, 0xe8d8c0, Texture::Carpet, 0xa04a4a, kDay | 2,
        {"drum kit", "music book", "toy drum", "reading lamp", "small painting", "photo frame",
         "rug", "window", "fern pot", "wall clock", "sleeping cat", "paperback"}));
    // The fortieth setting, at position 39 in Catalogue::settings(). The names in it belong to
    // kinds added above, so it does not wait for the ones below.
    t.setting(outdoor("picnic park", Texture::Grass, Far::Hills, 0x8ccc60, kDayEvening,
                      {"picnic basket", "picnicker", "oak tree", "cherry tree", "kite",
                       "hot-air balloon", "football", "spaniel", "terrier", "park bench", "daisy",
                       "buttercup", "sparrow", "fair-weather cloud", "lemon tree"}));
    // Kinds a setting above names that only it has, drawn from the same bodies.
    t.part("lantern stand", S::Lamp, P::Ground, 120, {0x3a3a40}, {0xf7d547, 0xf59e42});
    // Added after the bedroom that names it, which works because names are matched through the
    // index later, once build has returned. Coming last also leaves the positions of the earlier
    // kinds as they were, so this is the place to add a kind without moving others. The clock
    // borrows the jar shape.
    t.part("alarm clock", S::Jar, P::Surface, 30, {0xe85d5d, 0x3f6fd8}, {0xd9c27a});
    t.part("watering can tin", S::Jar, P::Surface, 40, {0x8f9aa6, 0x4caf6a}, {0x3a3a40});
    t.part("oil can", S::Bottle, P::Surface, 40, {0xc0504d, 0x4caf6a}, {0x3a3a40});
    t.part("sugar pot", S::Jar, P::Surface, 30, {0xffffff, 0xbfe3f2}, {0x3f6fd8, 0xf6c1c8}, 0, 0,
           true);
    t.part("cake stand", S::Cake, P::Surface, 50, {0xf6c1c8, 0xf3efe6}, kIcing);
    t.part("newspaper", S::Book, P::Surface, 30, {0xf3efe6, 0xe8e0d0}, {0x3a3a40}, 0, 0, true);
    t.part("lollipop jar", S::Jar, P::Surface, 50, {0xc5e4f0}, {0xf28bb8, 0xe85d5d, 0xf7d547});
    t.part("candy box", S::Box, P::Surface, 30, {0xf28bb8, 0x8e5bd1, 0xf7d547},
           {0xffffff, 0xe85d5d}, 0, 0, true);
    // A vase shape on the ground at 80, for the castle courtyard. The urn that the living room and
    // the library name is a separate kind on a surface, so a change to one leaves the other alone.
    t.part("urn stand", S::Vase, P::Ground, 80, {0xb8b2a6, 0x9a9a96}, {0x6b6660}, 0xe85d5d);
    t.part("station clock post", S::Lamp, P::Ground, 160, {0x2e4a3a}, {0xf3efe6});
    return t;
}

const Table& table() {
    // Made on the first call, and the language lets only one thread run build while others that
    // arrive wait for it. The table is const from then on, so reading it from several threads
    // needs no lock, and references into it hold until the program ends.
    static const Table t = build();
    return t;
}

}  // namespace

// Returns a reference into a static map, valid until the program ends. The values go by position,
// both in ShapeInfo and in the part entries inside it. An entry such as {"saucer", true} stops
// early and leaves the members after it at their defaults, so a new member is best added at the
// end, where the existing entries keep their meaning.
const ShapeInfo& shapeInfo(Shape s) {
    // List each shape once: the map keeps one entry per key, so a second line for a shape would
    // not add to the first. Part names such as band, label, lid, leaves and tail recur in several
    // shapes, so a name identifies a part only together with its shape.
    static const std::map<Shape, ShapeInfo> infos = {
        {Shape::Legacy, {1, 1, false, {}}},
        {Shape::Cup,
         {1.3,
          1.0,
          false,
          {{"handle", true, false, true},
           {"band", true, true, false, false, 1, 1, 2},
           {"saucer", true}}}},
        {Shape::Jar,
         {0.85, 1.05, false, {{"lid", true, true}, {"label", true, true, false, false, 1, 1, 2}}}},
        {Shape::Bottle, {0.6, 1.1, false, {{"cap", false, true}, {"label", true, true}}}},
        {Shape::Book,
         {1.05, 1.0, false, {{"bands", false, true, false, false, 0, 3}, {"label", true}}}},
        {Shape::Flower,
         {0.5,
          0.95,
          false,
          {{"petals", false, true, false, false, 5, 8},
           {"centre", true},
           {"leaves", false, false, false, false, 1, 3}}}},
        {Shape::Cottage,
         {1.25,
          1.0,
          true,
          {{"door", false, true, false, true},
           {"windows", false, false, false, false, 1, 3},
           {"curtains", false, true},
           {"chimney", true},
           {"roof tiles", false, false, false, false, 1, 1, 2}}}},
        {Shape::Figure,
         {0.75,
          1.12,
          true,
          {{"hat", true, true},
           {"scarf", true, true},
           {"buttons", false, false, false, false, 1, 4},
           {"arm", false, false, true}}}},
        {Shape::Animal,
         {1.35,
          1.0,
          true,
          {{"tail", true, false, true},
           {"spots", false, false, false, false, 0, 3},
           {"collar", true, true},
           {"ears", false, false, false, false, 1, 1, 2}}}},
        {Shape::Box,
         {1.1,
          1.0,
          false,
          {{"lid", false, true}, {"bands", false, false, false, false, 0, 3}, {"label", true}}}},
        {Shape::PlantPot,
         {0.9,
          1.0,
          false,
          {{"leaves", false, false, false, false, 3, 6},
           {"flowers", false, true, false, false, 0, 3},
           {"band", false, true, false, false, 1, 1, 2}}}},
        {Shape::Pebble, {1.05, 1.0, false, {}}},
        {Shape::Shell, {1.05, 1.0, false, {{"ridges", false, false, false, false, 3, 6}}}},
        {Shape::Leaf, {1.05, 1.0, true, {}}},
        {Shape::Frame,
         {1.05,
          1.05,
          false,
          {{"picture", false, false, false, false, 1, 1, 3}, {"mat", true, true}}}},
        {Shape::FruitTree,
         {0.8, 1.0, true, {{"fruit", false, true, false, false, 2, 7}, {"nest box", true}}}},
        {Shape::Cake,
         {1.05,
          1.0,
          false,
          {{"icing", false, true},
           {"cherries", false, false, false, false, 0, 4},
           {"candles", false, false, false, false, 0, 3}}}},
        {Shape::Fish,
         {1.2, 0.75, true, {{"stripes", false, false, false, false, 0, 3}, {"tail", false, true}}}},
        {Shape::Flag, {1.3, 1.05, false, {{"flag", false, true, true, false, 1, 1, 2}}}},
        {Shape::Lamp,
         {0.8, 1.05, false, {{"shade", false, true, false, false, 1, 1, 2}, {"tassel", true}}}},
        {Shape::Vase,
         {0.75,
          1.2,
          false,
          {{"band", false, true, false, false, 1, 1, 3},
           {"flowers", false, false, false, false, 0, 3}}}},
        {Shape::Bird, {1.3, 1.05, true, {{"wing", false, true}, {"crest", true}}}},
        {Shape::Fruit, {1.15, 1.05, true, {{"leaf", true, false, true}}}},
        {Shape::Stall,
         {1.25,
          1.05,
          false,
          {{"awning", false, true, false, false, 1, 1, 2},
           {"sign", true},
           {"goods", false, false, false, false, 3, 6}}}},
    };
    // The map is const, so [] is not available, and at throws std::out_of_range for a shape
    // missing from the list. The shapes that build uses all have an entry, and Legacy has one with
    // no parts. A shape added to the enum needs a line here before a kind uses it.
    return infos.at(s);
}

// Gives the list itself, in the order build added it. The positions are those that find returns,
// so kinds()[find("oak tree")] is kinds()[0].
const std::vector<KindSpec>& Catalogue::kinds() {
    return table().kinds;
}

// In the order of the calls in build, the meadow first. The entries hold kind names as text; a
// reader turns them into positions in kinds() with find.
const std::vector<SettingSpec>& Catalogue::settings() {
    return table().settings;
}

// Looks for the exact name of a kind, capitals and spaces included, by a search in a sorted map.
// Settings are not in the index: `beech tree` gives 1, while `beach` gives -1.
int Catalogue::find(const std::string& name) {
    const auto& index = table().index;
    auto it = index.find(name);
    // -1 is no valid position, so it must be tested before use: turned into a size_t it becomes a
    // huge number, far outside kinds().
    return it == index.end() ? -1 : it->second;
}

}  // namespace ts::levelgen
