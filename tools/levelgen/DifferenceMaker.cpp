#include "tools/levelgen/DifferenceMaker.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "tools/levelgen/SceneRenderer.h"

namespace ts::levelgen {

namespace {

constexpr double kAreaMargin = 8;   // pixels of slack around a change inside its box
constexpr double kCircleSlack = 4;  // a change must sit this far inside the circle's rim
constexpr double kAreaGap = 14;     // layout units kept free between two hit areas
constexpr int kMaxBoxWidth = 400;
constexpr int kMaxBoxHeight = 330;
constexpr int kRounds = 4;
constexpr int kCandidatesPerRound = 30;

// The generator asks for more than the checker's minimum, so shipped levels pass with room.
constexpr int kWantPixels = 600;
constexpr int kWantLumaPixels = 500;
constexpr double kWantMeanChange = 60;

const std::vector<Rgb> kRecolours = {Rgb::hex(0xe85d5d), Rgb::hex(0xf59e42), Rgb::hex(0xf7d547),
                                     Rgb::hex(0x4caf6a), Rgb::hex(0x3bb3a8), Rgb::hex(0x5bb8f0),
                                     Rgb::hex(0x3f6fd8), Rgb::hex(0x8e5bd1), Rgb::hex(0xf28bb8),
                                     Rgb::hex(0xd6459b), Rgb::hex(0xffffff), Rgb::hex(0x9b6a43),
                                     Rgb::hex(0xa5e65a), Rgb::hex(0x6d4fb8)};

// Natural things change the way they could: leaves turn to autumn, a cloud to rain.
const std::vector<Rgb> kLeafRecolours = {Rgb::hex(0xf59e42), Rgb::hex(0xe8c547),
                                         Rgb::hex(0x2f6f3a), Rgb::hex(0xa5e65a),
                                         Rgb::hex(0xc0504d), Rgb::hex(0x1f5a36)};
// Evergreens stay green: a darker or lighter shade, never autumn.
const std::vector<Rgb> kEvergreenRecolours = {Rgb::hex(0x1f5a36), Rgb::hex(0xa5e65a),
                                              Rgb::hex(0x2a7f73)};
const std::vector<Rgb> kStoneRecolours = {Rgb::hex(0x5f636d), Rgb::hex(0xd4cfc6),
                                          Rgb::hex(0x9b6a43)};
const std::vector<Rgb> kCloudRecolours = {Rgb::hex(0x8c96a8), Rgb::hex(0x6f7a8e)};
const std::vector<Rgb> kSheepRecolours = {Rgb::hex(0x4a4450)};
const std::vector<Rgb> kSunsetRecolours = {Rgb::hex(0xe8604a), Rgb::hex(0xe8845d)};

const std::vector<Rgb>& recoloursFor(Kind k, bool mainColour) {
    if (!mainColour) return kRecolours;
    switch (k) {
        case Kind::Pine:
            return kEvergreenRecolours;
        case Kind::Tree:
        case Kind::Bush:
        case Kind::Palm:
        case Kind::Seaweed:
            return kLeafRecolours;
        case Kind::Rock:
            return kStoneRecolours;
        case Kind::Cloud:
            return kCloudRecolours;
        case Kind::Sun:
        case Kind::Moon:
            return kSunsetRecolours;
        case Kind::Sheep:
            return kSheepRecolours;
        default:
            return kRecolours;
    }
}

// A colour clearly brighter or darker than `from`, so the change survives colour blindness.
Rgb recolour(const Rgb& from, const std::vector<Rgb>& palette, Rng& rng) {
    std::vector<Rgb> options;
    for (const Rgb& c : palette)
        if (std::abs(c.luma() - from.luma()) >= 0.22) options.push_back(c);
    return options.empty() ? from.shade(from.luma() > 0.5 ? 0.5 : 1.8) : rng.pick(options);
}

struct Proposal {
    ChangeType type;
    SceneObject after;
};

std::optional<Proposal> propose(const Scene& scene, std::size_t index, Rng& rng, double d,
                                int width, int height) {
    const SceneObject& o = scene.objects[index];
    const KindTraits& t = traitsOf(o.kind);
    SceneObject after = o;
    if (o.spare) {
        after.shown = true;
        return Proposal{ChangeType::Add, after};
    }
    const double weights[] = {
        0,                                     // Add: only spares
        1.3 - 0.7 * d,                         // Remove
        1.0,                                   // Recolour
        0.7,                                   // Resize
        0.5 + 0.4 * d,                         // Move
        t.mirrorable ? 0.9 + 0.6 * d : 0.0,    // Mirror
        t.variants > 1 ? 1.0 + 1.2 * d : 0.0,  // Detail
        takesPattern(o.kind) ? 1.6 : 0.0,      // Pattern
    };
    double total = 0;
    for (double w : weights) total += w;
    double roll = rng.range(0, total);
    int pick = 1;
    for (int i = 0; i < kChangeTypeCount; ++i) {
        if (roll < weights[i]) {
            pick = i;
            break;
        }
        roll -= weights[i];
    }
    ChangeType type = static_cast<ChangeType>(pick);
    switch (type) {
        case ChangeType::Add:
            return std::nullopt;
        case ChangeType::Remove:
            after.shown = false;
            break;
        case ChangeType::Recolour:
            if (rng.chance(0.3))
                after.b = recolour(o.b, recoloursFor(o.kind, false), rng);
            else
                after.a = recolour(o.a, recoloursFor(o.kind, true), rng);
            break;
        case ChangeType::Resize: {
            double f = 1.55 - 0.25 * d;
            after.size = o.size * (rng.chance(0.5) ? f : 1 / f);
            break;
        }
        case ChangeType::Move: {
            double reach = rng.range(0.6, 0.9);
            double step = o.size * t.width * reach * (rng.chance(0.5) ? 1 : -1);
            if (o.layer == 0 && rng.chance(0.4))
                after.y = std::clamp(o.y + step * 0.7, o.size * t.height + 10.0, height - 10.0);
            else
                // Stays whole inside the picture: half an object at the rim is no fair find.
                after.x = std::clamp(o.x + step, o.size * t.width / 2 + 6,
                                     width - o.size * t.width / 2 - 6);
            if (std::abs(after.x - o.x) + std::abs(after.y - o.y) < o.size * 0.3)
                return std::nullopt;
            break;
        }
        case ChangeType::Mirror:
            after.flip = !o.flip;
            break;
        case ChangeType::Detail:
            if (o.kind == Kind::Clock) {
                int hour = (o.variant / 2 + rng.between(3, 8)) % 12;
                after.variant = hour * 2 + (rng.chance(0.5) ? o.variant % 2 : 1 - o.variant % 2);
            } else {
                after.variant = (o.variant + rng.between(1, t.variants - 1)) % t.variants;
            }
            break;
        case ChangeType::Pattern:
            after.pattern = (o.pattern + rng.between(1, kPatternCount - 1)) % kPatternCount;
            break;
    }
    return Proposal{type, after};
}

}  // namespace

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
    }
    return "?";
}

std::string Difference::describe(const Scene& scene) const {
    return std::string(traitsOf(scene.objects[object].kind).name) + " " + changeName(type) + " (" +
           area.describe() + ", " + std::to_string(stats.changedPixels) + " px)";
}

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

std::optional<HitArea> DifferenceMaker::fitArea(const std::vector<PixelPos>& changed, int width,
                                                int height) {
    if (changed.empty()) return std::nullopt;
    int x0 = width, x1 = -1, y0 = height, y1 = -1;
    for (const PixelPos& p : changed) {
        x0 = std::min(x0, p.x), x1 = std::max(x1, p.x);
        y0 = std::min(y0, p.y), y1 = std::max(y1, p.y);
    }
    PictureFrame f{width, height};
    double lx = f.toLayoutX((x0 + x1 + 1) / 2.0), ly = f.toLayoutY((y0 + y1 + 1) / 2.0);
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
    circle.x = static_cast<int>(std::clamp(std::lround(lx), std::lround(-hw + kCircleRadius),
                                           std::lround(hw - kCircleRadius)));
    circle.y = static_cast<int>(std::clamp(static_cast<double>(std::lround(ly)),
                                           std::ceil(-hh + kCircleRadius),
                                           std::floor(hh - kCircleRadius)));
    if (circle.insidePicture(width, height) && holdsAll(circle, kCircleSlack)) return circle;

    HitArea box;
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

Scene DifferenceMaker::apply(const Scene& scene, const std::vector<Difference>& diffs) {
    Scene s = scene;
    for (const Difference& d : diffs) s.objects[d.object] = d.after;
    return s;
}

std::optional<std::vector<Difference>> DifferenceMaker::make(const Scene& scene,
                                                             const Image& original, Rng& rng,
                                                             double difficulty) {
    const int w = original.width(), h = original.height();
    std::vector<std::size_t> changeable;
    for (std::size_t i = 0; i < scene.objects.size(); ++i)
        if (!scene.objects[i].fixed) changeable.push_back(i);
    if (changeable.empty()) return std::nullopt;

    // The size of change this level asks for, in changed pixels: bold at first, then smaller.
    const double target = 9000.0 * std::pow(1100.0 / 9000.0, difficulty);
    // Early levels take no small change at all, even when it scores well by chance.
    const double minPixels = std::max<double>(kWantPixels, target * 0.3);
    struct Scored {
        Difference diff;
        double score;
    };
    std::vector<Scored> pool;
    std::vector<Difference> chosen;
    for (int round = 0; round < kRounds && chosen.size() < kDifferencesPerLevel; ++round) {
        for (int k = 0; k < kCandidatesPerRound; ++k) {
            std::size_t index = rng.pick(changeable);
            auto p = propose(scene, index, rng, difficulty, w, h);
            if (!p) continue;
            Difference d{p->type, index, p->after, {}, {}};
            Image changed = SceneRenderer::render(apply(scene, {d}), w, h);
            std::vector<PixelPos> px = changedPixels(original, changed);
            auto area = fitArea(px, w, h);
            if (!area) continue;
            d.area = *area;
            d.stats = LevelChecker::measure(original, changed, d.area);
            if (d.stats.changedPixels < minPixels || d.stats.lumaPixels < kWantLumaPixels ||
                d.stats.meanChange < kWantMeanChange)
                continue;
            double score = std::abs(std::log(d.stats.changedPixels / target)) + rng.range(0, 0.4);
            pool.push_back({d, score});
        }
        std::stable_sort(pool.begin(), pool.end(),
                         [](const Scored& a, const Scored& b) { return a.score < b.score; });
        chosen.clear();
        int perType[kChangeTypeCount] = {};
        std::vector<Kind> kinds;
        for (const Scored& s : pool) {
            if (chosen.size() == kDifferencesPerLevel) break;
            const Difference& d = s.diff;
            if (perType[static_cast<int>(d.type)] >= 2) continue;
            if (std::count(kinds.begin(), kinds.end(), scene.objects[d.object].kind) >= 2) continue;
            bool clash = std::any_of(chosen.begin(), chosen.end(), [&](const Difference& c) {
                return c.object == d.object || c.area.overlaps(d.area, kAreaGap / 2);
            });
            if (clash) continue;
            chosen.push_back(d);
            ++perType[static_cast<int>(d.type)];
            kinds.push_back(scene.objects[d.object].kind);
        }
    }
    if (chosen.size() != kDifferencesPerLevel) return std::nullopt;
    return chosen;
}

}  // namespace ts::levelgen
