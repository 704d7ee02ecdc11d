/*
 * Turns a finished scene into one level's set of differences, by trial: propose a random change to
 * one object, draw it, measure what it does to the picture as stored, and keep it only if it can
 * be seen and clicked. Proposals pass through a fit check, a redraw of the touched region, the
 * fitting of a hit area and the pixel measurements before they enter a scored pool. Chosen
 * differences are then taken greedily from that pool under limits on type, kind and spacing. The
 * work images are shared by all candidates, so each must be undone before the next one is drawn.
 */
#include "tools/levelgen/DifferenceMaker.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "tools/levelgen/Catalogue.h"
#include "tools/levelgen/Placement.h"
#include "tools/levelgen/SceneRenderer.h"
#include "tools/levelgen/SharedPalette.h"

namespace ts::levelgen {

namespace {

constexpr double kAreaMargin = 8;   // pixels of slack around a change inside its box
constexpr double kCircleSlack = 4;  // a change must sit this far inside the circle's rim
constexpr double kAreaGap = 14;     // layout units kept free between two hit areas
constexpr int kMaxBoxWidth = 400;
constexpr int kMaxBoxHeight = 330;
constexpr int kRounds = 4;
constexpr int kCandidatesPerRound = 80;

// The generator asks for more than the checker's minimum, so shipped levels pass with room.
constexpr int kWantPixels = 408;
constexpr int kWantLumaPixels = 380;
constexpr double kWantMeanChange = 56;

// A colour of the kind's own, clearly brighter or darker than `from`, so the change survives
// colour blindness; none when the kind has no such colour.
std::optional<Rgb> recolour(const Rgb& from, const std::vector<Rgb>& palette, Rng& rng) {
    // The starting colour can never be picked again, as its luma distance to itself is 0. From a
    // luma of 0.5, only colours at 0.3 or below and 0.7 or above qualify.
    std::vector<Rgb> options;
    for (const Rgb& c : palette)
        if (std::abs(c.luma() - from.luma()) >= 0.2) options.push_back(c);
    if (options.empty()) return std::nullopt;
    return rng.pick(options);
}

// A proposal carries the whole object as it will be after the change, not a delta; `part` stays -1
// when the change concerns the object as a whole.
struct Proposal {
    ChangeType type;
    SceneObject after;
    int part = -1;
};

// A change to one part of a thing built of parts, from what that part allows.
std::optional<Proposal> proposePart(const SceneObject& o, const KindSpec& k, Rng& rng) {
    // One part is drawn first and then one of the changes it allows, each with equal chance. A
    // part that allows nothing gives no proposal, rather than a try at another part.
    const ShapeInfo& info = shapeInfo(o.shape);
    if (info.parts.empty()) return std::nullopt;
    int i = rng.between(0, static_cast<int>(info.parts.size()) - 1);
    const PartInfo& p = info.parts[static_cast<std::size_t>(i)];
    SceneObject after = o;
    // A reference into the copy, so the edits below land in the object that is returned while the
    // scene's own stays as it was.
    PartState& st = after.parts[i];
    std::vector<ChangeType> can;
    if (p.removable) can.push_back(st.shown ? ChangeType::PartRemoved : ChangeType::PartAdded);
    // A part that is not shown can only be added; any other change to it would be invisible. The
    // colour count tested here also keeps the modulo in the recolour case from dividing by zero.
    if (st.shown) {
        if (p.recolourable && k.second.size() > 1) can.push_back(ChangeType::PartRecoloured);
        if (p.mirrorable) can.push_back(ChangeType::PartMirrored);
        if (p.movable) can.push_back(ChangeType::PartMoved);
        if (p.maxCount > p.minCount) can.push_back(ChangeType::PartCount);
        if (p.patterns > 1) can.push_back(ChangeType::PartPattern);
    }
    if (can.empty()) return std::nullopt;
    ChangeType type = rng.pick(can);
    switch (type) {
        case ChangeType::PartRemoved:
        case ChangeType::PartAdded:
            st.shown = !st.shown;
            break;
        case ChangeType::PartRecoloured: {
            const std::size_t n = k.second.size();
            // The colour index wraps around the list, so with three colours an index of 4 means
            // the second one. The comparison has to use the same wrapped colour.
            const Rgb from = k.second[static_cast<std::size_t>(st.colour) % n];
            std::vector<int> options;
            for (std::size_t c = 0; c < n; ++c)
                if (std::abs(k.second[c].luma() - from.luma()) >= 0.18)
                    options.push_back(static_cast<int>(c));
            if (options.empty()) return std::nullopt;
            st.colour = rng.pick(options);
            break;
        }
        case ChangeType::PartMirrored:
            st.flip = !st.flip;
            break;
        case ChangeType::PartMoved:
            // A part already off its place goes back to 0, and one at its place goes 0.22 to
            // either side, so shifts never add up over several changes.
            st.shift = std::abs(st.shift) > 0.01 ? 0 : (rng.chance(0.5) ? 0.22 : -0.22);
            break;
        case ChangeType::PartCount: {
            // The count moves by one and stays in range: with limits 3 and 5, a 3 becomes 4, a 5
            // becomes 4, and a 4 goes either way.
            int step = st.count <= p.minCount ? 1 : (st.count >= p.maxCount ? -1 : 0);
            if (step == 0) step = rng.chance(0.5) ? 1 : -1;
            st.count += step;
            break;
        }
        case ChangeType::PartPattern:
            // Adding 1 to patterns - 1 and wrapping cannot land on the old pattern: with 4
            // patterns, a 3 becomes 0, 1 or 2.
            st.pattern = (st.pattern + rng.between(1, p.patterns - 1)) % p.patterns;
            break;
        default:
            return std::nullopt;
    }
    return Proposal{type, after, i};
}

// Picks one kind of change by weight, with `d` the difficulty from 0 to 1, and builds the changed
// object. An empty result means this pick had no usable change; the caller just moves on to
// another candidate.
std::optional<Proposal> propose(const Scene& scene, std::size_t index, Rng& rng, double d) {
    const SceneObject& o = scene.objects[index];
    const KindSpec& k = Catalogue::kind(o.def);
    const bool legacy = o.shape == Shape::Legacy;
    const KindTraits& t = traitsOf(o.kind);
    const bool mirrorable = legacy ? t.mirrorable : shapeInfo(o.shape).mirrorable;
    SceneObject after = o;
    // A spare can only be added, so the weights do not apply to it.
    if (o.spare) {
        after.shown = true;
        return Proposal{ChangeType::Add, after};
    }
    const bool parts = !legacy && !shapeInfo(o.shape).parts.empty();
    // The position in this table is the ChangeType value, since `pick` is cast straight to the
    // enum; the last entry, 8, stands for any part change. The order must follow the enum. For a
    // mirrorable shape with parts and several main colours, the part share grows from 1.0 of 4.9
    // at difficulty 0 to 5.0 of 9.1 at difficulty 1.
    const double weights[] = {
        0,                                           // Add: only spares
        1.3 - 0.5 * d,                               // Remove
        k.main.size() > 1 ? 0.9 : 0.0,               // Recolour
        0.6,                                         // Resize
        0.5 + 0.3 * d,                               // Move
        mirrorable ? 0.6 + 0.4 * d : 0.0,            // Mirror
        legacy && t.variants > 1 ? 0.8 + d : 0.0,    // Detail
        legacy && takesPattern(o.kind) ? 1.0 : 0.0,  // Pattern
        parts ? 1.0 + 4.0 * d : 0.0,                 // a part
    };
    double total = 0;
    for (double w : weights) total += w;
    double roll = rng.range(0, total);
    // Removal is the fallback should rounding leave the roll beyond the last weight.
    int pick = 1;
    for (int i = 0; i < 9; ++i) {
        // Each weight passed over is taken off the roll, so a weight of 0 can never win. With
        // weights 0, 1.3, 0.9, 0.6, a roll of 2.5 falls to 1.2, then 0.3, and stops at the fourth
        // entry, Resize.
        if (roll < weights[i]) {
            pick = i;
            break;
        }
        roll -= weights[i];
    }
    if (pick == 8) return proposePart(o, k, rng);
    ChangeType type = static_cast<ChangeType>(pick);
    switch (type) {
        case ChangeType::Remove:
            after.shown = false;
            break;
        case ChangeType::Recolour: {
            auto c = recolour(o.a, k.main, rng);
            if (!c) return std::nullopt;
            after.a = *c;
            break;
        }
        case ChangeType::Resize: {
            // The factor runs from 1.5 at difficulty 0 to 1.3 at difficulty 1. A size of 60 thus
            // becomes 90 or 40 on an easy level, and 78 or about 46 on the hardest.
            double f = 1.5 - 0.2 * d;
            after.size = o.size * (rng.chance(0.5) ? f : 1 / f);
            break;
        }
        case ChangeType::Move: {
            const Box b = bodyOf(o);
            double reach = rng.range(0.6, 1.0);
            // The step is measured in the thing's own body widths, 0.6 to 1.0 of one, to either
            // side. Things in the sky may go up or down instead, by a shorter way.
            double step = (b.x1 - b.x0) * reach * (rng.chance(0.5) ? 1 : -1);
            if (o.place == Place::Sky && rng.chance(0.4))
                after.y = o.y + step * 0.6;
            else
                after.x = o.x + step;
            // A move that is short against the thing's size is dropped. Something 20 wide with a
            // size of 80 moves at most 20, under the 24 needed, so it never gets this change.
            if (std::abs(after.x - o.x) + std::abs(after.y - o.y) < o.size * 0.3)
                return std::nullopt;
            break;
        }
        case ChangeType::Mirror:
            after.flip = !o.flip;
            break;
        case ChangeType::Detail:
            if (o.kind == Kind::Clock) {
                // A clock's variant holds the hour times two plus a low bit. Going 3 to 8 hours
                // forward keeps the new hour at least three away in both directions. Variant 21 is
                // hour 10 with bit 1; five hours on gives hour 3, so variant 6 or 7.
                int hour = (o.variant / 2 + rng.between(3, 8)) % 12;
                after.variant = hour * 2 + (rng.chance(0.5) ? o.variant % 2 : 1 - o.variant % 2);
            } else {
                after.variant = (o.variant + rng.between(1, t.variants - 1)) % t.variants;
            }
            break;
        case ChangeType::Pattern:
            after.pattern = (o.pattern + rng.between(1, kPatternCount - 1)) % kPatternCount;
            break;
        default:
            return std::nullopt;
    }
    return Proposal{type, after};
}

// A changed thing must still rest where its kind may be and hide nothing, nor be hidden, by
// more than the checker allows.
bool stillFits(const Scene& scene, std::size_t index, const SceneObject& after, int w, int h) {
    // A removed thing covers nothing and needs no ground, so it passes at once.
    if (!after.shown) return true;
    bool sunk = false;
    std::string why;
    if (!Placement::rests(scene, after, w, h, sunk, why)) return false;
    for (std::size_t j = 0; j < scene.objects.size(); ++j) {
        const SceneObject& e = scene.objects[j];
        if (j == index || !e.shown) continue;
        // The object with the lower index goes first in the call, whichever of the two is the
        // changed one. More than a quarter hidden rejects the change.
        const double hid = j < index ? Placement::hidden(e, after) : Placement::hidden(after, e);
        if (hid > 0.25) return false;
    }
    return true;
}

// Joins the bounds before and after, so that a moved or shrunken thing is also wiped from where it
// was, and cuts the result to the picture.
Box regionOf(const SceneObject& before, const SceneObject& after, int w, int h) {
    Box b = boundsOf(before).join(boundsOf(after));
    return {std::max(0.0, b.x0), std::max(0.0, b.y0), std::min<double>(w, b.x1),
            std::min<double>(h, b.y1)};
}

}  // namespace

// Relies on the enum's order: PartRemoved must stay the first of the part changes, with no
// whole-object change after it.
bool isPartChange(ChangeType t) {
    return static_cast<int>(t) >= static_cast<int>(ChangeType::PartRemoved);
}

const char* changeName(ChangeType t) {
    switch (t) {
        case ChangeType::Add:
            return "added";
        case ChangeType::Remove:
            return "removed";
        case ChangeType::Recolour:
            return "recoloured";
        case ChangeType::Resize:
            return "resized";
        case ChangeType::Move:
            return "moved";
        case ChangeType::Mirror:
            return "mirrored";
        case ChangeType::Detail:
            return "detail changed";
        case ChangeType::Pattern:
            return "pattern changed";
        case ChangeType::PartRemoved:
            return "part removed";
        case ChangeType::PartAdded:
            return "part added";
        case ChangeType::PartRecoloured:
            return "part recoloured";
        case ChangeType::PartMirrored:
            return "part mirrored";
        case ChangeType::PartMoved:
            return "part moved";
        case ChangeType::PartCount:
            return "part count changed";
        case ChangeType::PartPattern:
            return "part pattern changed";
    }
    return "?";
}

// `part` indexes the part list of the object's shape, so the scene passed in must be the one the
// difference was made from.
std::string Difference::subject(const Scene& scene) const {
    const SceneObject& o = scene.objects[object];
    std::string s = Catalogue::kind(o.def).name;
    if (part >= 0)
        s += std::string(" ") + shapeInfo(o.shape).parts[static_cast<std::size_t>(part)].name;
    if (o.clutter) s += " (small)";
    return s;
}

std::string Difference::describe(const Scene& scene) const {
    return subject(scene) + " " + changeName(type) + " (" + area.describe() + ", " +
           std::to_string(stats.changedPixels) + " px)";
}

// Compares exactly, with no tolerance, and lists positions row by row. The loops run over the size
// of `a`, so `b` must be at least as large.
std::vector<PixelPos> DifferenceMaker::changedPixels(const Image& a, const Image& b) {
    std::vector<PixelPos> out;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            Pixel p = a.pixel(x, y), q = b.pixel(x, y);
            if (p.r != q.r || p.g != q.g || p.b != q.b) out.push_back({x, y});
        }
    }
    return out;
}

// Tries the standard circle first and a box only when the circle cannot hold every changed pixel.
// Gives nothing when no pixel changed or the change is too large for a box.
std::optional<HitArea> DifferenceMaker::fitArea(const std::vector<PixelPos>& changed, int width,
                                                int height) {
    if (changed.empty()) return std::nullopt;
    // The limits start inside out, so the first pixel sets both ends.
    int x0 = width, x1 = -1, y0 = height, y1 = -1;
    for (const PixelPos& p : changed) {
        x0 = std::min(x0, p.x), x1 = std::max(x1, p.x);
        y0 = std::min(y0, p.y), y1 = std::max(y1, p.y);
    }
    PictureFrame f{width, height};
    // The extra 1 is there because a pixel covers the space up to the next one: columns 10 to 19
    // have their middle at 15.
    double lx = f.toLayoutX((x0 + x1 + 1) / 2.0), ly = f.toLayoutY((y0 + y1 + 1) / 2.0);
    // The slack counts for circles only; a box gets its room from the margin added to its size.
    auto holdsAll = [&](const HitArea& a, double slack) {
        for (const PixelPos& p : changed) {
            double dx = f.pixelX(p.x) - a.x, dy = f.pixelY(p.y) - a.y;
            if (a.isCircle()) {
                double r = kCircleRadius - slack;
                if (dx * dx + dy * dy > r * r) return false;
            } else if (!a.contains(f.pixelX(p.x), f.pixelY(p.y))) {
                return false;
            }
        }
        return true;
    };
    const double hw = width / 2.0, hh = height / 2.0;
    HitArea circle;
    // Layout units have their origin in the middle of the picture. Near an edge the circle is
    // pushed inward and is no longer centred on the change, which is why the pixels are tested
    // again afterwards. The picture must be at least one circle wide and high, or the clamp bounds
    // would cross.
    circle.x = static_cast<int>(std::clamp(std::lround(lx), std::lround(-hw + kCircleRadius),
                                           std::lround(hw - kCircleRadius)));
    circle.y = static_cast<int>(std::clamp(static_cast<double>(std::lround(ly)),
                                           std::ceil(-hh + kCircleRadius),
                                           std::floor(hh - kCircleRadius)));
    if (circle.insidePicture(width, height) && holdsAll(circle, kCircleSlack)) return circle;

    HitArea box;
    // Adds the margin on both sides, applies the minimum and rounds up to an even number, so that
    // half a side is a whole unit. An extent of 101 becomes 117 and then 118.
    auto span = [](double extent) {
        int s = static_cast<int>(std::ceil(extent + 2 * kAreaMargin));
        s = std::max(s, static_cast<int>(VisibilityRules::kMinSpan) + 2);
        return s + (s % 2);
    };
    box.w = span(x1 - x0 + 1);
    box.h = span(y1 - y0 + 1);
    if (box.w > kMaxBoxWidth || box.h > kMaxBoxHeight) return std::nullopt;
    box.x =
        static_cast<int>(std::clamp(static_cast<double>(std::lround(lx)),
                                    std::ceil(-hw + box.w / 2.0), std::floor(hw - box.w / 2.0)));
    box.y =
        static_cast<int>(std::clamp(static_cast<double>(std::lround(ly)),
                                    std::ceil(-hh + box.h / 2.0), std::floor(hh - box.h / 2.0)));
    if (!box.insidePicture(width, height) || !holdsAll(box, 0)) return std::nullopt;
    return box;
}

// Each difference replaces its whole object, so two on the same object would not combine: the
// later would win. `make` never chooses two for one object.
Scene DifferenceMaker::apply(const Scene& scene, const std::vector<Difference>& diffs) {
    Scene s = scene;
    for (const Difference& d : diffs) s.objects[d.object] = d.after;
    return s;
}

// Falls geometrically, so equal steps in difficulty shrink the change by equal factors: 8500
// pixels at 0, about 1597 at 0.5 and 300 at 1.
double DifferenceMaker::targetPixels(double difficulty) {
    return 8500.0 * std::pow(300.0 / 8500.0, difficulty);
}

// Returns exactly kDifferencesPerLevel differences or nothing at all. The pool is kept from round
// to round, so a later round chooses among all candidates found so far.
std::optional<std::vector<Difference>> DifferenceMaker::make(
    const Scene& scene, const Image& original, const Image& backdrop,
    const std::vector<std::uint32_t>& palette, Rng& rng, double difficulty) {
    const int w = original.width(), h = original.height();
    std::vector<std::size_t> changeable;
    for (std::size_t i = 0; i < scene.objects.size(); ++i)
        if (!scene.objects[i].fixed) changeable.push_back(i);
    if (changeable.empty()) return std::nullopt;

    // The size of change this level asks for: bold at first, then small.
    const double target = targetPixels(difficulty);
    // Early levels take no small change at all, even when it scores well by chance.
    const double minPixels =
        std::max<double>(kWantPixels, target * (difficulty < 0.15 ? 0.2 : 0.08));
    // Late levels hide most changes in parts and small things.
    const int wantSubtle = difficulty >= 0.5 ? 3 : (difficulty >= 0.3 ? 2 : 0);
    // A lower score is better.
    struct Scored {
        Difference diff;
        double score;
        bool subtle;
    };
    std::vector<Scored> pool;
    std::vector<Difference> chosen;
    // A copy of the original to draw each candidate on, only where it changes.
    int noProposal = 0, misfit = 0, noArea = 0, tooSmall = 0;
    Image work(w, h);
    SceneRenderer::drawRegion(work, backdrop, scene,
                              {0, 0, static_cast<double>(w), static_cast<double>(h)});
    // Both as they will be stored: each candidate's changed region is reduced the same way.
    PaletteMap reduce(palette);
    Image stored(w, h), storedChange(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // Between candidates `storedChange` always equals `stored`; the loop below depends on
            // that, as it writes only the region of the current candidate.
            const std::uint32_t c = reduce(original.rgb(x, y));
            stored.setRgb(x, y, c);
            storedChange.setRgb(x, y, c);
        }
    for (int round = 0; round < kRounds && chosen.size() < kDifferencesPerLevel; ++round) {
        const int candidates = kCandidatesPerRound + (difficulty >= 0.7 ? 40 : 0);
        for (int k = 0; k < candidates; ++k) {
            std::size_t index = rng.pick(changeable);
            // Late levels look mostly at small things: the smallest of a few picked.
            if (rng.chance(0.7 * difficulty))
                for (int more = 0; more < 1; ++more) {
                    // One more pick is made and the smaller body of the two wins.
                    std::size_t other = rng.pick(changeable);
                    if (bodyOf(scene.objects[other]).area() < bodyOf(scene.objects[index]).area())
                        index = other;
                }
            auto p = propose(scene, index, rng, difficulty);
            if (!p) {
                ++noProposal;
                continue;
            }
            if (!stillFits(scene, index, p->after, w, h)) {
                ++misfit;
                continue;
            }
            Difference d{p->type, index, p->after, p->part, {}, {}};
            const Box region = regionOf(scene.objects[index], p->after, w, h);
            // Holds this one change alone, so a candidate is measured without influence from
            // others.
            Scene one = apply(scene, {d});
            SceneRenderer::drawRegion(work, backdrop, one, region);
            std::vector<PixelPos> px;
            const int rx0 = static_cast<int>(region.x0), rx1 = static_cast<int>(region.x1);
            const int ry0 = static_cast<int>(region.y0), ry1 = static_cast<int>(region.y1);
            for (int y = ry0; y < ry1; ++y)
                for (int x = rx0; x < rx1; ++x) {
                    // Compared after reduction to the palette: a change whose colours fall on the
                    // same entries as before leaves no trace in the stored picture and does not
                    // count.
                    const std::uint32_t c = reduce(work.rgb(x, y));
                    storedChange.setRgb(x, y, c);
                    if (c != stored.rgb(x, y)) px.push_back({x, y});
                }
            auto area = fitArea(px, w, h);
            if (area) {
                d.area = *area;
                // Must run before the region is put back, while `storedChange` still shows the
                // change.
                d.stats = LevelChecker::measure(stored, storedChange, d.area);
            }
            // Undone before the check for a missing area, so that a rejected candidate leaves
            // nothing behind either.
            for (int y = ry0; y < ry1; ++y)
                for (int x = rx0; x < rx1; ++x) storedChange.setRgb(x, y, stored.rgb(x, y));
            // Back to the original before the next candidate.
            SceneRenderer::drawRegion(work, backdrop, scene, region);
            if (!area) {
                ++noArea;
                continue;
            }
            // The least size is 1700 pixels at difficulty 0, a fifth of the 8500 target, and is
            // held at 408 on harder levels once 0.08 of the target drops below that.
            if (d.stats.changedPixels < minPixels) ++tooSmall;
            if (d.stats.changedPixels < minPixels || d.stats.lumaPixels < kWantLumaPixels ||
                d.stats.meanChange < kWantMeanChange)
                continue;
            // A little chance in the order, less of it late, where the smallest changes should
            // win.
            const double noise = rng.range(0, 0.05 + 0.35 * (1 - difficulty));
            // The logarithm makes the error relative: for a target of 1000, changes of 500 and
            // 2000 are equally far off, at 0.69. The size check above keeps its argument above
            // zero. The noise adds up to 0.40 at difficulty 0 and 0.05 at 1.
            double score = std::abs(std::log(d.stats.changedPixels / target)) + noise;
            bool subtle = isPartChange(d.type) || scene.objects[index].clutter;
            pool.push_back({d, score, subtle});
        }
        std::stable_sort(pool.begin(), pool.end(),
                         [](const Scored& a, const Scored& b) { return a.score < b.score; });
        // The choice starts afresh each round, so a better candidate found late can displace one
        // taken earlier.
        chosen.clear();
        int perType[kChangeTypeCount] = {};
        const int maxPerType = difficulty >= 0.7 ? 3 : 2;
        std::vector<int> kinds;
        // Adds a candidate unless its type has reached its limit, its kind is already there twice,
        // its object is already changed or its area comes too near a chosen one. A refusal is
        // silent, so callers look at the size of `chosen`.
        auto take = [&](const Scored& s) {
            const Difference& d = s.diff;
            if (perType[static_cast<int>(d.type)] >= maxPerType) return;
            const int kind = scene.objects[d.object].def;
            if (std::count(kinds.begin(), kinds.end(), kind) >= 2) return;
            bool clash = std::any_of(chosen.begin(), chosen.end(), [&](const Difference& c) {
                return c.object == d.object || c.area.overlaps(d.area, kAreaGap / 2);
            });
            if (clash) return;
            chosen.push_back(d);
            ++perType[static_cast<int>(d.type)];
            kinds.push_back(kind);
        };
        // The last round settles for one subtle change fewer than wanted.
        const int subtle = round + 1 == kRounds ? std::max(0, wantSubtle - 1) : wantSubtle;
        // Subtle changes get first pick, best score first, as otherwise bolder ones could use up
        // the places.
        for (const Scored& s : pool)
            if (s.subtle && static_cast<int>(chosen.size()) < subtle) take(s);
        // Too few subtle changes: go and gather more candidates. In the last round this leaves the
        // set short, and the level is given up below.
        if (static_cast<int>(chosen.size()) < subtle) continue;
        // Runs over the whole pool again; those already taken are refused because their object is
        // in use.
        for (const Scored& s : pool) {
            if (chosen.size() == kDifferencesPerLevel) break;
            take(s);
        }
    }
    // The last four numbers count candidates with no proposal, a bad fit, no hit area and too few
    // changed pixels.
    if (std::getenv("TS_LEVELGEN_DEBUG")) {
        std::fprintf(stderr, "  pool %zu, chosen %zu, target %.0f, min %.0f; %d %d %d %d\n",
                     pool.size(), chosen.size(), target, minPixels, noProposal, misfit, noArea,
                     tooSmall);
    }
    if (chosen.size() != kDifferencesPerLevel) return std::nullopt;
    return chosen;
}

}  // namespace ts::levelgen
