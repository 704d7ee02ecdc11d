// levelgen: draws the level pictures and writes the level file.
//   levelgen [--out DIR] [--count N] [--seed S] [--jobs J] [--preview DIR] [--sheets DIR]
// --preview also writes, per level, both pictures stacked with the hit areas outlined, for
// reviewing the art and the fairness of the differences by eye; --sheets writes contact sheets
// of every original, one round of the settings a sheet, to look over all settings at once.
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "tools/levelgen/LevelChecker.h"
#include "tools/levelgen/LevelGenerator.h"
#include "tools/levelgen/LevelLine.h"

using namespace ts::levelgen;

namespace {

// Draws the original above the changed picture on one reduced sheet and outlines the hit areas on
// the lower one only, so the upper one stays clear for comparison.
void writePreview(const Level& level, const std::string& dir) {
    const double scale = 0.6;
    const int w = static_cast<int>(kPictureWidth * scale),
              h = static_cast<int>(kPictureHeight * scale);
    Image sheet(w, 2 * h + 6);
    {
        // The inner block ends this drawing context before writePng is called on the sheet.
        DrawContext ctx(sheet);
        cairo_t* cr = ctx.get();
        cairo_scale(cr, scale, scale);
        cairo_set_source_surface(cr, level.original.surface(), 0, 0);
        cairo_paint(cr);
        // Everything after cairo_scale is in picture units, so an offset in sheet pixels has to be
        // divided by the scale. With h = 600 the top is 606 / 0.6 = 1010 units, which lands on
        // sheet row 606, just below the gap.
        double top = (h + 6) / scale;
        cairo_set_source_surface(cr, level.changed.surface(), 0, top);
        cairo_paint(cr);
        PictureFrame f{kPictureWidth, kPictureHeight};
        cairo_set_source_rgb(cr, 1, 0, 0);
        cairo_set_line_width(cr, 3);
        for (const HitArea& a : level.areas) {
            double px = f.toPixelX(a.x), py = f.toPixelY(a.y) + top;
            // Without a new sub-path, cairo_arc would join the previous outline to the start of
            // this circle with a straight line.
            cairo_new_sub_path(cr);
            if (a.isCircle())
                cairo_arc(cr, px, py, kCircleRadius, 0, 6.2832);
            else
                cairo_rectangle(cr, px - a.w / 2.0, py - a.h / 2.0, a.w, a.h);
        }
        // One stroke draws all the outlines gathered in the path. The line width of 3 is scaled
        // too, so it comes out as 1.8 pixels.
        cairo_stroke(cr);
    }
    sheet.writePng(dir + "/preview_" + std::to_string(level.number) + ".png");
}

// Both thumbnailOf and writeSheets derive the thumbnail size from this scale, which keeps the grid
// cells and the thumbnails the same size.
constexpr double kThumbScale = 0.25;
constexpr int kSheetColumns = 5;

// Makes the small copy that is kept for the contact sheets. The worker's full-size pictures go
// away with its level after each round, so memory grows only by thumbnails.
Image thumbnailOf(const Image& picture) {
    Image t(static_cast<int>(kPictureWidth * kThumbScale),
            static_cast<int>(kPictureHeight * kThumbScale));
    DrawContext ctx(t);
    cairo_scale(ctx.get(), kThumbScale, kThumbScale);
    cairo_set_source_surface(ctx.get(), picture.surface(), 0, 0);
    cairo_paint(ctx.get());
    return t;
}

// Cuts the thumbnails into groups of kThemeCount and writes each group as a grid. A level without
// a thumbnail leaves its cell in the background colour. Returns false if a sheet could not be
// written, but still tries the others.
bool writeSheets(const std::vector<std::optional<Image>>& thumbs, const std::string& dir) {
    const int perSheet = kThemeCount, gap = 6;
    const int tw = static_cast<int>(kPictureWidth * kThumbScale),
              th = static_cast<int>(kPictureHeight * kThumbScale);
    // Rounds up, so a partly filled last row still gets room: 12 pictures in 5 columns need (12 +
    // 4) / 5 = 3 rows.
    const int rows = (perSheet + kSheetColumns - 1) / kSheetColumns;
    bool ok = true;
    for (std::size_t first = 0; first < thumbs.size(); first += perSheet) {
        Image sheet(kSheetColumns * (tw + gap) + gap, rows * (th + gap) + gap);
        {
            DrawContext ctx(sheet);
            cairo_t* cr = ctx.get();
            cairo_set_source_rgb(cr, 0.2, 0.2, 0.22);
            cairo_paint(cr);
            for (int k = 0; k < perSheet && first + k < thumbs.size(); ++k) {
                if (!thumbs[first + k]) continue;
                int col = k % kSheetColumns, row = k / kSheetColumns;
                cairo_set_source_surface(cr, thumbs[first + k]->surface(), gap + col * (tw + gap),
                                         gap + row * (th + gap));
                cairo_paint(cr);
            }
        }
        // writePng stands left of the && so that it runs even after an earlier sheet has failed.
        // Names count levels from 1 and stop at the last one: with 12 a sheet and 40 levels, the
        // last is originals_37-40.png.
        ok = sheet.writePng(dir + "/originals_" + std::to_string(first + 1) + "-" +
                            std::to_string(std::min(first + perSheet, thumbs.size())) + ".png") &&
             ok;
    }
    return ok;
}

// Accepts the text only if strtoull consumed it to the end: "12x" stops at the x and "" consumes
// nothing, so both fail. `out` is overwritten even then, which does no harm in main because it
// exits with the usage text.
bool parseNumber(const char* s, unsigned long long& out) {
    char* end = nullptr;
    out = std::strtoull(s, &end, 10);
    return end && *end == '\0' && end != s;
}

}  // namespace

int main(int argc, char** argv) {
    std::string out = "content", preview, sheets;
    unsigned long long count = 40, seed = LevelGenerator::kDefaultSeed;
    // hardware_concurrency may return 0 when the number is unknown, and at least one worker is
    // needed.
    unsigned long long jobs = std::max(1u, std::thread::hardware_concurrency());
    // An option without its value, a malformed number, or a zero for --count or --jobs matches no
    // branch and ends in the usage text with exit code 2.
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        bool hasValue = i + 1 < argc;
        if (a == "--out" && hasValue) {
            out = argv[++i];
        } else if (a == "--preview" && hasValue) {
            preview = argv[++i];
        } else if (a == "--sheets" && hasValue) {
            sheets = argv[++i];
        } else if (a == "--count" && hasValue && parseNumber(argv[i + 1], count) && count > 0) {
            // The condition only peeked at the value through argv[i + 1], so it is skipped here.
            ++i;
        } else if (a == "--seed" && hasValue && parseNumber(argv[i + 1], seed)) {
            ++i;
        } else if (a == "--jobs" && hasValue && parseNumber(argv[i + 1], jobs) && jobs > 0) {
            ++i;
        } else {
            std::fprintf(
                stderr,
                "usage: levelgen [--out DIR] [--count N] [--seed S] [--jobs J] [--preview DIR] "
                "[--sheets DIR]\n");
            return 2;
        }
    }
    const int n = static_cast<int>(count);
    // Each level has its own slot in these vectors, sized before the threads start. Workers
    // therefore write without a lock, and the output is in level order whichever thread finishes
    // first. Resizing them while workers run would break this.
    std::vector<std::string> lines(static_cast<std::size_t>(n));
    std::vector<std::string> reports(static_cast<std::size_t>(n));
    std::vector<std::optional<Image>> thumbs(static_cast<std::size_t>(n));
    std::vector<LevelNote> notes(static_cast<std::size_t>(n));
    std::atomic<int> next{1};
    std::atomic<bool> failed{false};
    auto worker = [&] {
        // The atomic increment hands each number to exactly one worker. A worker stops at the
        // first number above n.
        for (int number = next++; number <= n; number = next++) {
            auto level = LevelGenerator::generate(number, seed);
            std::size_t i = static_cast<std::size_t>(number - 1);
            if (!level) {
                reports[i] =
                    "level " + std::to_string(number) + ": no fair set of differences found";
                // A failed level does not stop the run, so one run reports every level that fails.
                failed = true;
                continue;
            }
            if (!LevelGenerator::writePictures(*level, out)) {
                reports[i] = "level " + std::to_string(number) + ": cannot write pictures";
                failed = true;
                continue;
            }
            if (!preview.empty()) writePreview(*level, preview);
            if (!sheets.empty()) thumbs[i] = thumbnailOf(level->original);
            lines[i] = LevelLine::format(level->areas);
            notes[i] = LevelGenerator::noteOf(*level);
            // to_string prints six decimals and the first four characters are kept: 0.734512
            // becomes 0.73.
            std::string r = "level " + std::to_string(number) + " (" + themeName(level->theme) +
                            ", difficulty " + std::to_string(level->difficulty).substr(0, 4) + "):";
            for (const Difference& d : level->differences) r += "\n    " + d.describe(level->scene);
            reports[i] = r;
        }
    };
    std::vector<std::thread> pool;
    // More threads than levels would find nothing to do: 16 jobs for 3 levels start 3 threads.
    for (unsigned long long j = 0; j < std::min<unsigned long long>(jobs, count); ++j)
        pool.emplace_back(worker);
    // The slots may be read only after the joins, which also make the workers' writes visible to
    // this thread.
    for (auto& t : pool) t.join();
    for (const std::string& r : reports) std::printf("%s\n", r.c_str());
    // Leaves the level file and the notes unwritten if a level failed, although the pictures of
    // the other levels are already in the folder by now.
    if (failed) return 1;
    if (!LevelGenerator::writeLevelInfo(lines, out)) {
        std::fprintf(stderr, "cannot write %s/LevelInfo\n", out.c_str());
        return 1;
    }
    if (!LevelNotes::write(notes, out)) {
        std::fprintf(stderr, "cannot write %s\n", LevelNotes::path(out).c_str());
        return 1;
    }
    // Comes after the level file and the notes are written, so a run that failed earlier removes
    // no pictures.
    LevelGenerator::removeStalePictures(out, n);
    if (!sheets.empty() && !writeSheets(thumbs, sheets)) {
        std::fprintf(stderr, "cannot write the contact sheets to %s\n", sheets.c_str());
        return 1;
    }
    std::printf("wrote %d levels to %s\n", n, out.c_str());
    return 0;
}
