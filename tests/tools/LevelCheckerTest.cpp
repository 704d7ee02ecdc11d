// The level checker and its geometry on small hand-made pictures: each fault a level can have
// is shown to be caught, and a clean pair to pass.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <set>

#include "tools/levelgen/DifferenceMaker.h"
#include "tools/levelgen/HitArea.h"
#include "tools/levelgen/Image.h"
#include "tools/levelgen/LevelChecker.h"
#include "tools/levelgen/LevelLine.h"

namespace ts::levelgen {
namespace {

// In layout units this picture runs from -200 to 200 across and -150 to 150 up, with the origin at
// its centre. The areas in the pair cases are given in those units, the rectangles in pixels from
// the top left.
constexpr int kW = 400, kH = 300;

struct Rect {
    int x, y, w, h;  // pixels
    int r, g, b;
};

// Draws the rectangles in order over plain grey, so a later one covers an earlier one. The case
// with few changed pixels relies on that: it repeats the red square and puts a 6 x 6 black patch
// on it, 36 changed pixels.
Image picture(const std::vector<Rect>& rects) {
    Image img(kW, kH);
    DrawContext ctx(img);
    cairo_set_source_rgb(ctx.get(), 0.5, 0.5, 0.5);
    cairo_paint(ctx.get());
    for (const Rect& r : rects) {
        cairo_rectangle(ctx.get(), r.x, r.y, r.w, r.h);
        // Colours are held as 0 to 255, but cairo takes 0 to 1.
        cairo_set_source_rgb(ctx.get(), r.r / 255.0, r.g / 255.0, r.b / 255.0);
        // Filling also clears the path, so the next rectangle starts fresh and doesn't repaint
        // this one in its own colour.
        cairo_fill(ctx.get());
    }
    return img;
}

// Collapses repeats, so tests compare which kinds of problem were found and not how often. Where
// the number matters, the findings themselves are counted.
std::set<Problem> problemsOf(const std::vector<Finding>& findings) {
    std::set<Problem> s;
    for (const Finding& f : findings) s.insert(f.problem);
    return s;
}

// Pixel (100..130, 100..130) is centred on layout (-85, 35) in a 400 x 300 picture.
const HitArea kAroundSquare{-85, 35, 0, 0};
// The original picture of every pair case shows just this square. The dark one covers the same 30
// x 30 pixels, so swapping them changes 900 pixels and nothing else.
const Rect kRedSquare{100, 100, 30, 30, 230, 40, 40};
const Rect kDarkSquare{100, 100, 30, 30, 40, 40, 40};

// changedRects describes the whole changed picture, not additions to the original: an empty list
// therefore means the red square was cleared away.
struct PairCase {
    const char* name;
    std::vector<Rect> changedRects;
    std::vector<HitArea> areas;
    std::set<Problem> expected;
};

class CheckPairTest : public ::testing::TestWithParam<PairCase> {};

// Compares whole sets, so an extra problem fails as surely as a missing one. In the overlap case
// the circles are 65 apart where 110 is needed; the second begins at x -75 while the square ends
// at -70, so it holds only a sliver and is reported as too small a change as well. The bar 90
// pixels wide reaches x -10, past its circle's edge at -30.
TEST_P(CheckPairTest, ReportsExactlyTheExpectedProblems) {
    const PairCase& c = GetParam();
    Image original = picture({kRedSquare});
    Image changed = picture(c.changedRects);
    auto findings = LevelChecker::checkPair(original, changed, c.areas);
    std::string all;
    for (const Finding& f : findings) all += f.message + "\n";
    EXPECT_EQ(problemsOf(findings), c.expected) << all;
}

// (230, 40, 40) and (40, 130, 60) have nearly the same brightness: a swap between them is
// invisible to some colour-blind players.
INSTANTIATE_TEST_SUITE_P(
    Cases, CheckPairTest,
    ::testing::Values(
        PairCase{"CleanRecolour", {kDarkSquare}, {kAroundSquare}, {}},
        PairCase{"ClearedSquareInBox", {}, {{-85, 35, 100, 100}}, {}},
        PairCase{"ChangeOutsideEveryArea",
                 {kDarkSquare, {300, 200, 20, 20, 0, 0, 0}},
                 {kAroundSquare},
                 {Problem::ChangeOutsideAreas}},
        PairCase{"ChangeStickingOutOfItsCircle",
                 {{100, 100, 90, 30, 40, 40, 40}},
                 {kAroundSquare},
                 {Problem::ChangeOutsideAreas}},
        PairCase{"OverlappingAreas",
                 {kDarkSquare},
                 {kAroundSquare, {-20, 35, 0, 0}},
                 {Problem::AreasOverlap, Problem::ChangeTooSmall}},
        PairCase{"BoxTooNarrow", {kDarkSquare}, {{-85, 35, 80, 120}}, {Problem::AreaTooSmall}},
        PairCase{"AreaLeavingThePicture",
                 {kDarkSquare, {0, 0, 30, 30, 0, 0, 0}},
                 {kAroundSquare, {-190, 140, 0, 0}},
                 {Problem::AreaOutsidePicture}},
        PairCase{"RecolourWithoutBrightnessChange",
                 {{100, 100, 30, 30, 40, 130, 60}},
                 {kAroundSquare},
                 {Problem::LumaTooLow}},
        PairCase{"FewPixelsChanged",
                 {kRedSquare, {110, 110, 6, 6, 0, 0, 0}},
                 {kAroundSquare},
                 {Problem::ChangeTooSmall}},
        PairCase{"FaintChange",
                 {{100, 100, 30, 30, 250, 70, 70}},
                 {kAroundSquare},
                 {Problem::ContrastTooLow}}),
    [](const auto& info) { return std::string(info.param.name); });

// The size must be the only finding: pictures one column apart are not compared pixel by pixel,
// and the empty area list adds nothing.
TEST(CheckPairTest, PicturesOfDifferentSizesAreRefused) {
    Image a(40, 30), b(41, 30);
    EXPECT_EQ(problemsOf(LevelChecker::checkPair(a, b, {})),
              std::set<Problem>{Problem::WrongPictureSize});
}

// Width and height 0 make an area a circle of radius 55; other values make a box centred on its x
// and y.
struct OverlapCase {
    HitArea a, b;
    bool overlap;
};

class HitAreaOverlapTest : public ::testing::TestWithParam<OverlapCase> {};

// Asked both ways round, because a circle against a box must give the same answer as the box
// against the circle. Touching isn't overlapping: circles 110 apart and boxes sharing an edge are
// fine, and one unit closer they overlap.
TEST_P(HitAreaOverlapTest, IsSymmetricAndExact) {
    const OverlapCase& c = GetParam();
    EXPECT_EQ(c.a.overlaps(c.b), c.overlap);
    EXPECT_EQ(c.b.overlaps(c.a), c.overlap);
}

INSTANTIATE_TEST_SUITE_P(
    Shapes, HitAreaOverlapTest,
    ::testing::Values(OverlapCase{{0, 0, 0, 0}, {110, 0, 0, 0}, false},  // circles touching
                      OverlapCase{{0, 0, 0, 0}, {109, 0, 0, 0}, true},
                      OverlapCase{{0, 0, 0, 0}, {78, 78, 0, 0}, false},      // 110.3 apart
                      OverlapCase{{0, 0, 0, 0}, {105, 0, 100, 100}, false},  // box edge at 55
                      OverlapCase{{0, 0, 0, 0}, {104, 0, 100, 100}, true},
                      OverlapCase{{0, 0, 0, 0}, {90, 90, 100, 100}, false},  // corner 56.6 away
                      OverlapCase{{0, 0, 0, 0}, {0, 0, 300, 300}, true},     // circle inside box
                      OverlapCase{{0, 0, 100, 100}, {100, 0, 100, 100}, false},
                      OverlapCase{{0, 0, 100, 100}, {99, 99, 100, 100}, true}));

// The picture reaches 521 sideways and 381.5 up and down. A circle adds 55 to its centre: 466 + 55
// = 521 fits and 467 doesn't; 326 + 55 = 381 fits and 327 doesn't. A box 100 wide adds 50, so 471
// is the last x that fits. Reaching the edge exactly is allowed.
TEST(HitAreaTest, InsidePictureUsesTheFullExtent) {
    EXPECT_TRUE((HitArea{-466, 326, 0, 0}.insidePicture(1042, 763)));
    EXPECT_FALSE((HitArea{-467, 0, 0, 0}.insidePicture(1042, 763)));
    EXPECT_FALSE((HitArea{0, 327, 0, 0}.insidePicture(1042, 763)));
    EXPECT_TRUE((HitArea{471, 0, 100, 100}.insidePicture(1042, 763)));
    EXPECT_FALSE((HitArea{472, 0, 100, 100}.insidePicture(1042, 763)));
}

TEST(LevelLineTest, FormatsTheGamesLineAndReadsItBack) {
    std::vector<HitArea> areas = {{-120, 85, 0, 0}, {300, -40, 180, 140}};
    std::string line = LevelLine::format(areas);
    // Compared as text, so the order of the keys and the lack of spaces are fixed too, not only
    // the values.
    EXPECT_EQ(line, R"({"pos":[{"x":-120,"y":85,"w":0,"h":0},{"x":300,"y":-40,"w":180,"h":140}]})");
    EXPECT_EQ(LevelLine::parse(line), areas);
}

// Besides broken JSON, this covers a missing list, a list of the wrong type, an entry without its
// height, and numbers given as a fraction or in quotes. None of these may be rounded, converted or
// filled in.
TEST(LevelLineTest, RefusesLinesTheGameWouldMisread) {
    for (const char* bad : {"", "{}", R"({"pos":{}})", R"({"pos":[{"x":1,"y":2,"w":0}]})",
                            R"({"pos":[{"x":1.5,"y":2,"w":0,"h":0}]})",
                            R"({"pos":[{"x":"1","y":2,"w":0,"h":0}]})", "{\"pos\":[]"}) {
        EXPECT_FALSE(LevelLine::parse(bad).has_value()) << bad;
    }
}

// The two are meant to undo each other: a final line feed survives as an empty last piece, which
// join turns back into that line feed. A carriage return stays with its line, so splitting alone
// doesn't tidy a file.
TEST(LevelLineTest, SplitKeepsEmptyPiecesAndJoinAddsNoFinalLineFeed) {
    EXPECT_EQ(LevelLine::splitLines("a\nb\n"), (std::vector<std::string>{"a", "b", ""}));
    EXPECT_EQ(LevelLine::splitLines("a\r\nb"), (std::vector<std::string>{"a\r", "b"}));
    EXPECT_EQ(LevelLine::join({"a", "b"}), "a\nb");
}

// All pixels of a w x h rectangle, row by row. The far edges are left out: block(0, 0, 30, 30)
// ends at pixel (29, 29).
std::vector<PixelPos> block(int x0, int y0, int w, int h) {
    std::vector<PixelPos> px;
    for (int y = y0; y < y0 + h; ++y)
        for (int x = x0; x < x0 + w; ++x) px.push_back({x, y});
    return px;
}

// Converts each pixel to layout units for the given picture size before asking the area. An empty
// list counts as held, so callers pass at least one pixel.
bool holds(const HitArea& a, const std::vector<PixelPos>& px, int w, int h) {
    PictureFrame f{w, h};
    return std::all_of(px.begin(), px.end(),
                       [&](const PixelPos& p) { return a.contains(f.pixelX(p.x), f.pixelY(p.y)); });
}

// A 40 x 40 change is about 57 across its diagonal, well within the 110 wide circle.
TEST(FitAreaTest, SmallChangeGetsTheMarkerCircle) {
    auto px = block(500, 300, 40, 40);
    auto a = DifferenceMaker::fitArea(px, 1042, 763);
    ASSERT_TRUE(a.has_value());
    EXPECT_TRUE(a->isCircle());
    EXPECT_TRUE(holds(*a, px, 1042, 763));
}

// 160 pixels can't fit in a circle 110 wide, so a box is needed. Its height must be raised from
// the change's own 20 to the minimum of 100.
TEST(FitAreaTest, LongChangeGetsABoxOfAtLeastTheMinimumSpan) {
    auto px = block(200, 300, 160, 20);
    auto a = DifferenceMaker::fitArea(px, 1042, 763);
    ASSERT_TRUE(a.has_value());
    EXPECT_FALSE(a->isCircle());
    EXPECT_GE(a->w, 160);
    EXPECT_GE(a->h, 100);
    EXPECT_TRUE(holds(*a, px, 1042, 763));
}

// The blocks end exactly on the picture's edges: 1012 + 30 = 1042, 733 + 30 = 763 and 700 + 63 =
// 763. An area centred on such a change would stick out, so it has to be shifted inwards and still
// hold each changed pixel.
TEST(FitAreaTest, ChangeAtTheCornerStaysInsideThePicture) {
    for (auto px : {block(0, 0, 30, 30), block(1012, 733, 30, 30), block(0, 700, 150, 63)}) {
        auto a = DifferenceMaker::fitArea(px, 1042, 763);
        ASSERT_TRUE(a.has_value());
        EXPECT_TRUE(a->insidePicture(1042, 763)) << a->describe();
        EXPECT_TRUE(holds(*a, px, 1042, 763)) << a->describe();
    }
}

// The result is empty in two cases: a change too wide for any allowed area, here 600 pixels, and
// no changed pixels at all.
TEST(FitAreaTest, RefusesChangesTooLargeToBeFair) {
    EXPECT_FALSE(DifferenceMaker::fitArea(block(0, 0, 600, 40), 1042, 763).has_value());
    EXPECT_FALSE(DifferenceMaker::fitArea({}, 1042, 763).has_value());
}

TEST(CheckContentTest, LevelLinesMustMatchThePicturesAndHoldFiveEntries) {
    namespace fs = std::filesystem;
    fs::path dir = fs::temp_directory_path() / ("levelcheck_" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir / "resources/OriginalImg");
    fs::create_directories(dir / "resources/DiffrentImg");
    // Level 1 has four entries and both pictures; level 2 has no pictures at all.
    std::vector<HitArea> four = {
        {-300, 200, 0, 0}, {-100, 200, 0, 0}, {100, 200, 0, 0}, {300, 200, 0, 0}};
    // Level 2 gets the full five entries, so the wrong entry count can come only from level 1.
    std::vector<HitArea> five = four;
    five.push_back({0, -200, 0, 0});
    std::ofstream(dir / "LevelInfo") << LevelLine::format(four) << "\n" << LevelLine::format(five);
    // The same blank picture is saved as both original and changed, so none of level 1's areas
    // holds a change.
    Image blank(kPictureWidth, kPictureHeight);
    ASSERT_TRUE(blank.writePng(LevelChecker::originalPath(dir.string(), 1)));
    ASSERT_TRUE(blank.writePng(LevelChecker::changedPath(dir.string(), 1)));

    // Both results are collected before the folder is deleted, and only then judged, so a failed
    // expectation leaves nothing behind.
    std::set<Problem> counts = problemsOf(LevelChecker::checkFileCounts(dir.string()));
    std::set<Problem> all = problemsOf(LevelChecker::checkContent(dir.string()));
    fs::remove_all(dir);
    // Two level lines stand against one pair of pictures; the file count check must report that
    // and nothing more.
    EXPECT_EQ(counts, std::set<Problem>{Problem::CountMismatch});
    // checkContent may report other problems for such a bare folder, so these look for single
    // members instead of comparing the whole set.
    EXPECT_TRUE(all.count(Problem::WrongEntryCount));
    EXPECT_TRUE(all.count(Problem::MissingFile));
    EXPECT_TRUE(all.count(Problem::ChangeTooSmall));  // identical pictures: nothing to find
}

TEST(CheckContentTest, NotedLevelsMustMixKindsAndOthersAreLeftToThePictures) {
    namespace fs = std::filesystem;
    fs::path dir = fs::temp_directory_path() / ("levelnotes_" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    // The two lines must differ, because a note is tied to its level by the fingerprint of the
    // level's line.
    const std::string one = LevelLine::format({{0, 0, 0, 0}}),
                      two = LevelLine::format({{10, 0, 0, 0}});
    std::ofstream(dir / "LevelInfo") << one << "\n" << two;
    // Reads the folder anew at each call, so the same check can be made before the notes exist and
    // again after they are damaged.
    auto problems = [&] { return problemsOf(LevelChecker::checkContent(dir.string())); };
    std::set<Problem> withoutNotes = problems();
    // Level 1's note is its own; level 2's was written for a level that had another line.
    ASSERT_TRUE(LevelNotes::write({{"beach", {"moved"}, LevelNotes::fingerprint(one)},
                                   {"beach", {"moved"}, LevelNotes::fingerprint(one)}},
                                  dir.string()));
    // Both notes name a single kind of change, but the second carries the fingerprint of the first
    // line. It doesn't match level 2, so only level 1 may be faulted for it.
    auto findings = LevelChecker::checkContent(dir.string());
    // Cuts the notes off in mid-text. A damaged notes file has to be reported, while a folder with
    // none is accepted.
    std::ofstream(LevelNotes::path(dir.string())) << "{\"levels\": [";
    std::set<Problem> unreadable = problems();
    fs::remove_all(dir);
    EXPECT_FALSE(withoutNotes.count(Problem::MissingNotes));
    EXPECT_FALSE(withoutNotes.count(Problem::OneKindOfChange));
    int oneKind = 0;
    for (const Finding& f : findings)
        if (f.problem == Problem::OneKindOfChange) {
            ++oneKind;
            // The match is at the start and includes the colon, so a message about level 12
            // wouldn't pass for level 1.
            EXPECT_EQ(f.message.rfind("level 1: ", 0), 0u) << f.message;
        }
    EXPECT_EQ(oneKind, 1);
    EXPECT_TRUE(unreadable.count(Problem::MissingNotes));
}

// changes lists the kinds noted for a level, and areas is how many areas its line has; the two
// counts are expected to agree.
struct ChangesCase {
    const char* name;
    std::vector<std::string> changes;
    std::size_t areas;
    std::set<Problem> expected;
};

class CheckChangesTest : public ::testing::TestWithParam<ChangesCase> {};

// Two notes for five areas fail on the count alone, since they are of two kinds. An empty list
// fails twice: it is too short and it lacks a second kind. One unknown word among known kinds is
// reported by itself.
TEST_P(CheckChangesTest, NeedsOneKnownKindPerAreaAndTwoKindsAtLeast) {
    const ChangesCase& c = GetParam();
    LevelNote note{"beach", c.changes, ""};
    EXPECT_EQ(problemsOf(LevelChecker::checkChanges(7, &note, c.areas)), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CheckChangesTest,
    ::testing::Values(
        ChangesCase{"TwoKinds", {"moved", "moved", "removed", "moved", "moved"}, 5, {}},
        ChangesCase{"AllKinds",
                    {"added", "recoloured", "mirrored", "pattern changed", "detail changed"},
                    5,
                    {}},
        ChangesCase{"OneKind",
                    {"removed", "removed", "removed", "removed", "removed"},
                    5,
                    {Problem::OneKindOfChange}},
        ChangesCase{"Unknown",
                    {"moved", "removed", "shaken", "moved", "moved"},
                    5,
                    {Problem::UnknownChange}},
        ChangesCase{"FewerThanAreas", {"moved", "removed"}, 5, {Problem::MissingNotes}},
        ChangesCase{"None", {}, 5, {Problem::MissingNotes, Problem::OneKindOfChange}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(CheckChangesTest, AThingFloatingSunkOrHiddenFailsTheLevel) {
    LevelNote note{"pond", {"moved", "removed", "part removed", "part count changed", "added"}, ""};
    // The unaltered note passes with five changes for five areas, so whatever is found below comes
    // from the one counter that was set.
    EXPECT_TRUE(LevelChecker::checkChanges(4, &note, 5).empty());
    // Goes through the three counters by pointer to member, so each one is shown to fail the level
    // by itself.
    for (int LevelNote::*field :
         {&LevelNote::floating, &LevelNote::sunk, &LevelNote::overlapping}) {
        // A fresh copy each time, so a counter set in an earlier pass doesn't carry over.
        LevelNote bad = note;
        bad.*field = 1;
        EXPECT_EQ(problemsOf(LevelChecker::checkChanges(4, &bad, 5)),
                  std::set<Problem>{Problem::Misplaced});
    }
}

TEST(CheckChangesTest, ALevelWithoutNotesFails) {
    // A null note stands for a level that has none; it must give a finding, not a crash.
    EXPECT_EQ(problemsOf(LevelChecker::checkChanges(3, nullptr, 5)),
              std::set<Problem>{Problem::MissingNotes});
}

// Walks the change types by number, so a type added to the generator without a matching name in
// changeKinds() fails here. The search compares iterators from separate calls, so changeKinds()
// has to return the same container each time.
TEST(CheckChangesTest, EveryKindTheGeneratorMakesIsKnownToTheChecker) {
    for (int t = 0; t < kChangeTypeCount; ++t) {
        std::string name = changeName(static_cast<ChangeType>(t));
        EXPECT_NE(std::find(changeKinds().begin(), changeKinds().end(), name), changeKinds().end())
            << name;
    }
}

TEST(LevelNotesTest, FingerprintTellsLinesApart) {
    // Empty text gives the starting value of 64-bit FNV-1a, the same number the content manifest's
    // digest is expected to give.
    EXPECT_EQ(LevelNotes::fingerprint(""), "cbf29ce484222325");
    EXPECT_EQ(LevelNotes::fingerprint("a").size(), 16u);
    EXPECT_NE(LevelNotes::fingerprint("{\"pos\":[1]}"), LevelNotes::fingerprint("{\"pos\":[2]}"));
}

TEST(LevelNotesTest, FormatReadsBackAndRefusesMalformedText) {
    std::vector<LevelNote> notes = {
        {"beach", {"moved", "removed"}, LevelNotes::fingerprint("{\"pos\":[]}")},
        {"city at night", {"pattern changed", "added", "moved"}, ""}};
    // Only the second note gets subjects and counts; the first keeps its defaults, so reading back
    // is tested both with and without them. The brackets and spaces in the names have to survive
    // as well.
    notes[1].subjects = {"mug handle", "pebble (small)", "taxi"};
    notes[1].objects = 84;
    notes[1].overlapping = 2;
    std::string text = LevelNotes::format(notes);
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 4);  // one level a line
    auto back = LevelNotes::parse(text);
    ASSERT_TRUE(back.has_value());
    // Compares whole notes, so a field that format forgets to write shows up as a difference.
    EXPECT_EQ(*back, notes);
    // Covers empty text, a wrong outer type, and wrong types at each level inside: the list, the
    // setting and a single change. One bad value refuses the whole text.
    for (const char* bad : {"", "[]", "{\"levels\": 3}", "{\"levels\": [{\"setting\": 1}]}",
                            "{\"levels\": [{\"setting\": \"a\", \"changes\": [2]}]}"})
        EXPECT_FALSE(LevelNotes::parse(bad).has_value()) << bad;
}

TEST(LevelSummaryTest, NamesTheSettingTheSmallestAreaAndTheKinds) {
    LevelNote note{"bakery", {"moved", "resized"}, ""};
    // The circle counts by its full width of 110, which puts it below the 140 x 100 box. By its
    // round surface, about 9503, it would also come below a 100 x 100 box with 10000, and the last
    // check here expects the opposite.
    std::vector<HitArea> areas = {{0, 0, 300, 200}, {100, 50, 0, 0}, {-200, 0, 140, 100}};
    EXPECT_EQ(LevelChecker::summary(12, areas, &note),
              "level 12 (bakery): smallest area circle at (100, 50); changes: moved, resized");
    // A 100 x 100 box is smaller than the 110-wide circle.
    areas.push_back({300, -200, 100, 100});
    // Only the part naming the smallest area is searched for, as the exact wording of the rest is
    // fixed by the check above.
    EXPECT_NE(LevelChecker::summary(12, areas, &note).find("box 100x100 at (300, -200)"),
              std::string::npos);
}

}  // namespace
}  // namespace ts::levelgen
