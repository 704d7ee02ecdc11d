/*
 * Checks finished levels and reports each fault as a finding with a readable message, carrying on
 * after a fault unless later steps depend on what failed. checkContent drives the whole run: it
 * compares the picture files with the level lines, then takes each line through checkLevel, which
 * parses the areas, loads both pictures and hands them to checkPair. Notes are matched to their
 * lines there and judged by checkChanges. measure and isVisible apply the visibility limits to a
 * single area. The class works in layout units for areas and pixels for pictures, with
 * PictureFrame converting between them.
 */
#include "tools/levelgen/LevelChecker.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>

#include "tools/levelgen/BoundedFile.h"
#include "tools/levelgen/LevelLine.h"

namespace ts::levelgen {

namespace {

// The weights add up to 1000 and the added 500 rounds to the nearest whole number, so white stays
// 255 and pure red gives 76745 / 1000 = 76.
int lumaOf(const Pixel& p) {
    return (299 * p.r + 587 * p.g + 114 * p.b + 500) / 1000;
}

// Takes the largest change of the three channels, not their sum: (10, 200, 30) against (12, 180,
// 30) gives 20.
int largestChannelChange(const Pixel& a, const Pixel& b) {
    return std::max({std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b)});
}

std::string fmt(double v) {
    std::ostringstream o;
    o.precision(1);
    o << std::fixed << v;
    return o.str();
}

}  // namespace

// Gathers the change inside one area. The bounds come from the original alone, so the changed
// picture must have the same size; checkPair makes sure of that before calling.
AreaStats LevelChecker::measure(const Image& original, const Image& changed, const HitArea& area) {
    PictureFrame f{original.width(), original.height()};
    // Only the area's bounding box, clipped to the picture, is scanned. In a picture 1000 wide, a
    // circle at x = 0 gives columns 445 to 555.
    int x0 = std::max(0, static_cast<int>(std::floor(f.toPixelX(area.x - area.spanX() / 2))));
    int x1 = std::min(original.width() - 1,
                      static_cast<int>(std::ceil(f.toPixelX(area.x + area.spanX() / 2))));
    // Layout y points up and pixel y down, so the area's top edge, y plus half its height, gives
    // the first row.
    int y0 = std::max(0, static_cast<int>(std::floor(f.toPixelY(area.y + area.spanY() / 2))));
    int y1 = std::min(original.height() - 1,
                      static_cast<int>(std::ceil(f.toPixelY(area.y - area.spanY() / 2))));
    AreaStats s;
    double sumChange = 0, sumLuma = 0;
    for (int py = y0; py <= y1; ++py) {
        for (int px = x0; px <= x1; ++px) {
            // The box was rounded outwards and holds a circle's corners too, so the centre of each
            // pixel is tested against the real shape.
            if (!area.contains(f.pixelX(px), f.pixelY(py))) continue;
            Pixel a = original.pixel(px, py), b = changed.pixel(px, py);
            int c = largestChannelChange(a, b);
            // Fainter pixels are left out of the sums as well as the count, so they cannot drag
            // the means down.
            if (c < VisibilityRules::kPixelChange) continue;
            int l = std::abs(lumaOf(a) - lumaOf(b));
            ++s.changedPixels;
            sumChange += c;
            sumLuma += l;
            if (l >= VisibilityRules::kLumaChange) ++s.lumaPixels;
        }
    }
    // With no changed pixels the division is skipped and the means keep their initial values.
    if (s.changedPixels) {
        s.meanChange = sumChange / s.changedPixels;
        s.meanLumaChange = sumLuma / s.changedPixels;
    }
    return s;
}

// All three limits must hold together: a few strong pixels fail on count, a wide but faint change
// on the mean, and a change of hue at equal brightness on luma.
bool LevelChecker::isVisible(const AreaStats& s) {
    return s.changedPixels >= VisibilityRules::kMinChangedPixels &&
           s.meanChange >= VisibilityRules::kMinMeanChange &&
           s.lumaPixels >= VisibilityRules::kMinLumaPixels;
}

std::vector<Finding> LevelChecker::checkAreas(const std::vector<HitArea>& areas, int pictureWidth,
                                              int pictureHeight) {
    std::vector<Finding> out;
    for (std::size_t i = 0; i < areas.size(); ++i) {
        const HitArea& a = areas[i];
        std::string name = "area " + std::to_string(i) + " (" + a.describe() + ")";
        // Circles have a fixed diameter, so the minimum span is tested for boxes only, on each
        // side separately.
        if (!a.isCircle() && (a.w < VisibilityRules::kMinSpan || a.h < VisibilityRules::kMinSpan))
            out.push_back({Problem::AreaTooSmall, name + " is narrower than " +
                                                      fmt(VisibilityRules::kMinSpan) + " units"});
        if (!a.insidePicture(pictureWidth, pictureHeight))
            out.push_back({Problem::AreaOutsidePicture, name + " reaches outside the picture"});
        // Starting at i + 1 reports each overlapping pair once and never compares an area with
        // itself.
        for (std::size_t j = i + 1; j < areas.size(); ++j) {
            if (a.overlaps(areas[j]))
                out.push_back({Problem::AreasOverlap, name + " overlaps area " + std::to_string(j) +
                                                          " (" + areas[j].describe() + ")"});
        }
    }
    return out;
}

std::vector<Finding> LevelChecker::checkPair(const Image& original, const Image& changed,
                                             const std::vector<HitArea>& areas) {
    // Everything below reads both pictures at the same coordinates, so a size mismatch ends the
    // check here.
    if (original.width() != changed.width() || original.height() != changed.height())
        return {{Problem::WrongPictureSize, "the two pictures differ in size"}};
    std::vector<Finding> out = checkAreas(areas, original.width(), original.height());
    PictureFrame f{original.width(), original.height()};
    int outside = 0, firstX = 0, firstY = 0;
    for (int py = 0; py < original.height(); ++py) {
        for (int px = 0; px < original.width(); ++px) {
            // Outside the areas the rule is stricter than in measure: a step of 1 in one channel
            // already counts as a change that some area must cover.
            if (largestChannelChange(original.pixel(px, py), changed.pixel(px, py)) == 0) continue;
            double lx = f.pixelX(px), ly = f.pixelY(py);
            bool covered = std::any_of(areas.begin(), areas.end(),
                                       [&](const HitArea& a) { return a.contains(lx, ly); });
            if (covered) continue;
            // The post-increment is zero only for the first uncovered pixel, so the position kept
            // is the first in reading order while the count goes on.
            if (!outside++) firstX = px, firstY = py;
        }
    }
    if (outside)
        out.push_back({Problem::ChangeOutsideAreas,
                       std::to_string(outside) +
                           " changed pixels outside every area, first at pixel (" +
                           std::to_string(firstX) + ", " + std::to_string(firstY) + ")"});
    for (std::size_t i = 0; i < areas.size(); ++i) {
        AreaStats s = measure(original, changed, areas[i]);
        std::string name = "area " + std::to_string(i) + " (" + areas[i].describe() + ")";
        // The mean is judged only when enough pixels changed, so a tiny change gives one finding,
        // not two.
        if (s.changedPixels < VisibilityRules::kMinChangedPixels)
            out.push_back(
                {Problem::ChangeTooSmall,
                 name + " holds only " + std::to_string(s.changedPixels) + " changed pixels"});
        else if (s.meanChange < VisibilityRules::kMinMeanChange)
            out.push_back({Problem::ContrastTooLow,
                           name + " changes by only " + fmt(s.meanChange) + " on average"});
        // This is tested apart from the mean, so an area with enough changed pixels can be
        // reported for both low contrast and low luma.
        if (s.changedPixels >= VisibilityRules::kMinChangedPixels &&
            s.lumaPixels < VisibilityRules::kMinLumaPixels)
            out.push_back({Problem::LumaTooLow, name + " changes brightness in only " +
                                                    std::to_string(s.lumaPixels) + " pixels"});
    }
    return out;
}

// checkFileCounts spells out the same folder and file prefix for itself, so a change to either
// path function must be made there too.
std::string LevelChecker::originalPath(const std::string& contentDir, int n) {
    return contentDir + "/resources/OriginalImg/img_original_" + std::to_string(n) + ".png";
}

std::string LevelChecker::changedPath(const std::string& contentDir, int n) {
    return contentDir + "/resources/DiffrentImg/img_different_" + std::to_string(n) + ".png";
}

// Any outcome other than a full read, within the size limit, sets ok to false and returns no
// lines. An empty result alone does not tell a failed read from an empty file, so callers that
// care must look at ok.
std::vector<std::string> LevelChecker::readLevelLines(const std::string& contentDir, bool& ok) {
    std::string text;
    std::string error;
    ok = readBoundedFile(contentDir + "/LevelInfo", kMaxListFileBytes, text, error) ==
         ReadOutcome::Read;
    if (!ok) return {};
    return LevelLine::splitLines(text);
}

std::vector<Finding> LevelChecker::checkLevel(const std::string& contentDir, int n,
                                              const std::string& line) {
    std::string level = "level " + std::to_string(n) + ": ";
    auto areas = LevelLine::parse(line);
    // Without areas there is nothing to compare the pictures against, so a bad line is the level's
    // only finding.
    if (!areas) return {{Problem::BadLine, level + "line is not a valid level entry"}};
    std::vector<Finding> out;
    // A wrong number of entries does not stop the check; the areas that were parsed are still
    // tested against the pictures.
    if (areas->size() != kDifferencesPerLevel)
        out.push_back({Problem::WrongEntryCount,
                       level + std::to_string(areas->size()) + " entries instead of 5"});
    auto original = Image::loadPng(originalPath(contentDir, n));
    auto changed = Image::loadPng(changedPath(contentDir, n));
    if (!original || !changed) {
        out.push_back({Problem::MissingFile, level + "a picture is missing or unreadable"});
        return out;
    }
    // Both pictures must have the game's fixed size, not merely the same size as each other. The
    // first one that differs ends the check.
    for (const Image* img : {&*original, &*changed}) {
        if (img->width() != kPictureWidth || img->height() != kPictureHeight) {
            out.push_back({Problem::WrongPictureSize, level + "a picture is " +
                                                          std::to_string(img->width()) + "x" +
                                                          std::to_string(img->height())});
            return out;
        }
    }
    // checkPair knows nothing of level numbers, so its messages get the prefix here.
    for (Finding& f : checkPair(*original, *changed, *areas)) {
        f.message = level + f.message;
        out.push_back(std::move(f));
    }
    return out;
}

namespace {

// Level numbers of the files in `dir` named prefix + number + ".png".
std::set<int> numberedPictures(const std::string& dir, const std::string& prefix) {
    std::set<int> numbers;
    std::error_code ec;
    // The whole name must match and the number may not start with 0, so img_original_07.png is
    // ignored. The prefix goes into the expression as it is, so it must not hold characters with a
    // special meaning there.
    std::regex pattern(prefix + "([1-9][0-9]*)\\.png");
    // With the error code passed in, a folder that cannot be opened gives an empty set instead of
    // an exception.
    for (const auto& e : std::filesystem::directory_iterator(dir, ec)) {
        std::smatch m;
        std::string name = e.path().filename().string();
        if (std::regex_match(name, m, pattern)) numbers.insert(std::stoi(m[1].str()));
    }
    return numbers;
}

}  // namespace

std::vector<Finding> LevelChecker::checkFileCounts(const std::string& contentDir) {
    bool ok = false;
    std::vector<std::string> lines = readLevelLines(contentDir, ok);
    if (!ok) return {{Problem::MissingFile, "no LevelInfo in " + contentDir}};
    std::vector<Finding> out;
    int count = static_cast<int>(lines.size());
    std::set<int> originals =
        numberedPictures(contentDir + "/resources/OriginalImg", "img_original_");
    std::set<int> changed =
        numberedPictures(contentDir + "/resources/DiffrentImg", "img_different_");
    // Comparing sets rather than sizes finds gaps too: with three lines, pictures 1, 2 and 4 have
    // the right count but do not equal 1, 2, 3.
    std::set<int> expected;
    for (int n = 1; n <= count; ++n) expected.insert(n);
    if (originals != expected)
        out.push_back(
            {Problem::CountMismatch, std::to_string(count) + " level lines but " +
                                         std::to_string(originals.size()) +
                                         " original pictures (or gaps in their numbers)"});
    if (changed != expected)
        out.push_back({Problem::CountMismatch, std::to_string(count) + " level lines but " +
                                                   std::to_string(changed.size()) +
                                                   " changed pictures (or gaps in their numbers)"});
    return out;
}

// Judges a level's notes against its number of areas. A null note is itself a finding and ends the
// check.
std::vector<Finding> LevelChecker::checkChanges(int n, const LevelNote* note,
                                                std::size_t areaCount) {
    std::string level = "level " + std::to_string(n) + ": ";
    if (!note) return {{Problem::MissingNotes, level + "no notes on its changes"}};
    std::vector<Finding> out;
    if (note->changes.size() != areaCount)
        out.push_back({Problem::MissingNotes, level + std::to_string(note->changes.size()) +
                                                  " changes noted for " +
                                                  std::to_string(areaCount) + " areas"});
    // The set folds repeats together, so five changes of one kind leave a single entry and fail
    // the test for a mix below. Unknown names are reported but still count towards the mix.
    std::set<std::string> kinds;
    for (const std::string& c : note->changes) {
        const auto& known = changeKinds();
        if (std::find(known.begin(), known.end(), c) == known.end())
            out.push_back({Problem::UnknownChange, level + "unknown change \"" + c + "\""});
        kinds.insert(c);
    }
    // An empty list of changes lands here as well, and the message then says none, since there is
    // no first kind to read.
    if (kinds.size() < 2)
        out.push_back({Problem::OneKindOfChange,
                       level + "every difference is of one kind (" +
                           (kinds.empty() ? std::string("none") : *kinds.begin()) + ")"});
    // The three counts share one finding, raised when at least one of them is not zero.
    if (note->floating || note->sunk || note->overlapping)
        out.push_back({Problem::Misplaced, level + std::to_string(note->floating) + " floating, " +
                                               std::to_string(note->sunk) + " sunk and " +
                                               std::to_string(note->overlapping) +
                                               " hidden objects"});
    return out;
}

std::string LevelChecker::summary(int n, const std::vector<HitArea>& areas, const LevelNote* note) {
    std::string s = "level " + std::to_string(n);
    if (note) s += " (" + note->setting + ")";
    const HitArea* smallest = nullptr;
    // Sizes are compared by full extents, so a circle counts as 110 x 110 = 12100: a box of 100 x
    // 100 is smaller, one of 120 x 110 larger. On a tie the first area stays.
    for (const HitArea& a : areas)
        if (!smallest || a.spanX() * a.spanY() < smallest->spanX() * smallest->spanY())
            smallest = &a;
    if (smallest) s += ": smallest area " + smallest->describe();
    if (note) {
        s += "; changes:";
        for (std::size_t i = 0; i < note->changes.size(); ++i)
            s += (i ? ", " : " ") + note->changes[i];
    }
    return s;
}

std::vector<Finding> LevelChecker::checkContent(const std::string& contentDir) {
    std::vector<Finding> out = checkFileCounts(contentDir);
    bool ok = false;
    // A failed read needs no report here, as checkFileCounts has already given one; the list is
    // then empty and the loop does not run.
    std::vector<std::string> lines = readLevelLines(contentDir, ok);
    int count = static_cast<int>(lines.size());
    // Levels made by hand (from photos) come without notes, and a note whose level line has
    // changed since speaks for another level: only levels with their own note are held to the
    // mix of kinds. A notes file that is there but unreadable is a fault.
    auto notes = LevelNotes::read(contentDir);
    // A missing notes file is accepted, so only one that exists but could not be read is reported.
    // The error code keeps the test from throwing.
    std::error_code ec;
    if (!notes && std::filesystem::exists(LevelNotes::path(contentDir), ec))
        out.push_back({Problem::MissingNotes, LevelNotes::path(contentDir) + " is unreadable"});
    for (int n = 1; n <= count; ++n) {
        const std::string& line = lines[static_cast<std::size_t>(n - 1)];
        auto f = checkLevel(contentDir, n, line);
        out.insert(out.end(), f.begin(), f.end());
        // checkLevel keeps its parsed areas to itself, so the line is parsed again for their
        // count. If that fails, checkLevel has already reported the line.
        auto areas = LevelLine::parse(line);
        // Notes are matched by position, the first belonging to level 1. The list may be shorter
        // than the level lines, and levels past its end get no note.
        const LevelNote* note = notes && static_cast<std::size_t>(n) <= notes->size()
                                    ? &(*notes)[static_cast<std::size_t>(n - 1)]
                                    : nullptr;
        // Dropping a note whose fingerprint differs treats the level like one without notes, so
        // checkChanges is skipped and no finding is added.
        if (note && note->line != LevelNotes::fingerprint(line)) note = nullptr;
        if (areas && note) {
            auto c = checkChanges(n, note, areas->size());
            out.insert(out.end(), c.begin(), c.end());
        }
    }
    return out;
}

}  // namespace ts::levelgen
