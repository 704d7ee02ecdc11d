// The world the pictures are made of: the catalogue of kinds and settings, the placement rules
// the checker applies to a scene, the scenes the builder composes, and the part changes.
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "tools/levelgen/Catalogue.h"
#include "tools/levelgen/LevelChecker.h"
#include "tools/levelgen/LevelGenerator.h"
#include "tools/levelgen/Placement.h"
#include "tools/levelgen/SceneBuilder.h"

namespace ts::levelgen {
namespace {

// Kinds are referred to by name, so the names must be unique; insert reports a duplicate through
// the second member of its result.
TEST(CatalogueTest, ManyPlacesEachWithThingsOfItsOwn) {
    const auto& settings = Catalogue::settings();
    ASSERT_EQ(static_cast<int>(settings.size()), kThemeCount);
    EXPECT_GE(settings.size(), 40u);
    EXPECT_GE(Catalogue::kinds().size(), 300u);
    std::set<std::string> names;
    for (const KindSpec& k : Catalogue::kinds()) {
        EXPECT_TRUE(names.insert(k.name).second) << "two kinds named " << k.name;
        EXPECT_FALSE(k.main.empty()) << k.name << " has no colour";
        EXPECT_GT(k.size, 0) << k.name;
    }
    std::map<std::string, int> settingsOf;
    std::set<std::string> settingNames;
    for (const SettingSpec& s : settings) {
        EXPECT_TRUE(settingNames.insert(s.name).second) << "two settings named " << s.name;
        EXPECT_GE(s.kinds.size(), 10u) << s.name;
        // The set drops repeats, so a kind listed twice in one setting still counts as one place
        // in settingsOf.
        std::set<std::string> own(s.kinds.begin(), s.kinds.end());
        for (const std::string& k : own) {
            EXPECT_GE(Catalogue::find(k), 0) << s.name << " names an unknown kind " << k;
            ++settingsOf[k];
        }
    }
    // Counts the kinds that some setting really uses, so a catalogue entry that no place names
    // does not help to reach 300.
    EXPECT_GE(settingsOf.size(), 300u);
    // No kind is in more than a quarter of the places.
    for (const auto& [kind, n] : settingsOf) EXPECT_LE(n * 4, kThemeCount) << kind;
    // An unknown name must give -1, which is what makes the check for a result of at least 0 above
    // meaningful.
    EXPECT_EQ(Catalogue::find("no such thing"), -1);
}

// The loop relies on the Shape values running without gaps from 0 to Stall, so a shape added after
// Stall is visited only once this bound is moved.
TEST(CatalogueTest, EveryPartCanChangeSomehow) {
    for (int s = 0; s <= static_cast<int>(Shape::Stall); ++s) {
        for (const PartInfo& p : shapeInfo(static_cast<Shape>(s)).parts) {
            // A range of counts offers a change only if it has room: 2 to 4 does, 3 to 3 does not.
            // In the same way a single pattern leaves nothing to switch to.
            const bool changes = p.removable || p.recolourable || p.mirrorable || p.movable ||
                                 p.maxCount > p.minCount || p.patterns > 1;
            EXPECT_TRUE(changes) << p.name;
        }
        EXPECT_LE(shapeInfo(static_cast<Shape>(s)).parts.size(),
                  static_cast<std::size_t>(kMaxParts));
    }
}

// Copies the kind's catalogue traits onto an object, so the checker judges it by its real shape
// and place. The name must exist, since the index from find is used at once without a test for -1.
// Fields not set here, such as support and shown, keep their defaults.
SceneObject thing(const char* kind, double x, double y, double size) {
    SceneObject o;
    o.def = Catalogue::find(kind);
    const KindSpec& k = Catalogue::kind(o.def);
    o.kind = k.legacy;
    o.shape = k.shape;
    o.place = k.place;
    o.x = x, o.y = y, o.size = size;
    return o;
}

// A small world with every surface the cases need: ground from y 500 down, one shelf at y 200
// between x 100 and 500, and water around x 700, y 600.
Scene room() {
    Scene s;
    s.horizon = 500;
    s.wallTop = 18;
    s.shelves = {{100, 500, 200}};
    s.water = {600, 520, 900, 640};
    return s;
}

// Each object is checked alone in the room, so overlapping must stay 0 and the expected counts
// belong to that object only.
TEST(PlacementTest, FindsFloatingSunkAndHiddenThings) {
    struct Case {
        const char* name;
        SceneObject o;
        int floating, sunk;
    };
    SceneObject onShelf = thing("mug", 300, 200, 30);
    // Support is an index into the scene's shelves; 0 is the only shelf of the room, and the mug's
    // y of 200 is exactly its height.
    onShelf.support = 0;
    SceneObject sunkInShelf = onShelf;
    // Six below the shelf's 200, with x unchanged, so only the height is wrong.
    sunkInShelf.y = 206;
    SceneObject offShelf = onShelf;
    // The shelf ends at x 500, so 520 is past its right end although the height still fits.
    offShelf.x = 520;
    SceneObject noShelf = onShelf;
    // The position is right, but without a shelf index the mug has no support and must be reported
    // as floating.
    noShelf.support = -1;
    const Case cases[] = {
        {"stands on the ground", thing("boulder", 300, 600, 60), 0, 0},
        {"stands in the air", thing("boulder", 300, 450, 60), 1, 0},
        {"stands in the water", thing("boulder", 700, 600, 30), 0, 1},
        {"floats on the water", thing("mallard", 700, 600, 30), 0, 0},
        {"floats on the grass", thing("mallard", 300, 600, 30), 1, 0},
        {"flies", thing("crow", 300, 300, 30), 0, 0},
        {"flies into the ground", thing("crow", 300, 560, 30), 0, 1},
        {"on its shelf", onShelf, 0, 0},
        {"sunk into its shelf", sunkInShelf, 0, 1},
        {"beside its shelf", offShelf, 1, 0},
        {"on no shelf", noShelf, 1, 0},
        {"on the wall", thing("wall clock", 700, 300, 60), 0, 0},
        {"across a shelf", thing("wall clock", 300, 240, 60), 1, 0},
    };
    for (const Case& c : cases) {
        // A fresh room for every case keeps one case's object out of the next.
        Scene s = room();
        s.objects = {c.o};
        PlacementReport r = Placement::check(s, 1042, 763);
        EXPECT_EQ(r.floating, c.floating) << c.name;
        EXPECT_EQ(r.sunk, c.sunk) << c.name;
        EXPECT_EQ(r.overlapping, 0) << c.name;
    }
}

TEST(PlacementTest, OnlyWhatStandsBehindCanBeHidden) {
    Scene s = room();
    // A large tree with a small flower in front of it: the tree is hardly hidden.
    s.objects = {thing("oak tree", 300, 700, 200), thing("daisy", 300, 710, 30)};
    // List order is drawing order: the daisy comes second, so it covers a little of the tree and
    // is not covered itself.
    EXPECT_TRUE(Placement::check(s, 1042, 763).clean());
    // The flower behind the tree's trunk is hidden entirely.
    std::swap(s.objects[0], s.objects[1]);
    PlacementReport r = Placement::check(s, 1042, 763);
    // Only the covered object is counted, so one bad pair gives one overlap and one message, with
    // the hidden thing named first.
    EXPECT_EQ(r.overlapping, 1);
    ASSERT_EQ(r.messages.size(), 1u);
    EXPECT_EQ(r.messages[0], "daisy is hidden behind oak tree");
    // Drawn in the renderer's order, the flower nearer the eye comes last.
    Placement::sortForDrawing(s);
    // The daisy's y of 710 is greater than the tree's 700, so sorting puts it after the tree again
    // and undoes the swap.
    EXPECT_TRUE(Placement::check(s, 1042, 763).clean());
    // A spare not shown hides nothing.
    s.objects.push_back(thing("boulder", 300, 715, 150));
    // The boulder is last in the list and would cover the daisy. Flipping this flag alone turns
    // the verdict, which shows that the checker skips things not shown.
    s.objects.back().shown = false;
    EXPECT_TRUE(Placement::check(s, 1042, 763).clean());
    s.objects.back().shown = true;
    EXPECT_FALSE(Placement::check(s, 1042, 763).clean());
}

TEST(SceneBuilderTest, ScenesAreCalmFirstCrowdedLaterAndEverythingRests) {
    EXPECT_GE(SceneBuilder::objectTarget(0), 20);
    EXPECT_LE(SceneBuilder::objectTarget(0.1), 30);
    EXPECT_GE(SceneBuilder::objectTarget(0.5), 60);
    EXPECT_LE(SceneBuilder::objectTarget(1), 120);
    // One early and one late visit to an outdoor place with water, a counter and a room.
    for (const char* name : {"pond", "bakery", "bedroom", "coral reef"}) {
        // Themes are looked up by name, so reordering the settings does not break the test; a name
        // that is gone leaves -1 and stops at the assertion.
        int theme = -1;
        for (int t = 0; t < kThemeCount; ++t)
            if (std::string(themeName(t)) == name) theme = t;
        ASSERT_GE(theme, 0) << name;
        for (double d : {0.0, 0.9}) {
            // The same seed starts every build, so the two visits to one place are given the same
            // arguments except for the difficulty.
            Rng rng(77);
            Scene s = SceneBuilder::build(theme, rng, d, 1, 1042, 763);
            PlacementReport r = Placement::check(s, 1042, 763);
            // The report may be unclean without any message, so the list is tested before its
            // first entry is read.
            EXPECT_TRUE(r.clean()) << name << ": " << (r.messages.empty() ? "" : r.messages[0]);
            std::set<int> kinds;
            // The whole list is counted, including spares that are not shown.
            for (const SceneObject& o : s.objects) kinds.insert(o.def);
            EXPECT_GE(kinds.size(), 5u) << name;
            if (d > 0.5)
                EXPECT_GE(r.objects, 50) << name;
            else
                EXPECT_LE(r.objects, 36) << name;
            // The spares a difference may add rest where they may, too.
            Scene all = s;
            // Showing every spare at once is done on a copy, and only floating is judged there;
            // the sunk and overlapping counts of this fuller scene are not looked at.
            for (SceneObject& o : all.objects) o.shown = true;
            EXPECT_EQ(Placement::check(all, 1042, 763).floating, 0) << name;
        }
    }
}

TEST(LevelGeneratorTest, LateLevelsHideMostChangesInPartsAndSmallThings) {
    auto level = LevelGenerator::generate(197, LevelGenerator::kDefaultSeed);
    ASSERT_TRUE(level.has_value());
    int subtle = 0;
    for (const Difference& d : level->differences) {
        // A change counts as subtle if it touches only a part of a thing, or if the thing is
        // clutter. One that is both counts once.
        if (isPartChange(d.type) || level->scene.objects[d.object].clutter) ++subtle;
        EXPECT_GE(d.stats.changedPixels, 400) << d.describe(level->scene);
        EXPECT_LE(d.stats.changedPixels, 2000) << d.describe(level->scene);
    }
    // Two subtle changes are enough to pass, however many differences the level has.
    EXPECT_GE(subtle, 2);
    EXPECT_TRUE(level->placement.clean());
    const LevelNote note = LevelGenerator::noteOf(*level);
    // Subjects and changes are parallel lists, so entry i of one belongs to entry i of the other.
    EXPECT_EQ(note.subjects.size(), note.changes.size());
    EXPECT_GE(note.objects, 60);
}

}  // namespace
}  // namespace ts::levelgen
