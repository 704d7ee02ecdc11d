// levelstats: the figures by which the shipped pictures are judged, computed from a content
// folder exactly as shipped.
//   levelstats [CONTENT_DIR]
// Per range of levels: the median share of pixels in a picture's four commonest colours, the
// median share of edge pixels (Sobel on grey, magnitude over 40), and the median number of
// changed pixels per difference; over all levels the smallest difference, and from the notes the
// number of settings, the objects per scene and how many changes are part or clutter changes.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "tools/levelgen/Catalogue.h"
#include "tools/levelgen/HitArea.h"
#include "tools/levelgen/Image.h"
#include "tools/levelgen/LevelChecker.h"
#include "tools/levelgen/LevelLine.h"
#include "tools/levelgen/LevelNotes.h"

using namespace ts::levelgen;

namespace {

// The measurements of one level. The two shares come from the original picture alone, while the
// counts compare both pictures and hold one entry per hit area, in the order of the level's line.
struct PictureFigures {
    double flatShare = 0;
    double edgeShare = 0;
    std::vector<int> changedPerArea;  // pixels that differ at all
    std::vector<int> visiblePerArea;  // pixels a channel of which moves by the checker's step
};

// Takes a copy because it sorts. An even number of values gives the mean of the middle two, so {1,
// 2, 4, 10} yields 3; an empty list yields 0.
double median(std::vector<double> v) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    std::size_t m = v.size() / 2;
    return v.size() % 2 ? v[m] : (v[m - 1] + v[m]) / 2;
}

// Counts exact colours, so two shades that differ by one step are separate entries. In a picture
// of 10000 pixels whose commonest colours cover 5000, 2000, 1000 and 500, the share is 0.85.
double flatShareOf(const Image& img) {
    std::map<std::uint32_t, int> hist;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) ++hist[img.rgb(x, y)];
    std::vector<int> counts;
    for (auto [c, n] : hist) counts.push_back(n);
    // Sorting through reverse iterators puts the largest counts first.
    std::sort(counts.rbegin(), counts.rend());
    long top = 0;
    for (std::size_t i = 0; i < counts.size() && i < 4; ++i) top += counts[i];
    return static_cast<double>(top) / (static_cast<double>(img.width()) * img.height());
}

// Turns the picture into grey once, then applies the Sobel kernels to each pixel that has all
// eight neighbours. The one-pixel border is never counted as an edge but is part of the total.
double edgeShareOf(const Image& img) {
    const int w = img.width(), h = img.height();
    std::vector<double> grey(static_cast<std::size_t>(w) * h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            Pixel p = img.pixel(x, y);
            // The weights add up to 1, so grey keeps the range of the channels and the threshold
            // below can be read in channel steps.
            grey[static_cast<std::size_t>(y) * w + x] = 0.299 * p.r + 0.587 * p.g + 0.114 * p.b;
        }
    auto g = [&](int x, int y) { return grey[static_cast<std::size_t>(y) * w + x]; };
    long edges = 0;
    for (int y = 1; y + 1 < h; ++y)
        for (int x = 1; x + 1 < w; ++x) {
            // The right column minus the left, the middle row counting double. An upright step of
            // 50 between flat areas gives gx = 4 * 50 = 200 and gy = 0, hence 50 after the
            // division and an edge; a step of 40 is not above the limit.
            double gx = g(x + 1, y - 1) + 2 * g(x + 1, y) + g(x + 1, y + 1) - g(x - 1, y - 1) -
                        2 * g(x - 1, y) - g(x - 1, y + 1);
            double gy = g(x - 1, y + 1) + 2 * g(x, y + 1) + g(x + 1, y + 1) - g(x - 1, y - 1) -
                        2 * g(x, y - 1) - g(x + 1, y - 1);
            // The kernel weighs 4 rows of grey, so a quarter of it is the step in grey levels.
            if (std::sqrt(gx * gx + gy * gy) / 4 > 40) ++edges;
        }
    return static_cast<double>(edges) / (static_cast<double>(w) * h);
}

// Counts, for each hit area, the pixels in which some channel differs by at least `threshold`.
// Changed pixels outside all areas are dropped. The loops follow the size of `a`, so `b` must be
// at least as large.
std::vector<int> changedPerArea(const Image& a, const Image& b, const std::vector<HitArea>& areas,
                                int threshold) {
    PictureFrame f{a.width(), a.height()};
    std::vector<int> out(areas.size(), 0);
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            Pixel p = a.pixel(x, y), q = b.pixel(x, y);
            // The largest channel difference decides, not the sum: (10, 20, 30) against (10, 26,
            // 28) gives 6.
            int most = std::max({std::abs(p.r - q.r), std::abs(p.g - q.g), std::abs(p.b - q.b)});
            if (most < threshold) continue;
            for (std::size_t i = 0; i < areas.size(); ++i)
                if (areas[i].contains(f.pixelX(x), f.pixelY(y))) {
                    ++out[i];
                    // A pixel goes to the first area that contains it, so overlapping areas do not
                    // count it twice.
                    break;
                }
        }
    return out;
}

// rfind with position 0 can match only at the start, so this is a prefix test on the change, while
// the mark in the subject may stand anywhere.
bool isPartOrClutter(const std::string& change, const std::string& subject) {
    return change.rfind("part ", 0) == 0 || subject.find("(small)") != std::string::npos;
}

}  // namespace

// Measures all the pictures first, then prints the figures for ranges of levels, the catalogue and
// the notes. The level file and the pictures are required; the notes are optional.
int main(int argc, char** argv) {
    std::string dir = argc >= 2 ? argv[1] : "content";
    bool ok = false;
    auto lines = LevelChecker::readLevelLines(dir, ok);
    if (!ok) {
        std::fprintf(stderr, "no LevelInfo in %s\n", dir.c_str());
        return 1;
    }
    const int n = static_cast<int>(lines.size());
    std::vector<PictureFigures> figures(static_cast<std::size_t>(n));
    // Only the figures outlive a round, so no more than one pair of pictures is in memory. A
    // single unreadable level ends the run, since the medians would otherwise silently leave it
    // out.
    for (int i = 0; i < n; ++i) {
        auto a = Image::loadPng(LevelChecker::originalPath(dir, i + 1));
        auto b = Image::loadPng(LevelChecker::changedPath(dir, i + 1));
        auto areas = LevelLine::parse(lines[static_cast<std::size_t>(i)]);
        if (!a || !b || !areas) {
            std::fprintf(stderr, "level %d is unreadable\n", i + 1);
            return 1;
        }
        // The values must follow the field order of PictureFigures. The two counts have the same
        // type, so swapping them would still compile.
        figures[static_cast<std::size_t>(i)] = {
            flatShareOf(*a), edgeShareOf(*a), changedPerArea(*a, *b, *areas, 1),
            changedPerArea(*a, *b, *areas, VisibilityRules::kPixelChange)};
    }
    // Takes level numbers counted from 1, both ends included, and cuts `to` at the last level.
    auto report = [&](int from, int to) {
        std::vector<double> flat, edge, changed, visible;
        for (int i = from; i <= std::min(to, n); ++i) {
            const PictureFigures& f = figures[static_cast<std::size_t>(i - 1)];
            flat.push_back(f.flatShare);
            edge.push_back(f.edgeShare);
            // Each difference adds its own value, so this median is over differences, and a level
            // with more of them weighs more.
            for (int c : f.changedPerArea) changed.push_back(c);
            for (int c : f.visiblePerArea) visible.push_back(c);
        }
        std::printf(
            "levels %3d-%3d: 4-colour share %.3f, edge pixels %.2f %%, changed px a difference "
            "%.0f (visibly %.0f)\n",
            from, std::min(to, n), median(flat), 100 * median(edge), median(changed),
            median(visible));
    };
    report(1, n);
    report(1, 25);
    report(101, 200);
    report(176, 200);
    // Starts far above a real pixel count so that the first area replaces it. The strict
    // comparison below keeps the earliest level when several tie.
    int smallest = 1 << 30, smallestLevel = 0;
    for (int i = 0; i < n; ++i)
        for (int c : figures[static_cast<std::size_t>(i)].visiblePerArea)
            if (c < smallest) smallest = c, smallestLevel = i + 1;
    std::printf("smallest difference: %d visibly changed px (level %d)\n", smallest, smallestLevel);

    // The catalogue the generator draws from: its kinds, and in how many settings each is.
    std::map<std::string, int> settingsOfKind;
    // The set drops repeats within one setting, so the count is of settings and not of mentions: a
    // kind listed twice in one setting adds 1.
    for (const SettingSpec& s : Catalogue::settings())
        for (const std::string& k : std::set<std::string>(s.kinds.begin(), s.kinds.end()))
            ++settingsOfKind[k];
    int widest = 0;
    for (auto [k, n] : settingsOfKind) widest = std::max(widest, n);
    std::printf(
        "object kinds: %zu in the catalogue, %zu named by settings, the most shared in %d "
        "of %zu settings\n",
        Catalogue::kinds().size(), settingsOfKind.size(), widest, Catalogue::settings().size());

    // Missing notes are not an error: the picture figures are already printed, so the exit code
    // stays 0.
    auto notes = LevelNotes::read(dir);
    if (!notes) {
        std::printf("no readable notes\n");
        return 0;
    }
    std::set<std::string> settings;
    std::vector<double> objectsEarly, objectsLate;
    int lateChanges = 0, latePartOrClutter = 0;
    // The index counts from 0, so i < 25 means levels 1 to 25, and 100 to 199 means levels 101 to
    // 200.
    for (std::size_t i = 0; i < notes->size(); ++i) {
        const LevelNote& note = (*notes)[i];
        settings.insert(note.setting);
        (i < 25 ? objectsEarly : objectsLate).push_back(note.objects);
        if (i >= 100 && i < 200)
            for (std::size_t k = 0; k < note.changes.size(); ++k) {
                ++lateChanges;
                // The list of subjects may be shorter than that of changes; the change text alone
                // then decides.
                const std::string subject = k < note.subjects.size() ? note.subjects[k] : "";
                if (isPartOrClutter(note.changes[k], subject)) ++latePartOrClutter;
            }
    }
    int placementFindings = 0;
    for (const LevelNote& note : *notes)
        placementFindings += note.floating + note.sunk + note.overlapping;
    std::printf("settings: %zu\n", settings.size());
    // The option is looked for only as the second argument, so the folder has to be named before
    // it.
    if (argc >= 3 && std::string(argv[2]) == "--per-setting") {
        std::map<std::string, std::vector<double>> edges;
        // Notes and figures are paired by position, and the shorter of the two sets the end.
        for (std::size_t i = 0; i < notes->size() && i < figures.size(); ++i)
            edges[(*notes)[i].setting].push_back(figures[i].edgeShare);
        for (const auto& [name, e] : edges)
            std::printf("  %-18s edge pixels %.2f %%\n", name.c_str(), 100 * median(e));
    }
    std::printf("floating, sunk or hidden objects noted: %d\n", placementFindings);
    std::printf("objects a scene: median %.0f in levels 1-25, %.0f in levels 26 on\n",
                median(objectsEarly), median(objectsLate));
    // Without changes in that range there is no proportion to print.
    if (lateChanges)
        std::printf("part or clutter changes in levels 101-200: %d of %d\n", latePartOrClutter,
                    lateChanges);
    return 0;
}
