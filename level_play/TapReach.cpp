#include "level_play/TapReach.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Controller.h"
#include "platform/core/Object.h"
#include "platform/physics2d/Colliders.h"

namespace tapreach {

namespace {

// A board built from outside input may ask for a lot of tries; past this many for one shape
// the grid grows coarser (a whole picture is tried every 4 units, still finer than a finger)
// rather than the level start slower.
constexpr double kMostTries = 1 << 16;

struct Box {
    float minX, minY, maxX, maxY;
};

Box boundsOf(const Shape& s) {
    const ts::Vec2 e =
        s.circle ? ts::Vec2{s.radius, s.radius} : ts::Vec2{std::abs(s.half.x), std::abs(s.half.y)};
    return {s.centre.x - e.x, s.centre.y - e.y, s.centre.x + e.x, s.centre.y + e.y};
}

bool insidePicture(ts::Vec2 p, ts::Vec2 half) {
    return std::abs(p.x) <= half.x && std::abs(p.y) <= half.y;
}

// Whether a tap at `p` meets difference `d` and no later one, of the shapes of `d` and after;
// `cover` is set to the later one that takes the tap.
bool reaches(ts::Vec2 p, size_t d, std::span<const Shape> shapes, size_t& cover) {
    bool mine = false;
    for (const Shape& s : shapes) {
        if (s.difference < d || !s.hasArea() || !s.contains(p)) continue;
        if (s.difference > d) {
            cover = s.difference;
            return false;
        }
        mine = true;
    }
    return mine;
}

}  // namespace

bool Shape::hasArea() const {
    // Written so that a NaN has no area either.
    if (circle) return radius > 0;
    return std::abs(half.x) > 0 && std::abs(half.y) > 0;
}

bool Shape::contains(ts::Vec2 p) const {
    const float dx = p.x - centre.x;
    const float dy = p.y - centre.y;
    if (circle) return dx * dx + dy * dy <= radius * radius;
    return std::abs(dx) <= std::abs(half.x) && std::abs(dy) <= std::abs(half.y);
}

std::vector<Reach> reach(std::span<const Shape> shapes, size_t differences, ts::Vec2 pictureHalf) {
    std::vector<Reach> out(differences, Reach{Fault::NoArea, 0});
    for (size_t d = 0; d < differences; ++d) {
        Reach& r = out[d];
        // The shapes come in board order, so only those from this difference on can take a tap.
        const auto from = std::find_if(shapes.begin(), shapes.end(),
                                       [&](const Shape& s) { return s.difference >= d; });
        const std::span<const Shape> ownAndLater(from, shapes.end());
        for (const Shape& s : ownAndLater) {
            if (s.difference != d) break;
            if (!s.hasArea() || r.fault == Fault::None) continue;
            const Box b = boundsOf(s);
            const Box in{std::max(b.minX, -pictureHalf.x), std::max(b.minY, -pictureHalf.y),
                         std::min(b.maxX, pictureHalf.x), std::min(b.maxY, pictureHalf.y)};
            if (!(in.minX <= in.maxX && in.minY <= in.maxY)) {
                if (r.fault == Fault::NoArea) r.fault = Fault::OutsidePicture;
                continue;
            }
            size_t cover = 0;
            bool tried = false;
            auto tryAt = [&](ts::Vec2 p) {
                if (!insidePicture(p, pictureHalf) || !s.contains(p)) return false;
                tried = true;
                return reaches(p, d, ownAndLater, cover);
            };
            bool found = tryAt(s.centre);
            const double span =
                std::max<double>(in.maxX - in.minX, 1) * std::max<double>(in.maxY - in.minY, 1);
            const float step =
                static_cast<float>(std::max(1.0, std::ceil(std::sqrt(span / kMostTries))));
            for (float y = std::ceil(in.minY); !found && y <= in.maxY; y += step)
                for (float x = std::ceil(in.minX); !found && x <= in.maxX; x += step)
                    found = tryAt({x, y});
            if (found) {
                r = Reach{};
            } else if (tried) {
                r = Reach{Fault::Covered, cover};
            } else if (r.fault == Fault::NoArea) {
                // Its bounds meet the picture but the shape itself does not (a circle's corner).
                r.fault = Fault::OutsidePicture;
            }
        }
    }
    return out;
}

std::vector<Shape> shapesOf(const ts::Object& picture) {
    std::vector<Shape> shapes;
    for (size_t d = 0; d < picture.childCount(); ++d) {
        const ts::Object& marker = *picture.child(d);
        const ts::Vec2 at = marker.localPosition.xy();
        const ts::Vec3 scale = marker.localScale;
        for (const auto& c : marker.components()) {
            if (!c->enabled) continue;
            if (const auto* box = ts::componentAs<ts::BoxCollider2D>(c.get())) {
                shapes.push_back({d,
                                  false,
                                  {at.x + box->offset.x * scale.x, at.y + box->offset.y * scale.y},
                                  {box->size.x * scale.x * 0.5f, box->size.y * scale.y * 0.5f},
                                  0});
            } else if (const auto* circle = ts::componentAs<ts::CircleCollider2D>(c.get())) {
                shapes.push_back(
                    {d,
                     true,
                     {at.x + circle->offset.x * scale.x, at.y + circle->offset.y * scale.y},
                     {},
                     circle->radius * std::max(std::abs(scale.x), std::abs(scale.y))});
            }
        }
    }
    return shapes;
}

std::string describeFaults(const std::vector<Reach>& reaches) {
    std::string s;
    for (size_t d = 0; d < reaches.size(); ++d) {
        const Reach& r = reaches[d];
        if (r.fault == Fault::None) continue;
        s += s.empty() ? "" : "; ";
        s += "difference " + std::to_string(d);
        switch (r.fault) {
            case Fault::NoArea:
                s += " has no area to tap";
                break;
            case Fault::OutsidePicture:
                s += " lies outside the picture";
                break;
            case Fault::Covered:
                s += " lies wholly under difference " + std::to_string(r.coveredBy);
                break;
            case Fault::None:
                break;
        }
    }
    return s;
}

}  // namespace tapreach
