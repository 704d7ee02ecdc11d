/*
 * Turns a setting, a random source and a richness value into a Scene: first the horizon, sky
 * limit, shelves and water, then a list of sized, coloured and positioned objects. build fixes the
 * geometry, hands the Scene to a Placer, and lets one function per setting say which kinds to
 * spawn, how many and where. The Placer tries random spots until an object fits without covering
 * earlier ones too much. All steps share one Rng, so an added, removed or moved draw changes what
 * later steps get. Last, build sorts the objects into drawing order.
 */
#include "tools/levelgen/ThemeBuilder.h"

#include <algorithm>
#include <cmath>
#include <map>

namespace ts::levelgen {

namespace {

using Colours = std::vector<Rgb>;

// These lists are filled at start-up, so build must not be called while another source file's
// globals are still being set up. kBright is also the default for the second and third colours of
// spawn, so a change here reaches calls that do not name it.
const Colours kBright = {Rgb::hex(0xe85d5d), Rgb::hex(0xf59e42), Rgb::hex(0xf7d547),
                         Rgb::hex(0x4caf6a), Rgb::hex(0x3bb3a8), Rgb::hex(0x5bb8f0),
                         Rgb::hex(0x3f6fd8), Rgb::hex(0x8e5bd1), Rgb::hex(0xf28bb8),
                         Rgb::hex(0xd6459b)};
const Colours kWhiteish = {Rgb::hex(0xffffff)};
const Colours kGreens = {Rgb::hex(0x4caf5a), Rgb::hex(0x3d9a4f), Rgb::hex(0x6cc25a),
                         Rgb::hex(0x2f8a5a)};
const Colours kTrunks = {Rgb::hex(0x9b6a43), Rgb::hex(0x85593a)};
const Colours kWalls = {Rgb::hex(0xf6e3c3), Rgb::hex(0xf2c4a8), Rgb::hex(0xcfe3f0),
                        Rgb::hex(0xf8f1e4), Rgb::hex(0xe9d59a)};
const Colours kRoofs = {Rgb::hex(0xc0504d), Rgb::hex(0x7a5c9e), Rgb::hex(0x3f6fb0),
                        Rgb::hex(0x8a5a3c)};
const Colours kGreys = {Rgb::hex(0x9aa3ad), Rgb::hex(0x8c8f99), Rgb::hex(0xb0a89c)};
const Colours kYellow = {Rgb::hex(0xf9d648)};
const Colours kOrange = {Rgb::hex(0xf59e42)};
const Colours kSand = {Rgb::hex(0xe8c27a)};
const Colours kDark = {Rgb::hex(0x3b3f4a)};

// The region decides three things in Placer::place: the range of the foot line y, the draw layer,
// and whether the size grows towards the viewer, which happens for Ground, Floor and Road. A new
// value needs a case there; without one y stays 0, the object's top lies above the picture, and
// all attempts are refused without a message.
enum class Region {
    Sky,
    SeaLine,
    Ground,
    Counter,
    Shelf,
    Wall,
    Sidewalk,
    Road,
    Water,
    Floor,
    Pool,  // on the scene's stretch of water (a pond, a lake, a harbour)
};

// Each kind the scene would hold may be left out of this level, so two levels of one setting
// hold different things, not only the same set shuffled. The first kinds on the ground of a
// setting make its look and always stay.
constexpr double kLeaveOut = 0.28;
// Counted over distinct kinds in the order of their first spawn call outside the sky, so moving
// such calls about inside a setting changes which kinds are sure to pass. This covers the
// leave-out roll only: an object of a kept kind can still fail to find room.
constexpr int kKeptKinds = 3;

struct Box {
    double x0, y0, x1, y1;
    double area() const { return (x1 - x0) * (y1 - y0); }
};

// An object's x is its middle and its y is its foot; the kind's traits turn size into width and
// height. With size 100, width 0.8 and height 1.2 at (500, 600) the box runs from x 460 to 540 and
// from y 480 to 600.
Box boxOf(const SceneObject& o) {
    const KindTraits& t = traitsOf(o.kind);
    double hw = o.size * t.width / 2;
    return {o.x - hw, o.y - o.size * t.height, o.x + hw, o.y};
}

// Fills one Scene. It keeps references to the Scene and the Rng, so both must outlive it, and it
// reads the Scene's geometry at every attempt, so that must be set before the first spawn that
// uses it. Boxes and leave-out decisions build up over all calls, which is why one Placer has to
// serve a whole setting: a second one would know nothing of the objects already standing.
class Placer {
  public:
    Placer(Scene& s, Rng& rng, int w, int h) : scene_(s), rng_(rng), w_(w), h_(h) {}

    // Asks for count objects of one kind, with sizes drawn from lo to hi and colours from the
    // three lists. count is an upper limit, since place gives up quietly on an object without
    // room. A spare starts with shown false, yet its box is recorded like the others, so things
    // placed later have to respect it.
    void spawn(Kind kind, int count, Region region, double lo, double hi, const Colours& a,
               const Colours& b = kBright, const Colours& c = kBright, int style = 0,
               bool spare = false) {
        // One roll per kind: the answer is stored and used again by later calls for the same kind,
        // even in another region. Spares skip the test, so a spare can be of a kind the level
        // otherwise lacks. A count of 0 skips it too, so a kind asked for with no copies uses up
        // none of the kept places.
        if (!spare && count > 0) {
            auto [it, fresh] = leftOut_.emplace(kind, false);
            // Things in the sky are decoration and never count among the kept kinds.
            if (fresh) {
                // Both && stop at the first false part: a sky kind does not raise seen_, and a
                // kept kind makes no roll and so uses no random number.
                bool kept = region != Region::Sky && seen_++ < kKeptKinds;
                it->second = !kept && rng_.chance(kLeaveOut);
            }
            if (it->second) return;
        }
        for (int i = 0; i < count; ++i) {
            SceneObject o;
            o.kind = kind;
            o.a = rng_.pick(a);
            o.b = rng_.pick(b);
            o.c = rng_.pick(c);
            // Draws again at most four times to make the third colour differ from the first. The
            // limit is needed for lists that share a single colour, such as a lamp with kDark for
            // all three, where no draw could differ.
            for (int k = 0; k < 4 && o.c == o.a; ++k) o.c = rng_.pick(c);
            o.style = style;
            o.variant = rng_.between(0, traitsOf(kind).variants - 1);
            o.flip = traitsOf(kind).mirrorable && rng_.chance(0.5);
            if (takesPattern(kind)) o.pattern = rng_.between(0, kPatternCount - 1);
            o.spare = spare;
            o.shown = !spare;
            // A spare may share only 4 percent of the smaller box with an earlier object, the
            // others 18 percent.
            place(o, region, rng_.range(lo, hi), spare ? 0.04 : 0.18);
        }
    }

    // A row of buildings standing on the pavement line.
    void street() {
        // The row starts near the left edge and runs until 40 beyond the right one, so buildings
        // at the ends may be cut by the picture. A building 200 wide from x -20 has its middle at
        // 80 and ends at 180; with a gap of 10 the next begins at 190.
        double x = rng_.range(-40, 10);
        while (x < w_ + 40) {
            SceneObject o;
            bool isShop = rng_.chance(0.6);
            o.kind = isShop ? Kind::Shop : Kind::House;
            o.size = rng_.range(190, 240);
            double half = o.size * traitsOf(o.kind).width / 2;
            o.x = x + half;
            o.y = scene_.horizon + 2;
            o.layer = 1;
            o.a = rng_.pick(kWalls);
            o.b = rng_.pick(isShop ? kBright : kRoofs);
            o.c = isShop ? Rgb::hex(0xffffff) : rng_.pick(kBright);
            o.variant = rng_.between(0, traitsOf(o.kind).variants - 1);
            o.style = rng_.between(0, 1);
            // No box goes into taken_, so lamps, trees and cars are free to stand in front of the
            // buildings. The row also takes no leave-out roll and does not count towards the kept
            // kinds.
            scene_.objects.push_back(o);
            x += 2 * half + rng_.range(4, 30);
        }
    }

    // For objects whose spot a setting works out itself. Nothing is checked here, but the box is
    // recorded, so these calls belong before the spawns that have to keep clear of them. The
    // caller must fill in layer, size and position.
    void fixedObject(SceneObject o) {
        scene_.objects.push_back(o);
        taken_.push_back(boxOf(o));
    }
    // The two kitchen shelves end where the window begins.
    void setShelves(double leftEnd, double rightStart) {
        // Needs the two shelves that build gives the kitchen, the left one first, and must run
        // before anything is spawned on a shelf: until then the left shelf starts at 18 and ends
        // at 0, so no object fits on it.
        scene_.shelves[0].x1 = leftEnd;
        scene_.shelves[1].x0 = rightStart;
    }

  private:
    // Tries up to 40 random spots: pick a foot line for the region, adjust the size to it, work
    // out where x may lie, and accept the first spot whose box does not cover an earlier one too
    // much. After 40 refusals the object is dropped without a sign, so a crowded scene gets fewer
    // objects rather than heaps of them.
    void place(SceneObject o, Region region, double size, double maxOverlap) {
        double hz = scene_.horizon;
        for (int attempt = 0; attempt < 40; ++attempt) {
            double y = 0, s = size;
            const Shelf* shelf = nullptr;
            o.layer = 2;
            switch (region) {
                case Region::Sky:
                    // The upper limit of the sky moves down with size to leave room for the
                    // object's height: for a size of 130 the foot lies at 170 or lower.
                    y = rng_.range(40 + s, scene_.skyBottom);
                    o.layer = 0;
                    break;
                case Region::SeaLine:
                    y = rng_.range(hz - 105, hz - 25);
                    o.layer = 1;
                    break;
                case Region::Ground:
                    y = rng_.range(hz + 25, h_ - 12);
                    break;
                case Region::Counter:
                    y = hz + 6;
                    break;
                case Region::Shelf:
                    // A shelf is drawn afresh on each attempt, so an object that finds one shelf
                    // full may still land on another. The pointer stays valid because nothing in
                    // this loop adds or removes shelves.
                    shelf = &scene_.shelves[static_cast<std::size_t>(
                        rng_.between(0, static_cast<int>(scene_.shelves.size()) - 1))];
                    y = shelf->top;
                    break;
                case Region::Wall:  // the strip between the shelves and the tiles
                    // In the kitchen 570 - 162 gives 408, with the shelves at 275 above it and the
                    // counter's foot line at 576 below.
                    y = hz - 162;
                    o.layer = 0;
                    break;
                case Region::Sidewalk:
                    y = rng_.range(hz + 20, hz + 70);
                    break;
                case Region::Road:
                    y = rng_.range(hz + 150, h_ - 20);
                    break;
                case Region::Water:
                    y = rng_.range(s + 30, hz - 20);
                    o.layer = 0;
                    break;
                case Region::Floor:
                    y = rng_.range(hz + 20, h_ - 10);
                    break;
                case Region::Pool:
                    y = rng_.range(scene_.water.y0, scene_.water.y1);
                    o.layer = 1;
                    break;
            }
            if (region == Region::Ground || region == Region::Floor || region == Region::Road) {
                // Objects lower in the picture are nearer and so larger: the factor runs from 0.7
                // at the horizon to 1.2 at the bottom edge. With horizon 440 and height 768, a
                // foot at 604 gives t 0.5 and a factor of 0.95, so a car of 160 becomes 152. The
                // sizes given to spawn are therefore not final in these regions. The picture must
                // be higher than the horizon for the division to make sense.
                double t = std::clamp((y - hz) / (h_ - hz), 0.0, 1.0);
                s = size * (0.7 + 0.5 * t);
            }
            o.size = s;
            o.y = y;
            double hw = s * traitsOf(o.kind).width / 2;
            double xlo = hw + 6, xhi = w_ - hw - 6;
            // A shelf's ends replace the picture's margins, while water only narrows them. Shelves
            // must therefore lie inside the picture themselves.
            if (shelf) {
                xlo = shelf->x0 + hw + 4;
                xhi = shelf->x1 - hw - 4;
            } else if (region == Region::Pool) {
                xlo = std::max(xlo, scene_.water.x0 + hw);
                xhi = std::min(xhi, scene_.water.x1 - hw);
            }
            // Too wide for this spot. With several shelves the next attempt may bring a longer
            // one; with a single short shelf all attempts end here.
            if (xhi <= xlo) continue;
            o.x = rng_.range(xlo, xhi);
            if (o.y - s * traitsOf(o.kind).height < 6) continue;
            Box b = boxOf(o);
            bool ok = true;
            for (const Box& t : taken_) {
                // Width and height of the common part; each is negative when the boxes lie apart
                // in that direction. Both signs must be tested, as two negative values would
                // multiply to a positive area.
                double ix = std::min(b.x1, t.x1) - std::max(b.x0, t.x0);
                double iy = std::min(b.y1, t.y1) - std::max(b.y0, t.y0);
                // The limit is a share of the smaller box, so a small object cannot vanish behind
                // a big one. For boxes of 100 by 100 and 50 by 50 the smaller area is 2500: an
                // ordinary object may share 450 pixels, a spare only 100.
                if (ix > 0 && iy > 0 && ix * iy > maxOverlap * std::min(b.area(), t.area())) {
                    ok = false;
                    break;
                }
            }
            if (!ok) continue;
            // Boxes are compared across all layers, so a cloud placed after a tree has to keep
            // clear of its crown.
            taken_.push_back(b);
            scene_.objects.push_back(o);
            return;
        }
    }

    Scene& scene_;
    Rng& rng_;
    int w_, h_;
    std::vector<Box> taken_;
    std::map<Kind, bool> leftOut_;
    int seen_ = 0;
};

// Adds roughly 60 percent of base at richness 1, with the random part turning the fraction into a
// chance. Base 4 with richness 0.5 gives 1.2: a uniform() of 0.3 makes 1.5 and one extra, 5 in
// all, while 0.9 makes 2.1 and two extra, 6 in all.
int more(Rng& rng, int base, double richness) {
    return base + static_cast<int>(std::floor(richness * base * 0.6 + rng.uniform()));
}

// The order of calls sets the priority for space as well as the kept kinds, here House, Tree and
// Pine. Kite and Birdhouse ask for 0 or 1 copies and can still be left out by their roll. The
// spare sheep is placed ahead of the birdhouse, which then has to keep clear of it.
void countryside(Placer& p, Rng& rng, double r) {
    p.spawn(Kind::Sun, 1, Region::Sky, 110, 140, kYellow, kOrange);
    p.spawn(Kind::Cloud, more(rng, 3, r), Region::Sky, 90, 150, kWhiteish);
    p.spawn(Kind::Bird, more(rng, 2, r), Region::Sky, 40, 52, kBright, kBright, kOrange);
    p.spawn(Kind::Balloon, 1, Region::Sky, 70, 90, kBright);
    p.spawn(Kind::Kite, rng.between(0, 1), Region::Sky, 90, 110, kBright);
    p.spawn(Kind::House, 2, Region::Ground, 150, 190, kWalls, kRoofs, kBright, 1);
    p.spawn(Kind::Tree, more(rng, 4, r), Region::Ground, 140, 190, kGreens, kTrunks,
            {Rgb::hex(0xe85d5d)});
    p.spawn(Kind::Pine, rng.between(1, 2), Region::Ground, 140, 180, kGreens, kTrunks);
    p.spawn(Kind::Bush, more(rng, 3, r), Region::Ground, 60, 90, kGreens, kGreens,
            {Rgb::hex(0xe85d5d), Rgb::hex(0x8e5bd1)});
    p.spawn(Kind::Flower, more(rng, 6, r), Region::Ground, 45, 60, kBright, kYellow, kGreens);
    p.spawn(Kind::Mushroom, more(rng, 2, r), Region::Ground, 38, 50,
            {Rgb::hex(0xe85d5d), Rgb::hex(0xf59e42)});
    p.spawn(Kind::Rock, 2, Region::Ground, 40, 60, kGreys);
    p.spawn(Kind::Sheep, more(rng, 2, r), Region::Ground, 55, 70, kWhiteish);
    p.spawn(Kind::Sheep, 1, Region::Ground, 55, 65, kWhiteish, kBright, kBright, 0, true);
    p.spawn(Kind::Birdhouse, rng.between(0, 1), Region::Ground, 110, 130, kBright, kRoofs);
    // Spares.
    p.spawn(Kind::Flower, 2, Region::Ground, 50, 60, kBright, kYellow, kGreens, 0, true);
    p.spawn(Kind::Mushroom, 1, Region::Ground, 45, 55, {Rgb::hex(0xe85d5d)}, kBright, kBright, 0,
            true);
    p.spawn(Kind::Bird, 1, Region::Sky, 45, 55, kBright, kBright, kOrange, 0, true);
    p.spawn(Kind::Balloon, 1, Region::Sky, 75, 90, kBright, kBright, kBright, 0, true);
    p.spawn(Kind::Bush, 1, Region::Ground, 60, 80, kGreens, kGreens, kBright, 0, true);
    p.spawn(Kind::Cloud, 1, Region::Sky, 90, 120, kWhiteish, kBright, kBright, 0, true);
}

// Boats lie on the SeaLine, which is not the sky, so Boat takes the first kept place, followed by
// Palm and Umbrella. The kinds from Ball to Crab can be left out, while their spares are still
// tried. Boats are in layer 1 and come before all that stands on the sand.
void beach(Placer& p, Rng& rng, double r) {
    p.spawn(Kind::Sun, 1, Region::Sky, 110, 140, kYellow, kOrange);
    p.spawn(Kind::Cloud, more(rng, 2, r), Region::Sky, 90, 140, kWhiteish);
    p.spawn(Kind::Bird, more(rng, 2, r), Region::Sky, 40, 50, kWhiteish, {Rgb::hex(0x9aa3ad)},
            kOrange);
    p.spawn(Kind::Kite, 1, Region::Sky, 90, 110, kBright);
    p.spawn(Kind::Boat, more(rng, 2, r), Region::SeaLine, 90, 130,
            {Rgb::hex(0xe85d5d), Rgb::hex(0x3f6fd8), Rgb::hex(0xf8f1e4), Rgb::hex(0x9b6a43)},
            kWhiteish, kBright);
    p.spawn(Kind::Palm, 2, Region::Ground, 220, 260, kGreens, kTrunks);
    p.spawn(Kind::Umbrella, more(rng, 2, r), Region::Ground, 120, 150, kBright, kWhiteish, kBright);
    p.spawn(Kind::Ball, 2, Region::Ground, 50, 65, kBright, kBright);
    p.spawn(Kind::Sandcastle, rng.between(1, 2), Region::Ground, 85, 110, kSand, kBright);
    p.spawn(Kind::Bucket, 2, Region::Ground, 48, 60, kBright, kBright);
    p.spawn(Kind::Starfish, more(rng, 3, r), Region::Ground, 40, 55,
            {Rgb::hex(0xf59e42), Rgb::hex(0xe85d5d), Rgb::hex(0xf28bb8)});
    p.spawn(Kind::Shell, more(rng, 2, r), Region::Ground, 36, 48,
            {Rgb::hex(0xf2c4a8), Rgb::hex(0xf28bb8), Rgb::hex(0xfbf1d5)});
    p.spawn(Kind::Crab, 2, Region::Ground, 48, 60, {Rgb::hex(0xe85d5d), Rgb::hex(0xf59e42)});
    p.spawn(Kind::Starfish, 1, Region::Ground, 45, 55, {Rgb::hex(0xe85d5d)}, kBright, kBright, 0,
            true);
    p.spawn(Kind::Ball, 1, Region::Ground, 55, 65, kBright, kBright, kBright, 0, true);
    p.spawn(Kind::Crab, 1, Region::Ground, 50, 60, {Rgb::hex(0xe85d5d)}, kBright, kBright, 0, true);
    p.spawn(Kind::Bird, 1, Region::Sky, 42, 50, kWhiteish, {Rgb::hex(0x9aa3ad)}, kOrange, 0, true);
    p.spawn(Kind::Bucket, 1, Region::Ground, 50, 60, kBright, kBright, kBright, 0, true);
    p.spawn(Kind::Boat, 1, Region::SeaLine, 90, 110, {Rgb::hex(0xe85d5d)}, kWhiteish, kBright, 0,
            true);
    p.spawn(Kind::Shell, 1, Region::Ground, 42, 50, {Rgb::hex(0xf28bb8)}, kBright, kBright, 0,
            true);
}

// Sidewalk things keep the size they are given, while cars on the Road are scaled by depth. The
// buildings from street are alone in layer 1 and share one foot line, so the final sort leaves
// them in order from left to right. Lamp, Tree and Bench are the kept kinds; even the cars can be
// left out.
void town(Placer& p, Rng& rng, double r) {
    p.spawn(Kind::Sun, 1, Region::Sky, 90, 110, kYellow, kOrange);
    p.spawn(Kind::Cloud, more(rng, 2, r), Region::Sky, 90, 130, kWhiteish);
    p.spawn(Kind::Bird, 2, Region::Sky, 36, 46, kBright, kBright, kOrange);
    p.street();
    p.spawn(Kind::Lamp, more(rng, 2, r), Region::Sidewalk, 170, 200, kDark);
    p.spawn(Kind::Tree, 2, Region::Sidewalk, 160, 190, kGreens, kTrunks, {Rgb::hex(0xe85d5d)});
    p.spawn(Kind::Bench, 1, Region::Sidewalk, 85, 100, kTrunks);
    p.spawn(Kind::TrafficLight, 1, Region::Sidewalk, 160, 180, kDark);
    p.spawn(Kind::Bush, 1, Region::Sidewalk, 60, 70, kGreens, kGreens, kBright);
    p.spawn(Kind::Car, more(rng, 3, r), Region::Road, 150, 190, kBright, {Rgb::hex(0xcdeafa)},
            kBright);
    p.spawn(Kind::Balloon, 1, Region::Sky, 65, 80, kBright);
    p.spawn(Kind::Bird, 1, Region::Sky, 40, 46, kBright, kBright, kOrange, 0, true);
    p.spawn(Kind::Balloon, 1, Region::Sky, 70, 80, kBright, kBright, kBright, 0, true);
    p.spawn(Kind::Car, 1, Region::Road, 150, 170, kBright, {Rgb::hex(0xcdeafa)}, kBright, 0, true);
    p.spawn(Kind::Cloud, 1, Region::Sky, 90, 110, kWhiteish, kBright, kBright, 0, true);
    p.spawn(Kind::Bush, 1, Region::Sidewalk, 60, 70, kGreens, kGreens, kBright, 0, true);
}

// Swimmers use Water, which is layer 0 and keeps the order of the calls, so jellyfish and bubbles
// come over the fish where they overlap. Water does count for the kept kinds, unlike Sky, so Fish
// is one of them, with Seaweed and Coral.
void underSea(Placer& p, Rng& rng, double r) {
    const Colours fishColours = {Rgb::hex(0xf59e42), Rgb::hex(0xf7d547), Rgb::hex(0xe85d5d),
                                 Rgb::hex(0xf28bb8), Rgb::hex(0x8e5bd1), Rgb::hex(0x4cdc8a)};
    p.spawn(Kind::Fish, more(rng, 7, r), Region::Water, 55, 95, fishColours, fishColours);
    p.spawn(Kind::Seaweed, more(rng, 4, r), Region::Floor, 110, 170, kGreens);
    p.spawn(Kind::Coral, more(rng, 2, r), Region::Floor, 80, 120,
            {Rgb::hex(0xf28bb8), Rgb::hex(0xf59e42), Rgb::hex(0xd6459b)});
    p.spawn(Kind::Chest, 1, Region::Floor, 90, 110, kTrunks, kYellow);
    p.spawn(Kind::Rock, 3, Region::Floor, 50, 80, kGreys);
    p.spawn(Kind::Crab, 2, Region::Floor, 50, 60, {Rgb::hex(0xe85d5d), Rgb::hex(0xf59e42)});
    p.spawn(Kind::Starfish, 2, Region::Floor, 40, 55, {Rgb::hex(0xf59e42), Rgb::hex(0xe85d5d)});
    p.spawn(Kind::Shell, 2, Region::Floor, 36, 46, {Rgb::hex(0xf2c4a8), Rgb::hex(0xfbf1d5)});
    p.spawn(Kind::Jellyfish, 2, Region::Water, 75, 95, {Rgb::hex(0xf28bb8), Rgb::hex(0xc9a6f0)});
    p.spawn(Kind::Bubble, more(rng, 5, r), Region::Water, 18, 30, kWhiteish);
    p.spawn(Kind::Fish, 2, Region::Water, 60, 80, fishColours, fishColours, kBright, 0, true);
    p.spawn(Kind::Starfish, 1, Region::Floor, 45, 55, {Rgb::hex(0xf7d547)}, kBright, kBright, 0,
            true);
    p.spawn(Kind::Crab, 1, Region::Floor, 50, 60, {Rgb::hex(0xe85d5d)}, kBright, kBright, 0, true);
    p.spawn(Kind::Jellyfish, 1, Region::Water, 70, 85, {Rgb::hex(0xf28bb8)}, kBright, kBright, 0,
            true);
    p.spawn(Kind::Shell, 1, Region::Floor, 42, 50, {Rgb::hex(0xf28bb8)}, kBright, kBright, 0, true);
}

// Window and clock are set by hand and recorded first, then the shelves are cut to the window, and
// only then may things be spawned on them. Frame, Jar and Mug are kept. PottedPlant and Fruit are
// wanted on shelf and counter alike, and one roll decides for both places, so a kitchen without
// fruit on the shelf has only spare fruit on the counter.
void kitchen(Placer& p, Rng& rng, double r) {
    const Colours crockery = {Rgb::hex(0xe85d5d), Rgb::hex(0x3f6fd8), Rgb::hex(0xf7d547),
                              Rgb::hex(0x4caf6a), Rgb::hex(0xffffff), Rgb::hex(0x8e5bd1)};
    const Colours fruitColours = {Rgb::hex(0xe85d5d), Rgb::hex(0x9ccc4a), Rgb::hex(0xf7d547),
                                  Rgb::hex(0xf59e42)};
    SceneObject win;
    win.kind = Kind::Window;
    win.size = 250;
    win.x = rng.range(330, 430);
    win.y = 300;
    win.layer = 0;
    win.a = Rgb::hex(0xffffff);
    win.b = rng.pick(kBright);
    win.c = Rgb::hex(0xf0a040);
    win.variant = rng.between(0, 2);
    win.style = rng.between(0, 1);
    p.fixedObject(win);
    // For a window at x 400 the left shelf ends at 265 and the right one begins at 540, a gap of
    // 275 for a window of size 250.
    p.setShelves(win.x - 135, win.x + 140);
    SceneObject clk;
    clk.kind = Kind::Clock;
    clk.size = 120;
    clk.x = rng.range(win.x + 240, 960);
    clk.y = 165;
    clk.size = 110;
    clk.layer = 0;
    clk.a = rng.pick(crockery);
    clk.b = Rgb::hex(0xe85d5d);
    clk.variant = rng.between(0, 23);
    p.fixedObject(clk);
    p.spawn(Kind::Frame, 2, Region::Wall, 80, 90,
            {Rgb::hex(0x9b6a43), Rgb::hex(0xffffff), Rgb::hex(0x3f6fd8), Rgb::hex(0xe85d5d)},
            {Rgb::hex(0xf28bb8), Rgb::hex(0x8e5bd1), Rgb::hex(0xf59e42)});
    p.spawn(Kind::Jar, more(rng, 3, r), Region::Shelf, 70, 90, crockery, fruitColours);
    p.spawn(Kind::Mug, 3, Region::Shelf, 55, 65, crockery, crockery);
    p.spawn(Kind::PottedPlant, 1, Region::Shelf, 85, 95, {Rgb::hex(0xd9774b)}, kBright);
    p.spawn(Kind::Fruit, 1, Region::Shelf, 45, 55, fruitColours);
    // Everything on the counter shares one foot line, so objects can only stand side by side and
    // later calls get the width that is left.
    p.spawn(Kind::Pot, 2, Region::Counter, 100, 120, {Rgb::hex(0x9aa3ad), Rgb::hex(0xe85d5d)});
    p.spawn(Kind::Kettle, 1, Region::Counter, 100, 115, crockery);
    p.spawn(Kind::Mug, more(rng, 3, r), Region::Counter, 55, 68, crockery, crockery);
    p.spawn(Kind::Fruit, more(rng, 4, r), Region::Counter, 45, 58, fruitColours);
    p.spawn(Kind::Jar, 2, Region::Counter, 80, 95, crockery, fruitColours);
    p.spawn(Kind::PottedPlant, 1, Region::Counter, 95, 110, {Rgb::hex(0xd9774b)}, kBright);
    p.spawn(Kind::Mug, 1, Region::Counter, 60, 66, crockery, crockery, kBright, 0, true);
    p.spawn(Kind::Fruit, 2, Region::Counter, 48, 56, fruitColours, kBright, kBright, 0, true);
    p.spawn(Kind::Jar, 1, Region::Shelf, 75, 85, crockery, fruitColours, kBright, 0, true);
    p.spawn(Kind::Mug, 1, Region::Shelf, 58, 64, crockery, crockery, kBright, 0, true);
}

// The floating things use the Sky region and can each be left out. Rocket is first asked for in
// the sky; that call settles its roll for the one on the ground as well, and the ground call takes
// no kept place. Rock is thus the only kind that is sure to pass.
void space(Placer& p, Rng& rng, double r) {
    const Colours planets = {Rgb::hex(0xe8845d), Rgb::hex(0x5bb8f0), Rgb::hex(0x8e5bd1),
                             Rgb::hex(0x4cc38a), Rgb::hex(0xf2c14e)};
    p.spawn(Kind::Planet, more(rng, 3, r), Region::Sky, 90, 150, planets, kBright);
    p.spawn(Kind::Moon, 1, Region::Sky, 100, 130, {Rgb::hex(0xf3e7b5)});
    p.spawn(Kind::Rocket, 2, Region::Sky, 130, 170, {Rgb::hex(0xf1f1f1), Rgb::hex(0xe85d5d)},
            {Rgb::hex(0xe85d5d), Rgb::hex(0x3f6fd8)}, {Rgb::hex(0x5bb8f0)});
    p.spawn(Kind::Ufo, more(rng, 1, r), Region::Sky, 90, 120,
            {Rgb::hex(0x9aa3ad), Rgb::hex(0x8e5bd1)}, {Rgb::hex(0x9fe6d0)},
            {Rgb::hex(0xf7d547), Rgb::hex(0xe85d5d)});
    p.spawn(Kind::Comet, 1, Region::Sky, 90, 120, {Rgb::hex(0xf7d547), Rgb::hex(0x9fe6ff)});
    p.spawn(Kind::Star, more(rng, 7, r), Region::Sky, 38, 60,
            {Rgb::hex(0xf7d547), Rgb::hex(0xfff3b0)});
    p.spawn(Kind::Rock, more(rng, 3, r), Region::Ground, 50, 80,
            {Rgb::hex(0x8c8fa8), Rgb::hex(0x7b7f99)});
    p.spawn(Kind::Rocket, 1, Region::Ground, 150, 170, {Rgb::hex(0xf1f1f1)}, {Rgb::hex(0xe85d5d)},
            {Rgb::hex(0x5bb8f0)});
    p.spawn(Kind::Star, 2, Region::Sky, 45, 60, {Rgb::hex(0xf7d547)}, kBright, kBright, 0, true);
    p.spawn(Kind::Comet, 1, Region::Sky, 100, 120, {Rgb::hex(0x9fe6ff)}, kBright, kBright, 0, true);
    p.spawn(Kind::Planet, 1, Region::Sky, 90, 110, planets, kBright, kBright, 0, true);
    p.spawn(Kind::Ufo, 1, Region::Sky, 90, 100, {Rgb::hex(0x9aa3ad)}, {Rgb::hex(0x9fe6d0)},
            {Rgb::hex(0xf7d547)}, 0, true);
}

// Butterflies hover in the Sky region, which also makes them optional; Tree, Birdhouse and Bush
// are kept. The large trees come before the flowers, of which ten or more are asked for, because
// small things still find gaps between big ones, whereas a tree of 200 would hardly fit into a
// full bed.
void garden(Placer& p, Rng& rng, double r) {
    p.spawn(Kind::Sun, 1, Region::Sky, 100, 130, kYellow, kOrange);
    p.spawn(Kind::Cloud, more(rng, 2, r), Region::Sky, 90, 130, kWhiteish);
    p.spawn(Kind::Bird, 1, Region::Sky, 40, 48, kBright, kBright, kOrange);
    p.spawn(Kind::Tree, 2, Region::Ground, 200, 230, kGreens, kTrunks, {Rgb::hex(0xe85d5d)});
    p.spawn(Kind::Birdhouse, 1, Region::Ground, 140, 160, kBright, kRoofs);
    p.spawn(Kind::Butterfly, more(rng, 3, r), Region::Sky, 45, 58, kBright, kWhiteish);
    p.spawn(Kind::Bush, more(rng, 2, r), Region::Ground, 70, 95, kGreens, kGreens,
            {Rgb::hex(0xe85d5d), Rgb::hex(0x8e5bd1)});
    p.spawn(Kind::WateringCan, 1, Region::Ground, 70, 85, {Rgb::hex(0x5bb8f0), Rgb::hex(0x4caf6a)});
    p.spawn(Kind::Flower, more(rng, 10, r), Region::Ground, 55, 75, kBright, kYellow, kGreens);
    p.spawn(Kind::Mushroom, 2, Region::Ground, 40, 50, {Rgb::hex(0xe85d5d)});
    p.spawn(Kind::Snail, more(rng, 1, r), Region::Ground, 42, 52,
            {Rgb::hex(0xd9a066), Rgb::hex(0xf28bb8)}, {Rgb::hex(0xc9d98a)});
    p.spawn(Kind::PottedPlant, 1, Region::Ground, 70, 90, {Rgb::hex(0xd9774b)}, kBright);
    p.spawn(Kind::Flower, 3, Region::Ground, 60, 70, kBright, kYellow, kGreens, 0, true);
    p.spawn(Kind::Butterfly, 1, Region::Sky, 50, 58, kBright, kWhiteish, kBright, 0, true);
    p.spawn(Kind::Snail, 1, Region::Ground, 45, 52, {Rgb::hex(0xd9a066)}, {Rgb::hex(0xc9d98a)},
            kBright, 0, true);
    p.spawn(Kind::Mushroom, 1, Region::Ground, 45, 50, {Rgb::hex(0xe85d5d)}, kBright, kBright, 0,
            true);
}

// House and Pine pass style 1. spawn takes the style from each call and does not draw it, so the
// spare pine at the end has to repeat it or it would get the default 0. House, Pine and Snowman
// are the kept kinds.
void winter(Placer& p, Rng& rng, double r) {
    const Colours warm = {Rgb::hex(0xe85d5d), Rgb::hex(0x3f6fd8), Rgb::hex(0x4caf6a),
                          Rgb::hex(0x8e5bd1), Rgb::hex(0x2d3a4a)};
    p.spawn(Kind::Sun, 1, Region::Sky, 90, 110, {Rgb::hex(0xfbe7a0)}, {Rgb::hex(0xf7c873)});
    p.spawn(Kind::Cloud, more(rng, 2, r), Region::Sky, 100, 140, kWhiteish);
    p.spawn(Kind::Bird, 2, Region::Sky, 40, 48, {Rgb::hex(0xe85d5d), Rgb::hex(0x3f6fd8)}, kBright,
            kOrange);
    p.spawn(Kind::House, 2, Region::Ground, 150, 180, kWalls, {Rgb::hex(0xf4f8fc)}, kBright, 1);
    p.spawn(Kind::Pine, more(rng, 5, r), Region::Ground, 140, 200, kGreens, kTrunks, kBright, 1);
    p.spawn(Kind::Snowman, 2, Region::Ground, 110, 140, warm, warm);
    p.spawn(Kind::Present, more(rng, 2, r), Region::Ground, 50, 70, kBright, kBright);
    p.spawn(Kind::Sled, 1, Region::Ground, 85, 100, {Rgb::hex(0xe85d5d), Rgb::hex(0x3f6fd8)});
    p.spawn(Kind::Lamp, 1, Region::Ground, 150, 170, kDark);
    p.spawn(Kind::Rock, 2, Region::Ground, 40, 55, kGreys);
    p.spawn(Kind::Present, 2, Region::Ground, 55, 65, kBright, kBright, kBright, 0, true);
    p.spawn(Kind::Bird, 1, Region::Sky, 42, 48, {Rgb::hex(0xe85d5d)}, kBright, kOrange, 0, true);
    p.spawn(Kind::Snowman, 1, Region::Ground, 100, 120, warm, warm, kBright, 0, true);
    p.spawn(Kind::Pine, 1, Region::Ground, 110, 130, kGreens, kTrunks, kBright, 1, true);
}

const Colours kAutumn = {Rgb::hex(0xe0782f), Rgb::hex(0xc9452e), Rgb::hex(0xe8b13a),
                         Rgb::hex(0xa8572c)};
const Colours kToys = {Rgb::hex(0xe85d5d), Rgb::hex(0x3f6fd8), Rgb::hex(0xf7d547),
                       Rgb::hex(0x4caf6a), Rgb::hex(0x8e5bd1), Rgb::hex(0xf59e42)};
const Colours kFur = {Rgb::hex(0xc98a55), Rgb::hex(0xa8704a), Rgb::hex(0xe2b27a)};
const Colours kMetal = {Rgb::hex(0xc6ccd6), Rgb::hex(0xaab3c2), Rgb::hex(0xe0e4ea)};
const Colours kCats = {Rgb::hex(0x4a4450), Rgb::hex(0xe09a4a), Rgb::hex(0xf4f0ea),
                       Rgb::hex(0x8c8f99)};
const Colours kPastry = {Rgb::hex(0xf3c9a0), Rgb::hex(0xf6e3c3), Rgb::hex(0xd9a066)};
const Colours kIcing = {Rgb::hex(0xf28bb8), Rgb::hex(0xffffff), Rgb::hex(0x8a5a3c),
                        Rgb::hex(0xa5e65a), Rgb::hex(0xf7d547)};
const Colours kFruitColours = {Rgb::hex(0xe85d5d), Rgb::hex(0x9ccc4a), Rgb::hex(0xf7d547),
                               Rgb::hex(0xf59e42), Rgb::hex(0x8e5bd1)};
const Colours kReds = {Rgb::hex(0xc0504d), Rgb::hex(0xb0413e)};
const Colours kHay = {Rgb::hex(0xe8c85a), Rgb::hex(0xd9b44a)};
const Colours kFrogGreens = {Rgb::hex(0x5cbf4a), Rgb::hex(0x86d05a)};
const Colours kPads = {Rgb::hex(0x3d9a4f), Rgb::hex(0x5cbf4a)};

// Moon and stars are layer 0 and stay in the order of the calls, so a star that overlaps the moon
// comes over it. Lamp, Car and Cat are the kept kinds; the traffic light, which is kept in neither
// town, can be missing.
void nightCity(Placer& p, Rng& rng, double r) {
    p.spawn(Kind::Moon, 1, Region::Sky, 90, 120, {Rgb::hex(0xf3e7b5)});
    p.spawn(Kind::Star, more(rng, 4, r), Region::Sky, 30, 45, {Rgb::hex(0xfff3b0)});
    p.street();
    p.spawn(Kind::Lamp, more(rng, 3, r), Region::Sidewalk, 170, 200, kDark, kDark, kDark, 1);
    p.spawn(Kind::Car, more(rng, 3, r), Region::Road, 150, 190, kBright, {Rgb::hex(0xfff0b3)},
            kBright);
    p.spawn(Kind::Cat, 1, Region::Sidewalk, 50, 60, kCats, kBright);
    p.spawn(Kind::TrafficLight, 1, Region::Sidewalk, 160, 180, kDark);
    p.spawn(Kind::Bench, 1, Region::Sidewalk, 85, 100, kTrunks);
    p.spawn(Kind::Ufo, 1, Region::Sky, 80, 100, {Rgb::hex(0x9aa3ad)}, {Rgb::hex(0x9fe6d0)},
            {Rgb::hex(0xf7d547)});
    p.spawn(Kind::Star, 2, Region::Sky, 40, 50, {Rgb::hex(0xfff3b0)}, kBright, kBright, 0, true);
    p.spawn(Kind::Cat, 1, Region::Sidewalk, 50, 60, kCats, kBright, kBright, 0, true);
    p.spawn(Kind::Car, 1, Region::Road, 150, 170, kBright, {Rgb::hex(0xfff0b3)}, kBright, 0, true);
}

// The trees, 200 to 260 before scaling, are placed ahead of clouds and birds, which have to find
// room between the crowns and may fail to when the trees stand close. Tree, LeafPile and Mushroom
// are the kept kinds.
void autumnForest(Placer& p, Rng& rng, double r) {
    p.spawn(Kind::Tree, more(rng, 4, r), Region::Ground, 200, 260, kAutumn, kTrunks,
            {Rgb::hex(0xe85d5d)});
    p.spawn(Kind::LeafPile, more(rng, 2, r), Region::Ground, 50, 65, kAutumn, kAutumn, kAutumn);
    p.spawn(Kind::Mushroom, more(rng, 3, r), Region::Ground, 40, 55,
            {Rgb::hex(0xe85d5d), Rgb::hex(0xb0703a)});
    p.spawn(Kind::Hedgehog, 2, Region::Ground, 50, 60, {Rgb::hex(0x7a5a45)}, {Rgb::hex(0xd9b48a)});
    p.spawn(Kind::Pine, 2, Region::Ground, 170, 210, kGreens, kTrunks);
    p.spawn(Kind::Cloud, more(rng, 2, r), Region::Sky, 90, 130, kWhiteish);
    p.spawn(Kind::Bird, 2, Region::Sky, 40, 48, {Rgb::hex(0x8a5a3c), Rgb::hex(0x3f6fd8)}, kBright,
            kOrange);
    p.spawn(Kind::Rock, 2, Region::Ground, 45, 60, kGreys);
    p.spawn(Kind::Snail, 1, Region::Ground, 42, 52, {Rgb::hex(0xd9a066)}, {Rgb::hex(0xc9d98a)});
    p.spawn(Kind::Bush, 2, Region::Ground, 70, 90, kAutumn, kAutumn, {Rgb::hex(0xe85d5d)});
    p.spawn(Kind::Basket, 1, Region::Ground, 55, 65, {Rgb::hex(0xb98a55)}, kAutumn);
    p.spawn(Kind::Hedgehog, 1, Region::Ground, 50, 60, {Rgb::hex(0x7a5a45)}, {Rgb::hex(0xd9b48a)},
            kBright, 0, true);
    p.spawn(Kind::Mushroom, 1, Region::Ground, 45, 55, {Rgb::hex(0xe85d5d)}, kBright, kBright, 0,
            true);
    p.spawn(Kind::LeafPile, 1, Region::Ground, 50, 60, kAutumn, kAutumn, kAutumn, 0, true);
    p.spawn(Kind::Bird, 1, Region::Sky, 42, 48, {Rgb::hex(0xe85d5d)}, kBright, kOrange, 0, true);
}

// The clock is set by hand and takes no kept place, so those go to Desk, Backpack and Globe. Shelf
// things, with their foot at 400, are placed ahead of the frame, whose foot line is 540 - 162 =
// 378. A shelf object more than 22 high reaches into the frame's strip, so the frame has to find a
// free stretch beside it.
void classroom(Placer& p, Rng& rng, double r) {
    SceneObject clk;
    clk.kind = Kind::Clock;
    clk.size = 100;
    clk.x = rng.range(870, 960);
    clk.y = 170;
    clk.layer = 0;
    clk.a = rng.pick(kToys);
    clk.b = Rgb::hex(0xe85d5d);
    clk.variant = rng.between(0, 23);
    p.fixedObject(clk);
    p.spawn(Kind::Desk, more(rng, 3, r), Region::Ground, 140, 165, kTrunks);
    p.spawn(Kind::Backpack, more(rng, 3, r), Region::Ground, 85, 100, kToys, kToys);
    p.spawn(Kind::Globe, 1, Region::Shelf, 95, 105, {Rgb::hex(0x5bb8f0)}, {Rgb::hex(0x9b6a43)});
    p.spawn(Kind::Books, more(rng, 2, r), Region::Shelf, 75, 90, kToys, kToys, kToys);
    p.spawn(Kind::PottedPlant, 1, Region::Shelf, 70, 85, {Rgb::hex(0xd9774b)}, kBright);
    p.spawn(Kind::Frame, 1, Region::Wall, 80, 90, {Rgb::hex(0x9b6a43), Rgb::hex(0x3f6fd8)},
            {Rgb::hex(0xf28bb8), Rgb::hex(0xf59e42)});
    p.spawn(Kind::Fruit, 2, Region::Ground, 50, 60, {Rgb::hex(0xe85d5d)});
    p.spawn(Kind::Ball, 1, Region::Ground, 60, 70, kBright, kBright);
    p.spawn(Kind::Books, 2, Region::Ground, 70, 80, kToys, kToys, kToys);
    p.spawn(Kind::Backpack, 1, Region::Ground, 70, 80, kToys, kToys, kBright, 0, true);
    p.spawn(Kind::Books, 1, Region::Shelf, 60, 70, kToys, kToys, kToys, 0, true);
    p.spawn(Kind::Fruit, 1, Region::Ground, 40, 50, {Rgb::hex(0x9ccc4a)}, kBright, kBright, 0,
            true);
}

// Portholes hang on the Wall line at 560 - 162 = 398 and go first, so the things on the shelves at
// 420 have to fit around them. The shelves leave the middle open from x 330 to 700, where a
// porthole costs no shelf room. Porthole, Console and Robot are the kept kinds.
void spaceStation(Placer& p, Rng& rng, double r) {
    const Colours planets = {Rgb::hex(0xe8845d), Rgb::hex(0x5bb8f0), Rgb::hex(0x4cc38a)};
    p.spawn(Kind::Porthole, more(rng, 2, r), Region::Wall, 150, 170, kMetal, planets);
    p.spawn(Kind::Console, more(rng, 2, r), Region::Ground, 130, 150, kMetal,
            {Rgb::hex(0xe85d5d), Rgb::hex(0x5bb8f0)}, {Rgb::hex(0x4caf6a), Rgb::hex(0xf59e42)});
    p.spawn(Kind::Robot, 2, Region::Ground, 110, 140, kMetal, {Rgb::hex(0x3f6fd8)},
            {Rgb::hex(0xe85d5d), Rgb::hex(0xf7d547)});
    p.spawn(Kind::Crate, 0, Region::Ground, 70, 80, kMetal, kToys);
    p.spawn(Kind::PottedPlant, 1, Region::Shelf, 70, 85, {Rgb::hex(0xf1f1f1)}, kBright);
    p.spawn(Kind::Bottle, more(rng, 2, r), Region::Shelf, 55, 65, kToys, kMetal, kBright);
    p.spawn(Kind::Books, 1, Region::Shelf, 55, 65, kToys, kToys, kToys);
    p.spawn(Kind::Rocket, 1, Region::Ground, 120, 140, {Rgb::hex(0xf1f1f1)}, {Rgb::hex(0xe85d5d)},
            {Rgb::hex(0x5bb8f0)});
    p.spawn(Kind::Lamp, 1, Region::Ground, 150, 170, kMetal, kMetal, kMetal, 1);
    p.spawn(Kind::Robot, 1, Region::Ground, 110, 130, kMetal, {Rgb::hex(0x3f6fd8)},
            {Rgb::hex(0xe85d5d)}, 0, true);
    p.spawn(Kind::Bottle, 1, Region::Shelf, 55, 65, kToys, kMetal, kBright, 0, true);
}

// The barn is the largest object, 230 to 260 before scaling, so it goes first while the ground is
// empty; after several pines it could use up its 40 attempts in vain. Barn, Pine and Sheep are the
// kept kinds.
void winterFarm(Placer& p, Rng& rng, double r) {
    p.spawn(Kind::Barn, 1, Region::Ground, 230, 260, kReds, {Rgb::hex(0x6b4b3a)}, kBright, 1);
    p.spawn(Kind::Pine, more(rng, 3, r), Region::Ground, 150, 200, kGreens, kTrunks, kBright, 1);
    p.spawn(Kind::Sheep, more(rng, 3, r), Region::Ground, 55, 70, kWhiteish);
    p.spawn(Kind::HayBale, more(rng, 2, r), Region::Ground, 60, 75, kHay, {Rgb::hex(0xc0504d)});
    p.spawn(Kind::Snowman, 1, Region::Ground, 110, 130, {Rgb::hex(0xe85d5d), Rgb::hex(0x3f6fd8)},
            kBright);
    p.spawn(Kind::Chicken, 2, Region::Ground, 45, 55, {Rgb::hex(0xffffff), Rgb::hex(0xd9a066)});
    p.spawn(Kind::Fence, 1, Region::Ground, 60, 70, {Rgb::hex(0xa77b5a)});
    p.spawn(Kind::Sled, 1, Region::Ground, 85, 100, {Rgb::hex(0xe85d5d), Rgb::hex(0x3f6fd8)});
    p.spawn(Kind::Bird, 2, Region::Sky, 40, 48, {Rgb::hex(0xe85d5d)}, kBright, kOrange);
    p.spawn(Kind::Cloud, more(rng, 1, r), Region::Sky, 100, 130, kWhiteish);
    p.spawn(Kind::Sheep, 1, Region::Ground, 55, 65, kWhiteish, kBright, kBright, 0, true);
    p.spawn(Kind::Chicken, 1, Region::Ground, 45, 55, {Rgb::hex(0xffffff)}, kBright, kBright, 0,
            true);
    p.spawn(Kind::Snowman, 1, Region::Ground, 90, 110, {Rgb::hex(0x4caf6a)}, kBright, kBright, 0,
            true);
}

// Each attempt picks one of two shelves at random, so nothing evens out how many toys each gets.
// The shelf lines at 230 and 430 leave 200 pixels for a toy on the lower one. Teddy, Blocks and
// Robot are kept, so the balls and cars on the floor are optional.
void toyShelf(Placer& p, Rng& rng, double r) {
    p.spawn(Kind::Teddy, more(rng, 3, r), Region::Shelf, 110, 130, kFur, kToys);
    p.spawn(Kind::Blocks, more(rng, 2, r), Region::Shelf, 85, 100, kToys, kToys, kToys);
    p.spawn(Kind::Robot, 1, Region::Shelf, 120, 140, kMetal, kToys, kToys);
    p.spawn(Kind::Drum, 1, Region::Shelf, 85, 100, kToys, {Rgb::hex(0xf7d547)}, kToys);
    p.spawn(Kind::Ball, 3, Region::Ground, 75, 90, kToys, kToys);
    p.spawn(Kind::Car, more(rng, 2, r), Region::Ground, 120, 140, kToys, {Rgb::hex(0xcdeafa)},
            kToys);
    p.spawn(Kind::Duck, 2, Region::Shelf, 65, 75, {Rgb::hex(0xf7d547)});
    p.spawn(Kind::Rocket, 1, Region::Shelf, 120, 140, {Rgb::hex(0xf1f1f1)}, kToys,
            {Rgb::hex(0x5bb8f0)});
    p.spawn(Kind::Books, 1, Region::Shelf, 85, 100, kToys, kToys, kToys);
    p.spawn(Kind::Present, 2, Region::Ground, 80, 95, kToys, kToys, kWhiteish);
    p.spawn(Kind::Rug, 1, Region::Ground, 120, 140, kToys, kWhiteish, kWhiteish);
    p.spawn(Kind::Teddy, 1, Region::Ground, 100, 115, kFur, kToys, kBright, 0, true);
    p.spawn(Kind::Blocks, 1, Region::Shelf, 80, 90, kToys, kToys, kToys, 0, true);
    p.spawn(Kind::Ball, 1, Region::Ground, 70, 80, kToys, kToys, kBright, 0, true);
}

// Crates and baskets go first because the counter is one line of limited width, and the small
// fruit can still use the gaps they leave. Crate, Basket and Jar are the kept kinds. The counter's
// spares come last and under the tighter overlap limit, so they are the likeliest to be dropped.
void marketStall(Placer& p, Rng& rng, double r) {
    p.spawn(Kind::Crate, more(rng, 3, r), Region::Counter, 75, 90, {Rgb::hex(0xc49a6c)},
            kFruitColours);
    p.spawn(Kind::Basket, more(rng, 2, r), Region::Counter, 70, 80, {Rgb::hex(0xc9964f)},
            kFruitColours);
    p.spawn(Kind::Jar, more(rng, 2, r), Region::Shelf, 65, 80, kBright, kFruitColours);
    p.spawn(Kind::Bottle, 2, Region::Shelf, 70, 85, {Rgb::hex(0x4caf6a), Rgb::hex(0x9b6a43)},
            kBright, kBright);
    p.spawn(Kind::Fruit, more(rng, 3, r), Region::Counter, 45, 55, kFruitColours);
    p.spawn(Kind::Bucket, 1, Region::Counter, 60, 70, kBright, kBright);
    p.spawn(Kind::PottedPlant, 1, Region::Shelf, 75, 90, {Rgb::hex(0xd9774b)}, kBright);
    p.spawn(Kind::Cake, 1, Region::Counter, 60, 70, kPastry, kIcing, kBright);
    p.spawn(Kind::Cat, 1, Region::Shelf, 60, 70, kCats, kBright);
    p.spawn(Kind::Fruit, 2, Region::Counter, 45, 55, kFruitColours, kBright, kBright, 0, true);
    p.spawn(Kind::Jar, 1, Region::Shelf, 65, 75, kBright, kFruitColours, kBright, 0, true);
    p.spawn(Kind::Basket, 1, Region::Counter, 65, 75, {Rgb::hex(0xc9964f)}, kFruitColours, kBright,
            0, true);
}

// Ducks float on the Pool, with feet from 470 to 500, and as layer 1 they come over the bubbles,
// which use the Sky region. Towel is asked for on the wall and again on the floor; being a kept
// kind, with Duck and Bottle, it passes the roll for both calls.
void bathroom(Placer& p, Rng& rng, double r) {
    p.spawn(Kind::Duck, more(rng, 3, r), Region::Pool, 60, 70,
            {Rgb::hex(0xf7d547), Rgb::hex(0xf59e42)});
    p.spawn(Kind::Towel, more(rng, 2, r), Region::Wall, 120, 140, kBright, kWhiteish);
    p.spawn(Kind::Bottle, more(rng, 4, r), Region::Shelf, 75, 95, kBright, kWhiteish, kBright);
    p.spawn(Kind::Mug, 1, Region::Shelf, 65, 75, kBright, kBright);
    p.spawn(Kind::Frame, 1, Region::Wall, 90, 100, {Rgb::hex(0xffffff)}, {Rgb::hex(0x5bb8f0)});
    p.spawn(Kind::PottedPlant, 1, Region::Ground, 90, 110, {Rgb::hex(0xd9774b)}, kBright);
    p.spawn(Kind::Rug, 1, Region::Ground, 120, 140, kBright, kWhiteish);
    p.spawn(Kind::Bubble, more(rng, 3, r), Region::Sky, 22, 34, kWhiteish);
    p.spawn(Kind::Bucket, 1, Region::Ground, 70, 80, kBright, kBright);
    p.spawn(Kind::Cat, 1, Region::Ground, 80, 95, kCats, kBright);
    p.spawn(Kind::Towel, 1, Region::Ground, 110, 130, kBright, kWhiteish);
    p.spawn(Kind::Duck, 1, Region::Pool, 55, 65, {Rgb::hex(0xf7d547)}, kBright, kBright, 0, true);
    p.spawn(Kind::Bottle, 1, Region::Shelf, 75, 85, kBright, kWhiteish, kBright, 0, true);
    p.spawn(Kind::Bubble, 2, Region::Sky, 24, 30, kWhiteish, kBright, kBright, 0, true);
}

// Pines stand on the ground below the lake but can reach up into it, and their boxes are recorded
// first, so boats and ducks have to settle between them. Pool things are not scaled by depth: a
// boat at the far edge draws its size from the same range as a near one. Pine, Boat and Tent are
// kept.
void mountainLake(Placer& p, Rng& rng, double r) {
    p.spawn(Kind::Pine, more(rng, 4, r), Region::Ground, 160, 220, kGreens, kTrunks);
    p.spawn(Kind::Boat, more(rng, 1, r), Region::Pool, 80, 100,
            {Rgb::hex(0xe85d5d), Rgb::hex(0xf8f1e4), Rgb::hex(0x9b6a43)}, kWhiteish, kBright);
    p.spawn(Kind::Tent, 1, Region::Ground, 110, 130, kBright, kBright);
    p.spawn(Kind::Duck, 2, Region::Pool, 40, 50, {Rgb::hex(0xf4f0ea), Rgb::hex(0x8a5a3c)});
    p.spawn(Kind::Rock, 3, Region::Ground, 45, 70, kGreys);
    p.spawn(Kind::House, 1, Region::Ground, 140, 160, {Rgb::hex(0x9b6a43)}, kRoofs, kBright);
    p.spawn(Kind::Reeds, 2, Region::Ground, 70, 90, {Rgb::hex(0x4caf5a)}, {Rgb::hex(0x8a5a3c)});
    p.spawn(Kind::Cloud, more(rng, 2, r), Region::Sky, 90, 130, kWhiteish);
    p.spawn(Kind::Bird, 2, Region::Sky, 40, 48, kBright, kBright, kOrange);
    p.spawn(Kind::Sun, 1, Region::Sky, 90, 110, kYellow, kOrange);
    p.spawn(Kind::Flower, 3, Region::Ground, 45, 55, kBright, kYellow, kGreens);
    p.spawn(Kind::Duck, 1, Region::Pool, 40, 48, {Rgb::hex(0xf4f0ea)}, kBright, kBright, 0, true);
    p.spawn(Kind::Pine, 1, Region::Ground, 120, 150, kGreens, kTrunks, kBright, 0, true);
    p.spawn(Kind::Bird, 1, Region::Sky, 40, 46, kBright, kBright, kOrange, 0, true);
}

// The sun comes between Cactus and Rock in the calls but takes no kept place, so these two and
// Palm are the kept kinds. The tent, though large, is optional.
void desert(Placer& p, Rng& rng, double r) {
    p.spawn(Kind::Cactus, more(rng, 4, r), Region::Ground, 110, 170,
            {Rgb::hex(0x4f9a5a), Rgb::hex(0x6cb25a)}, {Rgb::hex(0xf28bb8), Rgb::hex(0xf7d547)});
    p.spawn(Kind::Sun, 1, Region::Sky, 120, 140, kYellow, kOrange);
    p.spawn(Kind::Rock, more(rng, 3, r), Region::Ground, 45, 75,
            {Rgb::hex(0xc08a5a), Rgb::hex(0xa8704a)});
    p.spawn(Kind::Palm, 1, Region::Ground, 200, 230, kGreens, kTrunks);
    p.spawn(Kind::Tent, 1, Region::Ground, 120, 140, {Rgb::hex(0xf6e3c3), Rgb::hex(0xe85d5d)},
            kBright);
    p.spawn(Kind::Bird, 2, Region::Sky, 40, 50, {Rgb::hex(0x8a5a3c)}, kBright, kOrange);
    p.spawn(Kind::Cloud, 1, Region::Sky, 90, 120, kWhiteish);
    p.spawn(Kind::Bucket, 1, Region::Ground, 50, 60, {Rgb::hex(0x3f6fd8)}, kBright);
    p.spawn(Kind::Snail, 1, Region::Ground, 40, 50, {Rgb::hex(0xd9a066)}, {Rgb::hex(0xc9d98a)});
    p.spawn(Kind::Cactus, 1, Region::Ground, 90, 110, {Rgb::hex(0x4f9a5a)}, {Rgb::hex(0xf28bb8)},
            kBright, 0, true);
    p.spawn(Kind::Rock, 1, Region::Ground, 45, 60, {Rgb::hex(0xc08a5a)}, kBright, kBright, 0, true);
    p.spawn(Kind::Bird, 1, Region::Sky, 40, 48, {Rgb::hex(0x8a5a3c)}, kBright, kOrange, 0, true);
}

// Barn, Chicken and HayBale are kept. The sheep, sure to pass in winterFarm, can be left out here,
// because only the place in the call order counts and not the kind itself.
void farmyard(Placer& p, Rng& rng, double r) {
    p.spawn(Kind::Barn, 1, Region::Ground, 230, 260, kReds, {Rgb::hex(0x6b4b3a)}, kBright);
    p.spawn(Kind::Chicken, more(rng, 3, r), Region::Ground, 45, 58,
            {Rgb::hex(0xffffff), Rgb::hex(0xd9a066), Rgb::hex(0x8a5a3c)});
    p.spawn(Kind::HayBale, more(rng, 2, r), Region::Ground, 60, 75, kHay, {Rgb::hex(0xc0504d)});
    p.spawn(Kind::Sheep, more(rng, 2, r), Region::Ground, 55, 70, kWhiteish);
    p.spawn(Kind::Fence, 1, Region::Ground, 60, 70, {Rgb::hex(0xf4f0ea), Rgb::hex(0xa77b5a)});
    p.spawn(Kind::Tree, 2, Region::Ground, 180, 220, kGreens, kTrunks, {Rgb::hex(0xe85d5d)});
    p.spawn(Kind::Sun, 1, Region::Sky, 100, 120, kYellow, kOrange);
    p.spawn(Kind::Cloud, more(rng, 2, r), Region::Sky, 90, 130, kWhiteish);
    p.spawn(Kind::Flower, more(rng, 3, r), Region::Ground, 45, 55, kBright, kYellow, kGreens);
    p.spawn(Kind::Bucket, 1, Region::Ground, 50, 60, kGreys, kBright);
    p.spawn(Kind::WateringCan, 1, Region::Ground, 60, 75, {Rgb::hex(0x5bb8f0), Rgb::hex(0x4caf6a)});
    p.spawn(Kind::Chicken, 1, Region::Ground, 45, 55, {Rgb::hex(0xd9a066)}, kBright, kBright, 0,
            true);
    p.spawn(Kind::Sheep, 1, Region::Ground, 55, 65, kWhiteish, kBright, kBright, 0, true);
    p.spawn(Kind::HayBale, 1, Region::Ground, 55, 65, kHay, {Rgb::hex(0xc0504d)}, kBright, 0, true);
}

// Slide, Tree and Bench are kept by their place in the list. A new ground kind added above the
// bench would push it out of the kept three and make it optional, so additions belong below it.
// New sky kinds do not have that effect.
void playground(Placer& p, Rng& rng, double r) {
    p.spawn(Kind::Slide, 1, Region::Ground, 180, 210, kBright, {Rgb::hex(0x3f6fd8)});
    p.spawn(Kind::Tree, more(rng, 2, r), Region::Ground, 190, 230, kGreens, kTrunks,
            {Rgb::hex(0xe85d5d)});
    p.spawn(Kind::Bench, 1, Region::Ground, 100, 115, kTrunks);
    p.spawn(Kind::Ball, more(rng, 3, r), Region::Ground, 55, 70, kBright, kBright);
    p.spawn(Kind::Kite, 1, Region::Sky, 90, 110, kBright);
    p.spawn(Kind::Balloon, more(rng, 3, r), Region::Sky, 75, 90, kBright);
    p.spawn(Kind::Bucket, 1, Region::Ground, 50, 60, kBright, kBright);
    p.spawn(Kind::Sandcastle, 1, Region::Ground, 75, 90, kSand, kBright);
    p.spawn(Kind::Bush, more(rng, 3, r), Region::Ground, 70, 90, kGreens, kGreens, kBright);
    p.spawn(Kind::Flower, more(rng, 4, r), Region::Ground, 50, 65, kBright, kYellow, kGreens);
    p.spawn(Kind::Lamp, 1, Region::Ground, 160, 180, kDark);
    p.spawn(Kind::Bird, 2, Region::Sky, 38, 46, kBright, kBright, kOrange);
    p.spawn(Kind::Cloud, more(rng, 1, r), Region::Sky, 90, 120, kWhiteish);
    p.spawn(Kind::Ball, 1, Region::Ground, 50, 60, kBright, kBright, kBright, 0, true);
    p.spawn(Kind::Balloon, 1, Region::Sky, 70, 80, kBright, kBright, kBright, 0, true);
    p.spawn(Kind::Bucket, 1, Region::Ground, 50, 60, kBright, kBright, kBright, 0, true);
}

// The sky ends at 330 - 150 = 180 here, so a cloud of size 130 has its foot between 170 and 180
// and the sky things share a thin strip. The lighthouse is on the ground in layer 2 and comes over
// boats behind it. Lighthouse, Boat and Buoy are the kept kinds.
void harbour(Placer& p, Rng& rng, double r) {
    p.spawn(Kind::Lighthouse, 1, Region::Ground, 230, 260, {Rgb::hex(0xe85d5d)});
    p.spawn(Kind::Boat, more(rng, 3, r), Region::Pool, 90, 130,
            {Rgb::hex(0xe85d5d), Rgb::hex(0x3f6fd8), Rgb::hex(0xf8f1e4), Rgb::hex(0x4caf6a)},
            kWhiteish, kBright);
    p.spawn(Kind::Buoy, 2, Region::Pool, 50, 60, {Rgb::hex(0xe85d5d), Rgb::hex(0xf59e42)});
    p.spawn(Kind::Crate, more(rng, 2, r), Region::Ground, 70, 85, {Rgb::hex(0xc49a6c)},
            {Rgb::hex(0x5bb8f0), Rgb::hex(0xc0c6d0)});
    p.spawn(Kind::Bird, more(rng, 3, r), Region::Sky, 40, 50, kWhiteish, {Rgb::hex(0x9aa3ad)},
            kOrange);
    p.spawn(Kind::Bucket, 1, Region::Ground, 50, 60, kBright, kBright);
    p.spawn(Kind::Cloud, more(rng, 2, r), Region::Sky, 90, 130, kWhiteish);
    p.spawn(Kind::Sun, 1, Region::Sky, 90, 110, kYellow, kOrange);
    p.spawn(Kind::Cat, 1, Region::Ground, 50, 60, kCats, kBright);
    p.spawn(Kind::Basket, 1, Region::Ground, 60, 70, {Rgb::hex(0xc9964f)}, {Rgb::hex(0x9fb6c8)});
    p.spawn(Kind::Boat, 1, Region::Pool, 90, 110, {Rgb::hex(0xe85d5d)}, kWhiteish, kBright, 0,
            true);
    p.spawn(Kind::Buoy, 1, Region::Pool, 50, 55, {Rgb::hex(0xf59e42)}, kBright, kBright, 0, true);
    p.spawn(Kind::Bird, 1, Region::Sky, 42, 48, kWhiteish, {Rgb::hex(0x9aa3ad)}, kOrange, 0, true);
}

// The window is a Porthole set by hand at x 780 to 900, right of the shelf, which ends at 700.
// Teddy, Books and Lamp are the kept kinds. The shelf is only 270 wide and is filled with books,
// lamp and clock in that order, so the clock or the spare books may find no room.
void bedroom(Placer& p, Rng& rng, double r) {
    SceneObject win;
    win.kind = Kind::Porthole;
    win.size = 170;
    win.x = rng.range(780, 900);
    win.y = 260;
    win.layer = 0;
    win.a = Rgb::hex(0xf4f0ea);
    win.b = Rgb::hex(0xf3e7b5);
    win.variant = 1;
    p.fixedObject(win);
    p.spawn(Kind::Teddy, more(rng, 2, r), Region::Ground, 110, 130, kFur, kToys);
    p.spawn(Kind::Books, more(rng, 2, r), Region::Shelf, 75, 90, kToys, kToys, kToys);
    p.spawn(Kind::Lamp, 1, Region::Shelf, 90, 100, {Rgb::hex(0xf7d547)}, kBright, kBright, 1);
    p.spawn(Kind::Rug, 1, Region::Ground, 130, 150, kToys, kWhiteish);
    p.spawn(Kind::Star, more(rng, 3, r), Region::Sky, 30, 40, {Rgb::hex(0xfff3b0)});
    p.spawn(Kind::Cat, 1, Region::Ground, 80, 95, kCats, kBright);
    p.spawn(Kind::Blocks, 1, Region::Ground, 80, 95, kToys, kToys, kToys);
    p.spawn(Kind::Robot, 1, Region::Ground, 110, 130, kMetal, kToys, kToys);
    p.spawn(Kind::Drum, 1, Region::Ground, 80, 95, kToys, {Rgb::hex(0xf7d547)}, kToys);
    p.spawn(Kind::Ball, 2, Region::Ground, 60, 70, kToys, kToys);
    p.spawn(Kind::Clock, 1, Region::Shelf, 70, 80, kToys, {Rgb::hex(0xe85d5d)});
    p.spawn(Kind::Backpack, 1, Region::Ground, 90, 105, kToys, kToys);
    p.spawn(Kind::Teddy, 1, Region::Ground, 100, 110, kFur, kToys, kBright, 0, true);
    p.spawn(Kind::Star, 2, Region::Sky, 30, 40, {Rgb::hex(0xfff3b0)}, kBright, kBright, 0, true);
    p.spawn(Kind::Books, 1, Region::Shelf, 60, 70, kToys, kToys, kToys, 0, true);
}

// The lower shelf is at 370 and the counter's foot line at 526, so anything less than 156 high on
// the counter stays clear of the things on that shelf. Cake, Cupcake and Jar are the kept kinds.
void bakery(Placer& p, Rng& rng, double r) {
    p.spawn(Kind::Cake, more(rng, 2, r), Region::Counter, 105, 125, kPastry, kIcing, kBright);
    p.spawn(Kind::Cupcake, more(rng, 4, r), Region::Counter, 70, 85, kToys, kIcing, kBright);
    p.spawn(Kind::Jar, more(rng, 3, r), Region::Shelf, 80, 95, kBright, kFruitColours);
    p.spawn(Kind::Mug, 3, Region::Shelf, 60, 70, kBright, kBright);
    p.spawn(Kind::Kettle, 1, Region::Shelf, 95, 110, kBright);
    p.spawn(Kind::Basket, 1, Region::Counter, 80, 95, {Rgb::hex(0xc9964f)}, kPastry);
    p.spawn(Kind::Bottle, 2, Region::Shelf, 85, 95, kBright, kWhiteish, kBright);
    p.spawn(Kind::PottedPlant, 1, Region::Shelf, 95, 110, {Rgb::hex(0xd9774b)}, kBright);
    p.spawn(Kind::Fruit, 3, Region::Counter, 50, 60, kFruitColours);
    p.spawn(Kind::Cupcake, 2, Region::Counter, 70, 80, kToys, kIcing, kBright, 0, true);
    p.spawn(Kind::Mug, 1, Region::Shelf, 60, 70, kBright, kBright, kBright, 0, true);
    p.spawn(Kind::Cake, 1, Region::Counter, 95, 110, kPastry, kIcing, kBright, 0, true);
}

// Pool things are layer 1 and so come before everything on the ground, whatever their y: a frog
// with its foot at 450 is still drawn over a lily pad at 550. LilyPad, Duck and Frog are the kept
// kinds.
void pond(Placer& p, Rng& rng, double r) {
    p.spawn(Kind::LilyPad, more(rng, 4, r), Region::Pool, 85, 105, kPads, {Rgb::hex(0xf28bb8)});
    p.spawn(Kind::Duck, more(rng, 3, r), Region::Pool, 60, 70,
            {Rgb::hex(0xf4f0ea), Rgb::hex(0xf7d547)});
    p.spawn(Kind::Frog, 3, Region::Ground, 60, 70, kFrogGreens);
    p.spawn(Kind::Reeds, more(rng, 4, r), Region::Ground, 110, 140, {Rgb::hex(0x4caf5a)},
            {Rgb::hex(0x8a5a3c)});
    p.spawn(Kind::Tree, 2, Region::Ground, 190, 230, kGreens, kTrunks, {Rgb::hex(0xe85d5d)});
    p.spawn(Kind::Butterfly, more(rng, 2, r), Region::Sky, 45, 55, kBright, kWhiteish);
    p.spawn(Kind::Flower, more(rng, 5, r), Region::Ground, 55, 70, kBright, kYellow, kGreens);
    p.spawn(Kind::Rock, 3, Region::Ground, 50, 65, kGreys);
    p.spawn(Kind::Bush, 2, Region::Ground, 80, 100, kGreens, kGreens, kBright);
    p.spawn(Kind::Bird, 2, Region::Sky, 40, 48, kBright, kBright, kOrange);
    p.spawn(Kind::Snail, 1, Region::Ground, 40, 50, {Rgb::hex(0xd9a066)}, {Rgb::hex(0xc9d98a)});
    p.spawn(Kind::Cloud, more(rng, 1, r), Region::Sky, 90, 120, kWhiteish);
    p.spawn(Kind::Frog, 1, Region::Ground, 55, 65, kFrogGreens, kBright, kBright, 0, true);
    p.spawn(Kind::LilyPad, 1, Region::Pool, 85, 95, kPads, {Rgb::hex(0xf28bb8)}, kBright, 0, true);
    p.spawn(Kind::Butterfly, 1, Region::Sky, 45, 55, kBright, kWhiteish, kBright, 0, true);
}

// Palms of 220 to 270 claim their space first, and birds and butterflies then have to fit around
// the crowns. Those two use the Sky region, so the third kept place, after Palm and Bush, goes to
// Frog.
void jungle(Placer& p, Rng& rng, double r) {
    p.spawn(Kind::Palm, more(rng, 3, r), Region::Ground, 220, 270, kGreens, kTrunks);
    p.spawn(Kind::Bush, more(rng, 3, r), Region::Ground, 80, 110, kGreens, kGreens,
            {Rgb::hex(0xe85d5d), Rgb::hex(0xf59e42)});
    p.spawn(Kind::Bird, more(rng, 3, r), Region::Sky, 45, 60,
            {Rgb::hex(0xe85d5d), Rgb::hex(0x3f6fd8), Rgb::hex(0xf7d547)}, kBright, kOrange);
    p.spawn(Kind::Frog, 2, Region::Ground, 45, 55, {Rgb::hex(0x4cdc8a), Rgb::hex(0xf59e42)});
    p.spawn(Kind::Butterfly, more(rng, 2, r), Region::Sky, 45, 60, kBright, kWhiteish);
    p.spawn(Kind::Flower, more(rng, 3, r), Region::Ground, 50, 65, kBright, kYellow, kGreens);
    p.spawn(Kind::Mushroom, 2, Region::Ground, 40, 50, {Rgb::hex(0xe85d5d), Rgb::hex(0x8e5bd1)});
    p.spawn(Kind::Snail, 1, Region::Ground, 40, 50, {Rgb::hex(0xf28bb8)}, {Rgb::hex(0xc9d98a)});
    p.spawn(Kind::Rock, 2, Region::Ground, 45, 65, kGreys);
    p.spawn(Kind::Fruit, 2, Region::Ground, 40, 50, {Rgb::hex(0xf7d547), Rgb::hex(0xf59e42)});
    p.spawn(Kind::Frog, 1, Region::Ground, 45, 50, {Rgb::hex(0x4cdc8a)}, kBright, kBright, 0, true);
    p.spawn(Kind::Bird, 1, Region::Sky, 45, 55, {Rgb::hex(0xe85d5d)}, kBright, kOrange, 0, true);
    p.spawn(Kind::Butterfly, 1, Region::Sky, 45, 55, kBright, kWhiteish, kBright, 0, true);
}

}  // namespace

// Shelves, the fixed water and the hand-set clocks and windows are given in absolute pixels,
// reaching x 1024, and are not scaled by width. The picture should therefore be about that wide,
// and its height well below the horizon line, which goes down to 650, or the ground has no room.
// occurrence only affects the mood.
Scene ThemeBuilder::build(Theme theme, Rng& rng, double richness, int occurrence, int width,
                          int height) {
    Scene s;
    s.theme = theme;
    // Drawn before anything else, so the seed depends only on the state in which rng arrives, not
    // on the setting or the richness.
    s.backdropSeed = rng.next();
    // Occurrences 0, 1, 2 give moods 0, 1, 0. Settings not listed here keep the Scene's starting
    // value.
    switch (theme) {
        case Theme::Countryside:
        case Theme::Beach:
        case Theme::Garden:
        case Theme::AutumnForest:
        case Theme::WinterFarm:
        case Theme::MarketStall:
        case Theme::MountainLake:
        case Theme::Desert:
        case Theme::Farmyard:
        case Theme::Playground:
        case Theme::Harbour:
        case Theme::Pond:
            // Every other visit to an outdoor setting is in the evening light.
            s.mood = occurrence % 2;
            break;
        default:
            break;
    }
    // Settings with shelves or water at fixed heights have a fixed horizon too. Where the horizon
    // is random, water is given relative to it, so that both move together; a new setting should
    // keep to this.
    switch (theme) {
        case Theme::Countryside:
            s.horizon = rng.range(390, 430);
            break;
        case Theme::Beach:
            s.horizon = rng.range(410, 440);
            break;
        case Theme::Town:
            s.horizon = rng.range(430, 450);
            break;
        case Theme::UnderSea:
            s.horizon = rng.range(580, 610);
            break;
        case Theme::Kitchen:
            s.horizon = 570;
            break;
        case Theme::Space:
            s.horizon = rng.range(620, 650);
            break;
        case Theme::Garden:
            s.horizon = rng.range(420, 450);
            break;
        case Theme::Winter:
            s.horizon = rng.range(400, 430);
            break;
        case Theme::NightCity:
            s.horizon = rng.range(430, 450);
            break;
        case Theme::AutumnForest:
            s.horizon = rng.range(420, 450);
            break;
        case Theme::Classroom:
            s.horizon = 540;
            s.shelves = {{640, 1010, 400}};
            // The classroom spawns nothing on the Pool, so these numbers move no object. The
            // random x is still a draw, and taking it out would shift all later ones.
            s.water = {rng.range(60, 200), 0, 0, 0};
            s.water.x1 = s.water.x0 + 520;
            break;
        case Theme::SpaceStation:
            s.horizon = 560;
            s.shelves = {{30, 330, 420}, {700, 1010, 420}};
            break;
        case Theme::WinterFarm:
            s.horizon = rng.range(400, 430);
            break;
        case Theme::ToyShelf:
            s.horizon = 600;
            s.shelves = {{24, 1018, 230}, {24, 1018, 430}};
            break;
        case Theme::MarketStall:
            s.horizon = 520;
            s.shelves = {{40, 1000, 330}};
            break;
        case Theme::Bathroom:
            s.horizon = 560;
            s.shelves = {{600, 1010, 300}};
            s.water = {60, 470, 520, 500};
            break;
        case Theme::MountainLake:
            s.horizon = rng.range(470, 500);
            // A horizon of 480 puts the lake from 370 to 470, and the sky limit further down at
            // 370 - 150 = 220.
            s.water = {30, s.horizon - 110, 1010, s.horizon - 10};
            break;
        case Theme::Desert:
            s.horizon = rng.range(400, 440);
            break;
        case Theme::Farmyard:
            s.horizon = rng.range(390, 420);
            break;
        case Theme::Playground:
            s.horizon = rng.range(400, 430);
            break;
        case Theme::Harbour:
            s.horizon = 480;
            s.water = {20, 330, 1020, 470};
            break;
        case Theme::Bedroom:
            s.horizon = 560;
            s.shelves = {{430, 700, 300}};
            s.water = {0, 470, 360, 0};
            break;
        case Theme::Bakery:
            s.horizon = 520;
            s.shelves = {{30, 1010, 180}, {30, 1010, 370}};
            break;
        case Theme::Pond:
            s.horizon = rng.range(330, 360);
            s.water = {250, s.horizon + 150, 790, s.horizon + 250};
            break;
        case Theme::Jungle:
            s.horizon = rng.range(440, 470);
            break;
    }
    s.skyBottom = s.horizon - 70;
    // The buildings are not in taken_, so the overlap test would not keep sky things off them;
    // this higher limit has to do it. They are 190 to 240 in size, and the sky ends 250 above the
    // horizon.
    if (theme == Theme::Town || theme == Theme::NightCity) s.skyBottom = s.horizon - 250;
    // Boats rise above the water's far edge from their foot line, so the sky ends 150 higher than
    // that edge. This line reads the water set in the switch above and must stay below it.
    if (theme == Theme::MountainLake || theme == Theme::Harbour) s.skyBottom = s.water.y0 - 150;
    if (theme == Theme::Bedroom || theme == Theme::Bathroom) s.skyBottom = 230;
    // The shelves' inner ends are set once the window has its place.
    if (theme == Theme::Kitchen) s.shelves = {{18, 0, 275}, {0, 1024, 275}};
    Placer p(s, rng, width, height);
    // A setting without a case here would come back with its geometry but no objects.
    switch (theme) {
        case Theme::Countryside:
            countryside(p, rng, richness);
            break;
        case Theme::Beach:
            beach(p, rng, richness);
            break;
        case Theme::Town:
            town(p, rng, richness);
            break;
        case Theme::UnderSea:
            underSea(p, rng, richness);
            break;
        case Theme::Kitchen:
            kitchen(p, rng, richness);
            break;
        case Theme::Space:
            space(p, rng, richness);
            break;
        case Theme::Garden:
            garden(p, rng, richness);
            break;
        case Theme::Winter:
            winter(p, rng, richness);
            break;
        case Theme::NightCity:
            nightCity(p, rng, richness);
            break;
        case Theme::AutumnForest:
            autumnForest(p, rng, richness);
            break;
        case Theme::Classroom:
            classroom(p, rng, richness);
            break;
        case Theme::SpaceStation:
            spaceStation(p, rng, richness);
            break;
        case Theme::WinterFarm:
            winterFarm(p, rng, richness);
            break;
        case Theme::ToyShelf:
            toyShelf(p, rng, richness);
            break;
        case Theme::MarketStall:
            marketStall(p, rng, richness);
            break;
        case Theme::Bathroom:
            bathroom(p, rng, richness);
            break;
        case Theme::MountainLake:
            mountainLake(p, rng, richness);
            break;
        case Theme::Desert:
            desert(p, rng, richness);
            break;
        case Theme::Farmyard:
            farmyard(p, rng, richness);
            break;
        case Theme::Playground:
            playground(p, rng, richness);
            break;
        case Theme::Harbour:
            harbour(p, rng, richness);
            break;
        case Theme::Bedroom:
            bedroom(p, rng, richness);
            break;
        case Theme::Bakery:
            bakery(p, rng, richness);
            break;
        case Theme::Pond:
            pond(p, rng, richness);
            break;
        case Theme::Jungle:
            jungle(p, rng, richness);
            break;
    }
    // The list order is the drawing order. Layers go first; within layers 1 and 2 a smaller y,
    // which is further away, comes earlier, so a tree with its foot at 620 covers one at 500.
    // Layer 0 has no order of its own, and the sort must be stable to keep its objects as they
    // were spawned, with the sun behind the clouds that follow it.
    std::stable_sort(s.objects.begin(), s.objects.end(),
                     [](const SceneObject& a, const SceneObject& b) {
                         if (a.layer != b.layer) return a.layer < b.layer;
                         return a.layer >= 1 && a.y < b.y;
                     });
    return s;
}

}  // namespace ts::levelgen
