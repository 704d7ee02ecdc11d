// What the world holds: every kind of object (its body, where it may be, its size and the
// colours it has in the world) and every setting (its backdrop, its light and the kinds found
// there). Both are tables, so a new kind is one line and a new place a few.
#pragma once

#include <string>
#include <vector>

#include "tools/levelgen/Rgb.h"
#include "tools/levelgen/SceneObject.h"

namespace ts::levelgen {

// What a difference may do to one part of a shape.
struct PartInfo {
    const char* name;
    bool removable = false;
    bool recolourable = false;
    bool mirrorable = false;
    bool movable = false;
    int minCount = 1, maxCount = 1;  // a count that may change when they differ
    int patterns = 1;                // looks the part can take
};

struct ShapeInfo {
    double width = 1, height = 1;  // footprint relative to size
    bool mirrorable = false;
    std::vector<PartInfo> parts;
};
const ShapeInfo& shapeInfo(Shape s);

struct KindSpec {
    std::string name;
    Shape shape = Shape::Legacy;
    Kind legacy = Kind::Rock;
    Place place = Place::Ground;
    double size = 60;              // height in pixels at the front of the picture
    std::vector<Rgb> main;         // the colours its body has in the world
    std::vector<Rgb> second;       // the colours of its parts
    Rgb accent;                    // a fixed detail colour
    int variant = 0;               // the shape's fixed variety (a tulip or a daisy, a cat or a dog)
    bool clutter = false;          // small things that come in numbers
    double width = 0, height = 0;  // footprint; 0: the shape's own
};

// Grounds, walls and floors the backdrop can draw.
enum class Texture {
    Grass,
    Sand,
    Snow,
    Dirt,
    Paving,
    Rock,
    Boards,
    Tiles,
    Stripes,
    Dots,
    Bricks,
    Panels,
    Seabed,
    Moon,
    Carpet
};
// What stands far off on the horizon.
enum class Far { Hills, Mountains, City, Forest, Dunes, Sea, None };
enum class Space { Outdoor, Room, Counter, Underwater, Orbit };

struct SettingSpec {
    const char* name;
    Space space = Space::Outdoor;
    Texture ground = Texture::Grass;
    Far far = Far::Hills;
    bool water = false;  // a lake, a pond or the sea where floating things keep
    Texture wall = Texture::Stripes;
    Rgb groundColour, wallColour;
    int moods = 1;  // 1: day only; 2: day and evening; 3: day, evening and night
    std::vector<std::string> kinds;
};

class Catalogue {
  public:
    static const std::vector<KindSpec>& kinds();
    static const std::vector<SettingSpec>& settings();
    // The index of a kind by name; -1 when there is none.
    static int find(const std::string& name);
    static const KindSpec& kind(int index) { return kinds()[static_cast<std::size_t>(index)]; }
};

inline constexpr int kThemeCount = 40;

}  // namespace ts::levelgen
