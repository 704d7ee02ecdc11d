/*
 * Judges whether the things in a scene stand where they may, and settles the order in which they
 * are drawn. Sorting goes by layer and then by the height of the base in the picture. The check
 * tests each shown thing on its own against the horizon, water and shelves, then compares the
 * shown things in pairs for overlap. It takes the list order as the drawing order and does not
 * sort, so the scene has to be sorted beforehand. The scene builder uses the same tests while it
 * places things.
 */
#include "tools/levelgen/Placement.h"

#include <algorithm>
#include <cmath>

#include "tools/levelgen/Catalogue.h"

namespace ts::levelgen {

namespace {

// Sky first, then the wall, the shelves, the ground and water by depth, things hanging last.
int rank(const SceneObject& o) {
    switch (o.place) {
        case Place::Sky:
            return 0;
        case Place::Wall:
            return 1;
        case Place::Surface:
            return 2;
        case Place::Ground:
        case Place::Water:
            return 3;
        case Place::Hanging:
            return 4;
    }
    return 3;
}

std::string nameOf(const SceneObject& o) {
    return o.def >= 0 ? Catalogue::kind(o.def).name : traitsOf(o.kind).name;
}

}  // namespace

// Within a layer the smaller y, higher up and so farther away, goes first. Equal keys give false
// both ways, as the sort requires.
bool Placement::drawnBefore(const SceneObject& a, const SceneObject& b) {
    if (rank(a) != rank(b)) return rank(a) < rank(b);
    return a.y < b.y;
}

void Placement::sortForDrawing(Scene& scene) {
    std::stable_sort(scene.objects.begin(), scene.objects.end(), drawnBefore);
}

// Works on body boxes, not outlines: if 30 of a 100 wide body's columns are covered at full
// height, the share is 0.3. An empty body counts as not hidden, which also avoids dividing by
// zero.
double Placement::hidden(const SceneObject& behind, const SceneObject& front) {
    const Box a = bodyOf(behind), b = bodyOf(front);
    const double area = a.area();
    return area > 0 ? a.meet(b).area() / area : 0;
}

bool Placement::rests(const Scene& scene, const SceneObject& o, int width, int height, bool& sunk,
                      std::string& why) {
    const Box b = bodyOf(o);
    sunk = false;
    if (b.x0 < 0 || b.x1 > width || b.y0 < 0 || b.y1 > height + 0.5) {
        why = "reaches outside the picture";
        return false;
    }
    const Water& w = scene.water;
    // Only the base point is tested, so a thing on the bank may overlap the water with its body.
    const bool inWater = w.any() && o.x > w.x0 && o.x < w.x1 && o.y > w.y0 && o.y < w.y1;
    switch (o.place) {
        case Place::Ground:
            if (o.y < scene.horizon) {
                why = "stands above the ground";
                return false;
            }
            if (inWater) {
                sunk = true;
                why = "stands in the water";
                return false;
            }
            return true;
        case Place::Water:
            if (!inWater) {
                why = "floats out of the water";
                return false;
            }
            return true;
        case Place::Surface: {
            if (o.support < 0 || o.support >= static_cast<int>(scene.shelves.size())) {
                why = "stands on nothing";
                return false;
            }
            const Shelf& s = scene.shelves[static_cast<std::size_t>(o.support)];
            // y grows downward. With a board at 200, a base at 200.6 has sunk, 199.5 to 200.5
            // rests, and 199.4 falls to the next test.
            if (o.y > s.top + 0.5) {
                sunk = true;
                why = "sinks into its shelf";
                return false;
            }
            // At least the middle of its base on the board.
            if (o.y < s.top - 0.5 || o.x < s.x0 || o.x > s.x1) {
                why = "stands beside its shelf";
                return false;
            }
            return true;
        }
        case Place::Wall:
            if (b.y0 < scene.wallTop || b.y1 > scene.horizon) {
                why = "hangs off the wall";
                return false;
            }
            // A picture or a clock hangs clear of the shelves, brackets included.
            for (const Shelf& s : scene.shelves) {
                // A surface without thickness, like the counter top at the horizon, has no board
                // to hang across.
                if (s.depth <= 0) continue;
                const Box board{s.x0, s.top - 4, s.x1, s.top + s.depth + 22};
                if (b.meet(board).area() > 0) {
                    why = "hangs across a shelf";
                    return false;
                }
            }
            return true;
        case Place::Sky:
            if (b.y1 > scene.horizon + 0.5) {
                sunk = true;
                why = "flies into the ground";
                return false;
            }
            return true;
        case Place::Hanging:
            return b.y1 < scene.horizon;
    }
    return true;
}

PlacementReport Placement::check(const Scene& scene, int width, int height) {
    PlacementReport r;
    std::vector<const SceneObject*> shown;
    for (const SceneObject& o : scene.objects)
        if (o.shown) shown.push_back(&o);
    r.objects = static_cast<int>(shown.size());
    for (const SceneObject* o : shown) {
        bool sunk = false;
        std::string why;
        if (!rests(scene, *o, width, height, sunk, why)) {
            // Any failure not marked as sunk counts as floating, even reaching outside the
            // picture.
            ++(sunk ? r.sunk : r.floating);
            r.messages.push_back(nameOf(*o) + " " + why);
        }
    }
    // Pairs are judged singly: two things in front that each hide a quarter are not added up.
    for (std::size_t i = 0; i < shown.size(); ++i)
        for (std::size_t j = i + 1; j < shown.size(); ++j) {
            const SceneObject* a = shown[i];
            const SceneObject* b = shown[j];
            // The order of the list is the order of drawing: b is in front.
            if (hidden(*a, *b) > kMaxHidden) {
                ++r.overlapping;
                r.messages.push_back(nameOf(*a) + " is hidden behind " + nameOf(*b));
            }
        }
    return r;
}

}  // namespace ts::levelgen
