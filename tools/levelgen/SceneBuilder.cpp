/*
 * Composes a random scene for a setting. The horizon, water and shelves are fixed first, because
 * every later placement reads them; then a random share of the setting's kinds is sorted into big,
 * medium, clutter and air. The composer proposes spots and looks for these and keeps the things
 * that pass the placement tests against what is already there. Hidden spares follow by the same
 * route, and the drawing sort comes last. All randomness comes from one generator passed by
 * reference, so adding, dropping or reordering a draw changes everything drawn after it.
 */
#include "tools/levelgen/SceneBuilder.h"

#include <algorithm>
#include <cmath>

#include "tools/levelgen/Catalogue.h"
#include "tools/levelgen/Placement.h"

namespace ts::levelgen {

namespace {

// The builder leaves room below the checker's limit.
constexpr double kBuilderHidden = 0.22;
// The number of tries, not a promise: a crowded scene may end up with fewer spares.
constexpr int kSpares = 10;

// Places things in a scene whose layout is already filled in. A single thing goes through
// placeFor, spot, make, finish and put; a group shares one spot, and its members then go through
// make, finish and put one by one. Scene, setting and generator are held by reference and must
// outlive the composer.
class Composer {
  public:
    Composer(Scene& scene, const SettingSpec& def, Rng& rng, int w, int h, double grow)
        : s_(scene), spec_(def), rng_(rng), w_(w), h_(h), grow_(grow) {}

    // Depth of a base row below the horizon: 0 far, 1 at the bottom of the picture.
    double depth(double y) const {
        // With a horizon at 240 in a picture 600 high, y = 420 gives 0.5. Rows above the horizon
        // clamp to 0, and the lower bound of 1 keeps the divisor from reaching zero.
        return std::clamp((y - s_.horizon) / std::max(1.0, h_ - s_.horizon), 0.0, 1.0);
    }

    // Draws the looks of a thing and leaves its position, group and haze to the caller. The tables
    // must give at least one variant and one pattern, and a maxCount not below minCount, because
    // between() takes a remainder by the size of the range.
    SceneObject make(int def, double size) {
        const KindSpec& k = Catalogue::kind(def);
        SceneObject o;
        o.def = def;
        o.kind = k.legacy;
        o.shape = k.shape;
        o.place = k.place;
        o.size = size;
        o.clutter = k.clutter;
        o.a = k.main.empty() ? Rgb::hex(0x9a9a96) : rng_.pick(k.main);
        // A kind without second colours gets a darker tone of the main colour just picked, so the
        // two always match.
        Rgb second = k.second.empty() ? o.a.shade(0.8) : rng_.pick(k.second);
        o.b = second;
        o.c = k.accent;
        if (k.shape == Shape::Legacy) {
            const KindTraits& t = traitsOf(k.legacy);
            int v = rng_.between(0, t.variants - 1);
            o.variant = v;
            if (t.mirrorable) o.flip = rng_.chance(0.5);
            if (takesPattern(k.legacy)) o.pattern = rng_.between(0, kPatternCount - 1);
            bool snowy =
                spec_.ground == Texture::Snow &&
                (k.legacy == Kind::Pine || k.legacy == Kind::House || k.legacy == Kind::Barn);
            if (snowy) o.style = 1;
            if (k.legacy == Kind::Window && s_.mood == 2) o.style = 1;
        } else {
            const ShapeInfo& info = shapeInfo(k.shape);
            if (info.mirrorable) o.flip = rng_.chance(0.5);
            // Bounded by kMaxParts as well, since the object has room for only that many part
            // states.
            for (std::size_t i = 0; i < info.parts.size() && i < kMaxParts; ++i) {
                const PartInfo& p = info.parts[i];
                PartState& st = o.parts[i];
                int colour = rng_.between(0, 7);
                st.colour = colour;
                int count = rng_.between(p.minCount, p.maxCount);
                st.count = count;
                int pattern = rng_.between(0, p.patterns - 1);
                st.pattern = pattern;
                // A removable part is missing in about one thing in five. A fixed part is always
                // shown and uses up no draw.
                bool shown = !p.removable || rng_.chance(0.8);
                st.shown = shown;
                if (p.mirrorable) st.flip = rng_.chance(0.5);
            }
        }
        return o;
    }

    // Places `o` when it rests where its kind may be and hides no placed thing, nor is hidden,
    // by more than the builder allows.
    bool put(SceneObject o) {
        bool sunk = false;
        std::string why;
        if (!Placement::rests(s_, o, w_, h_, sunk, why)) return false;
        const Box b = bodyOf(o);
        // A margin of 4 at the sides and the top, stricter than rests(); the bottom edge is left
        // to rests().
        if (b.x0 < 4 || b.x1 > w_ - 4 || b.y0 < 4) return false;
        for (const SceneObject& e : s_.objects) {
            // Equal keys keep their order when sorted: what is placed first is drawn first.
            const bool eFirst = !Placement::drawnBefore(o, e);
            // The candidate can land in front of or behind a placed thing, so the share is
            // measured on whichever of the two is drawn first.
            const double hid = eFirst ? Placement::hidden(e, o) : Placement::hidden(o, e);
            if (hid > kBuilderHidden) return false;
        }
        // Appending keeps the order of placement, which the tie rule above relies on.
        s_.objects.push_back(o);
        return true;
    }

    // A spot for a kind: where its place allows, sized by the depth of the spot.
    // In a room, things of shelves and tables also stand about on the floor.
    Place placeFor(int def) {
        // placeOne asks again on each attempt, so a thing refused on a shelf may next try the
        // floor. A group asks once and stays together.
        const KindSpec& k = Catalogue::kind(def);
        if (spec_.space == Space::Room && k.place == Place::Surface && rng_.chance(0.6))
            return Place::Ground;
        return k.place;
    }

    // Proposes a base point and a size without looking at other things; put() does that. It
    // returns false when the scene has no such place or the shelf leaves too little height.
    bool spot(int def, Place place, double scale, double& x, double& y, double& size,
              int& support) {
        const KindSpec& k = Catalogue::kind(def);
        double jitter = rng_.range(0.85, 1.15) * grow_;
        support = -1;
        switch (place) {
            case Place::Ground: {
                // The exponent below 1 favours the foreground: a draw of 0.5 becomes about 0.57.
                double t = std::pow(rng_.uniform(), 0.8);
                y = s_.horizon + 6 + t * (h_ - s_.horizon - 8);
                // A room is shallow: the far floor is not much smaller than the near.
                const double far = spec_.space == Space::Room ? 0.65 : 0.4;
                // Halfway down, a thing outdoors has 0.7 of its full size and one in a room 0.825,
                // before jitter and scale.
                size = k.size * (far + (1 - far) * depth(y)) * jitter * scale;
                x = rng_.range(0, w_);
                return true;
            }
            case Place::Water: {
                const Water& wt = s_.water;
                if (!wt.any()) return false;
                // The insets keep the base point strictly inside the water, as rests() demands.
                y = rng_.range(wt.y0 + 6, wt.y1 - 4);
                x = rng_.range(wt.x0 + 20, wt.x1 - 20);
                size = k.size * (0.45 + 0.55 * depth(y)) * jitter * scale;
                return true;
            }
            case Place::Sky: {
                y = rng_.range(s_.wallTop + 40, s_.horizon - 20);
                x = rng_.range(0, w_);
                // Flying things leave out the jitter and with it grow_, so difficulty does not
                // change their size.
                size = k.size * rng_.range(0.7, 1.1) * scale;
                return true;
            }
            case Place::Wall: {
                y = rng_.range(s_.wallTop + 30, s_.horizon - 20);
                x = rng_.range(0, w_);
                size = k.size * jitter * scale;
                return true;
            }
            case Place::Hanging: {
                y = rng_.range(70, std::min(200.0, s_.horizon * 0.4));
                x = rng_.range(0, w_);
                size = k.size * jitter * scale;
                return true;
            }
            case Place::Surface: {
                if (s_.shelves.empty()) return false;
                int i = rng_.between(0, static_cast<int>(s_.shelves.size()) - 1);
                const Shelf& sh = s_.shelves[static_cast<std::size_t>(i)];
                // The index into the shelves, which rests() uses to find the board again.
                support = i;
                y = sh.top;
                x = rng_.range(sh.x0 + 10, sh.x1 - 10);
                size = k.size * jitter * scale * (sh.depth > 0 ? 0.9 : 1.05);
                // Caps the size so that the thing fits under the next board: 90 of headroom and a
                // height of 1.2 units allow at most 75. A result of 10 or less, including a
                // negative one, is refused.
                size = std::min(size, headroom(sh) / shapeHeight(def));
                return size > 10;
            }
        }
        return false;
    }

    // Height in units of the object's size, to be multiplied by the size for picture units.
    double shapeHeight(int def) const {
        const KindSpec& k = Catalogue::kind(def);
        return k.shape == Shape::Legacy ? traitsOf(k.legacy).height : shapeInfo(k.shape).height;
    }

    // The room above a shelf, under the next board up.
    double headroom(const Shelf& sh) const {
        // Starts from the top of the wall and shrinks for each higher board that overlaps
        // sideways. For a shelf at 312 under a board at 162 with depth 10, the room is 312 - 172 -
        // 8 = 132. A neighbour at the same height does not count.
        double room = sh.top - s_.wallTop - 8;
        for (const Shelf& o : s_.shelves)
            if (o.top < sh.top - 1 && o.x1 > sh.x0 && o.x0 < sh.x1)
                room = std::min(room, sh.top - (o.top + o.depth) - 8);
        return room;
    }

    // How many of one kind a scene holds: small things come in numbers, one room has one or
    // two clocks, a street a few cars.
    bool full(int def) const {
        // Clutter has no limit. Otherwise wall things and kinds of size 150 or more stop at two,
        // the rest at four, and spares already placed count too.
        const KindSpec& k = Catalogue::kind(def);
        if (k.clutter) return false;
        int n = 0;
        for (const SceneObject& o : s_.objects) n += o.def == def;
        return n >= (k.place == Place::Wall || k.size >= 150 ? 2 : 4);
    }

    // Each attempt draws a new place, spot and look, so failed attempts use up random numbers as
    // well.
    bool placeOne(int def, double scale, int group = -1) {
        if (full(def)) return false;
        for (int attempt = 0; attempt < 30; ++attempt) {
            double x = 0, y = 0, size = 0;
            int support = -1;
            const Place place = placeFor(def);
            // A refusal by spot() ends the whole call; only a refusal by put() leads to another
            // attempt.
            if (!spot(def, place, scale, x, y, size, support)) return false;
            SceneObject o = make(def, size);
            o.place = place;
            o.x = x, o.y = y, o.support = support, o.group = group;
            // Has to come before put(), which stores a copy of the object.
            finish(o);
            if (put(o)) return true;
        }
        return false;
    }

    // A group: a row along a shelf, a cluster on the ground or the water, a flock in the air.
    void placeGroup(int def, int count, int group) {
        // Finds one anchor and arranges the members around it. It does not ask full(), which never
        // limits the clutter kinds that build() passes in.
        double x = 0, y = 0, size = 0;
        int support = -1;
        bool found = false;
        const Place place = placeFor(def);
        for (int attempt = 0; attempt < 20 && !found; ++attempt)
            found = spot(def, place, 1.0, x, y, size, support);
        if (!found) return;
        const KindSpec& k = Catalogue::kind(def);
        double step = size * footprintWidth(def);
        for (int i = 0; i < count; ++i) {
            SceneObject o = make(def, size * rng_.range(0.9, 1.1));
            o.place = place;
            if (place == Place::Surface) {
                // The row runs to the right from the anchor; members past the end of the board are
                // refused by rests().
                o.x = x + i * (step + rng_.range(1, 5));
                o.y = y;
            } else if (place == Place::Sky) {
                o.x = x + i * step * 1.3;
                // An arch with its middle highest: four members of size 40 are offset by 0, -20,
                // -40 and -20 from the anchor's y.
                o.y = y + std::abs(i - count / 2.0) * size * 0.5 - size;
            } else {
                o.x = x + rng_.range(-2.5, 2.5) * step;
                o.y = y + rng_.range(-1.5, 1.5) * size * 0.4;
                // Each ground member is sized for its own row, not the anchor's. The draw is made
                // for the other places here too, which keep the size from the anchor.
                double sz = k.size * (0.4 + 0.6 * depth(o.y)) * rng_.range(0.9, 1.1) * grow_;
                if (place == Place::Ground) o.size = sz;
            }
            o.support = support;
            o.group = group;
            finish(o);
            // A refused member is simply dropped, so a group can be smaller than asked for, or
            // empty.
            put(o);
        }
    }

    double footprintWidth(int def) const {
        const KindSpec& k = Catalogue::kind(def);
        return k.shape == Shape::Legacy ? traitsOf(k.legacy).width : shapeInfo(k.shape).width;
    }

    // Haze runs from 0.5 at the horizon to 0 at the bottom edge; depth 0.5 gives round(1.65) * 0.1
    // = 0.2. Things on shelves, on walls or hanging keep the value they came with.
    void finish(SceneObject& o) const {
        const bool outside = spec_.space == Space::Outdoor || spec_.space == Space::Underwater;
        if (o.place == Place::Ground || o.place == Place::Water)
            // In steps, so things at one depth share their hazed colours.
            o.haze = outside ? std::round(5 * std::pow(1 - depth(o.y), 1.6)) * 0.1 : 0;
        else if (o.place == Place::Sky)
            o.haze = outside ? 0.12 : 0;
    }

  private:
    Scene& s_;
    const SettingSpec& spec_;
    Rng& rng_;
    int w_, h_;
    // Size factor for the whole scene, from 1.45 at difficulty 0 down to 0.65 at 1.
    double grow_;
};

// Judges the place in the catalogue, before placeFor() may move a shelf thing to the floor.
bool allowed(Space space, Place p, bool water) {
    switch (space) {
        case Space::Outdoor:
            return p == Place::Ground || p == Place::Sky || (water && p == Place::Water);
        case Space::Underwater:
        case Space::Orbit:
            return p == Place::Ground || p == Place::Sky;
        case Space::Counter:
            return p == Place::Surface || p == Place::Wall || p == Place::Hanging;
        case Space::Room:
            return p != Place::Sky && p != Place::Water;
    }
    return false;
}

// Sets the horizon and, depending on the space, the water, the top of the wall and the shelves. It
// must run before anything is placed.
void layout(Scene& s, const SettingSpec& def, Rng& rng, int w, int h) {
    switch (def.space) {
        case Space::Outdoor: {
            s.horizon = std::round(h * rng.range(0.36, 0.44));
            if (def.water && def.far == Far::Sea) {
                // A sea starts at the horizon and spans the full width; in a picture 600 high it
                // is 78 deep.
                s.water = {0, s.horizon, static_cast<double>(w), s.horizon + std::round(h * 0.13)};
            } else if (def.water) {
                // x0 is a share of the width left over, so a pond stays inside the picture: 320
                // wide in 800, it starts between 24 and 456.
                double ww = w * rng.range(0.34, 0.46), x0 = rng.range(0.05, 0.95) * (w - ww);
                double y0 = s.horizon + 30, y1 = y0 + h * rng.range(0.14, 0.19);
                s.water = {std::round(x0), std::round(y0), std::round(x0 + ww), std::round(y1)};
            }
            break;
        }
        case Space::Underwater:
            s.horizon = std::round(h * 0.64);
            break;
        case Space::Orbit:
            s.horizon = std::round(h * 0.68);
            break;
        case Space::Counter: {
            s.horizon = std::round(h * 0.77);
            s.wallTop = 18;
            // One draw serves both heights, so the upper and lower boards are split alike. At a
            // width of 800 the halves run from 30 to 368 and from 432 to 770.
            bool split = rng.chance(0.5);
            for (double top : {std::round(h * 0.27), std::round(h * 0.52)}) {
                if (split) {
                    s.shelves.push_back({30, std::round(w * 0.46), top});
                    s.shelves.push_back({std::round(w * 0.54), w - 30.0, top});
                } else {
                    s.shelves.push_back({30, w - 30.0, top});
                }
            }
            // The counter top is a shelf too, at the horizon and with depth 0, which exempts it
            // from the wall test in rests() and gives its things a slightly larger size.
            s.shelves.push_back({0, static_cast<double>(w), s.horizon, 0});
            break;
        }
        case Space::Room: {
            s.horizon = std::round(h * 0.5);
            s.wallTop = 18;
            // The board starts at half the width at most and is 0.42 wide, so it ends by about
            // 0.92 of the width.
            double x0 = std::round(rng.range(0.05, 0.5) * w);
            s.shelves.push_back({x0, x0 + std::round(w * 0.42), std::round(h * 0.27)});
            break;
        }
    }
}

}  // namespace

int SceneBuilder::objectTarget(double d) {
    if (d < 0.5) return static_cast<int>(std::lround(24 + 58 * std::pow(d / 0.5, 1.6)));
    return static_cast<int>(std::lround(82 + 20 * (d - 0.5) / 0.5));
}

Scene SceneBuilder::build(Theme theme, Rng& rng, double difficulty, int occurrence, int width,
                          int height) {
    // The theme's value is the index, so the settings must stand in the order of the enum.
    const SettingSpec& def = Catalogue::settings()[static_cast<std::size_t>(theme)];
    Scene s;
    s.theme = theme;
    s.backdropSeed = rng.next();
    std::vector<int> moods;
    for (int m = 0; m < 3; ++m)
        if (def.moods & (1 << m)) moods.push_back(m);
    // Repeat visits cycle through the allowed moods: a mask of 5 gives moods 0 and 2, and
    // occurrence 3 picks the second. The mask needs at least one of its three low bits, or the
    // remainder would divide by zero.
    s.mood = moods[static_cast<std::size_t>(occurrence) % moods.size()];
    s.light = rng.chance(0.5) ? 1 : -1;
    layout(s, def, rng, width, height);

    // This visit's share of the setting's kinds, so visits differ in what they hold.
    std::vector<int> big, medium, clutter, air;
    for (const std::string& name : def.kinds) {
        int k = Catalogue::find(name);
        if (k < 0) continue;
        const KindSpec& ks = Catalogue::kind(k);
        if (!allowed(def.space, ks.place, s.water.any())) continue;
        if (!rng.chance(0.78)) continue;
        // Place is tested before clutter, so small flying or hanging things go to air and never
        // form groups.
        if (ks.place == Place::Sky || ks.place == Place::Hanging)
            air.push_back(k);
        else if (ks.clutter)
            clutter.push_back(k);
        else if (ks.size >= 100)
            big.push_back(k);
        else
            medium.push_back(k);
    }
    // Calm early scenes hold fewer, larger things; crowded late ones more, smaller ones.
    Composer c(s, def, rng, width, height, 1.45 - 0.8 * difficulty);
    const int target = objectTarget(difficulty) + rng.between(0, 6);
    int group = 0;
    auto count = [&] { return static_cast<int>(s.objects.size()); };
    auto some = [&](const std::vector<int>& kinds, int n, double scale) {
        for (int i = 0; i < n && !kinds.empty(); ++i) c.placeOne(rng.pick(kinds), scale);
    };
    // Big things go first, while there is still space for them. A target of 82 means 9 tries for
    // big, 8 for air and 20 for medium; failed ones are not repeated here.
    some(big, std::max(2, target / 9), 1.0);
    some(air, std::clamp(target / 10, 2, 10), 1.0);
    some(medium, target / 4, 1.0);
    // The limit on tries ends the loop when the picture is too full to reach the target. The count
    // is checked only between tries, so a last group can overshoot it.
    for (int tries = 0; count() < target && tries < 150; ++tries) {
        const bool groups = !clutter.empty() && rng.chance(0.55);
        if (groups) {
            // At most 3 members at difficulty 0, 5 at 0.5 and 8 at 1.
            int n = rng.between(3, 3 + static_cast<int>(difficulty * 5));
            // The number advances even if no member found room, so group numbers may have gaps.
            c.placeGroup(rng.pick(clutter), n, group++);
        } else if (!clutter.empty() && rng.chance(0.6)) {
            some(clutter, 1, 1.0);
        } else if (!medium.empty()) {
            some(medium, 1, rng.range(0.8, 1.0));
        } else {
            some(clutter, 1, 1.0);
        }
    }
    // Spares: placed by the same rules, shown only when a difference adds one.
    const std::size_t shown = s.objects.size();
    // Spares are tested against the shown things and each other, so showing one keeps the
    // builder's overlap limit. Clutter is preferred more often as difficulty rises, from 0.5 to
    // 0.8.
    for (int i = 0; i < kSpares; ++i) {
        const std::vector<int>& from = !clutter.empty() && rng.chance(0.5 + 0.3 * difficulty)
                                           ? clutter
                                           : (!medium.empty() ? medium : air);
        if (from.empty()) break;
        c.placeOne(rng.pick(from), 1.0);
    }
    // Relies on the order of placement, so it has to run before the sort mixes spares with the
    // rest.
    for (std::size_t i = shown; i < s.objects.size(); ++i) {
        s.objects[i].shown = false;
        s.objects[i].spare = true;
    }
    Placement::sortForDrawing(s);
    return s;
}

}  // namespace ts::levelgen
