// The templates, clips, pictures and texts that the game code relies on, checked against what
// it expects of them: marker visibility by alpha, collider shapes, the level button's
// hierarchy, effects that are over before they are destroyed, a picture pair for every level.
#include <set>

#include "ContentFixture.h"
#include "platform/fx/Animator.h"
#include "platform/fx/ParticleEmitter.h"
#include "platform/l10n/Localization.h"
#include "platform/physics2d/Colliders.h"
#include "platform/resources/SpriteData.h"
#include "platform/scene/Button.h"
#include "platform/scene/Image.h"
#include "platform/scene/Label.h"

namespace content_test {
namespace {

// Each test gets its own harness and an empty holder object, so nothing cloned in one test reaches
// the next. Tests of single templates clone them by name under the holder, then inspect the
// components or step time and look again. Time moves only when a test steps or runs the harness,
// so the order of triggers, steps and reads is part of what is checked. The last two tests instead
// search JSON content for values and hold them against the level count and the translation table.
class TemplateTest : public ContentTest {
  protected:
    void SetUp() override {
        ContentTest::SetUp();
        h = makeHarness();
        holder = &h->engine().createObject("Holder");
    }
    ts::Object& clone(const char* name) {
        ts::Object* o = h->engine().instantiate(name, holder);
        EXPECT_NE(o, nullptr) << name;
        return *o;
    }
    std::unique_ptr<ts::Harness> h;
    // Borrowed from the engine inside h, so it is usable only while h lives.
    ts::Object* holder = nullptr;
};

TEST_F(TemplateTest, RingMarkerIsHiddenUntilFoundAndNeverHidesAgain) {
    // Capturing starts before the clone, so problems logged while instantiating count too.
    ts::log::LogCapture cap;
    ts::Object& ring = clone("CircleImg");
    EXPECT_EQ(ring.childCount(), 0u);
    ASSERT_NE(ring.get<ts::CircleCollider2D>(), nullptr);
    EXPECT_FLOAT_EQ(ring.get<ts::CircleCollider2D>()->radius, 55.0f);
    EXPECT_EQ(ring.get<ts::CircleCollider2D>()->offset, (ts::Vec2{0, 0}));
    auto& img = *ring.get<ts::Image>();
    EXPECT_EQ(img.color.a, 0.0f);
    h->runFor(1.0);
    EXPECT_EQ(img.color.a, 0.0f) << "an unfound marker shows nothing";

    auto& anim = *ring.get<ts::Animator>();
    // No step runs between the trigger and the next check, so setTrigger itself must already raise
    // the alpha.
    anim.setTrigger("IsFill");
    EXPECT_GT(img.color.a, 0.0f) << "found from the frame the animation starts";
    float lowest = img.color.a;
    for (int i = 0; i < 600; ++i) {
        // IsGo fires after 200 steps, leaving 400 for its animation; lowest covers both phases and
        // the moment between them.
        if (i == 200) anim.setTrigger("IsGo");
        h->step();
        lowest = std::min(lowest, img.color.a);
    }
    EXPECT_GT(lowest, 0.5f);
    // Read only after the last step, so offsets during the wiggle are allowed.
    EXPECT_EQ(ring.localPosition, (ts::Vec3{0, 0, 0})) << "the wiggle leaves no offset";
    EXPECT_EQ(problemLines(cap), std::vector<std::string>{});
}

TEST_F(TemplateTest, BoxMarkerIsABareCenteredCollider) {
    ts::Object& box = clone("SquareImg");
    EXPECT_EQ(box.childCount(), 0u);
    ASSERT_NE(box.get<ts::BoxCollider2D>(), nullptr);
    EXPECT_EQ(box.get<ts::BoxCollider2D>()->offset, (ts::Vec2{0, 0}));
    EXPECT_EQ(box.get<ts::Image>(), nullptr);
}

TEST_F(TemplateTest, EffectsAreOverBeforeTheyAreDestroyed) {
    // Level play destroys every effect 2 s after cloning it; nothing may still be flying then.
    for (const char* name : {"Explosion09", "WrongImg", "CFX_Firework_Trails_Gravity"}) {
        SCOPED_TRACE(name);
        ts::Object& fx = clone(name);
        std::vector<ts::ParticleEmitter*> emitters;
        // Emitters may sit at any depth, so the walk starts with the clone itself and takes in all
        // its descendants.
        std::vector<ts::Object*> todo{&fx};
        while (!todo.empty()) {
            ts::Object* o = todo.back();
            todo.pop_back();
            if (auto* e = o->get<ts::ParticleEmitter>()) emitters.push_back(e);
            for (ts::Object* c : o->children()) todo.push_back(c);
        }
        ASSERT_FALSE(emitters.empty());
        h->step();
        size_t alive = 0;
        for (auto* e : emitters) alive += e->particles().size();
        // The sum needs just one emitter with particles here, while the zero below needs every
        // emitter to be empty.
        EXPECT_GT(alive, 0u) << "the effect shows at once";
        // Stops just short of the 2 s mark, leaving 0.05 s for the step already taken.
        h->runFor(1.95);
        alive = 0;
        for (auto* e : emitters) alive += e->particles().size();
        EXPECT_EQ(alive, 0u);
    }
}

TEST_F(TemplateTest, LevelButtonHasTheHierarchyLevelSelectionFillsIn) {
    ts::Object& lvl = clone("LvlObj");
    ASSERT_NE(lvl.get<ts::Button>(), nullptr);
    // Each count is asserted before a child is indexed, so a missing child ends the test instead
    // of being dereferenced.
    ASSERT_GE(lvl.childCount(), 2u);
    ASSERT_GE(lvl.child(0)->childCount(), 1u);
    ASSERT_GE(lvl.child(1)->childCount(), 2u);
    EXPECT_NE(lvl.child(0)->child(0)->get<ts::Image>(), nullptr) << "thumbnail";
    EXPECT_NE(lvl.child(1)->child(1)->get<ts::Label>(), nullptr) << "stars";
    // The thumbnail keeps the pictures' proportions.
    ts::Vec2 thumb = lvl.child(0)->child(0)->size;
    // The ratio is about 1.366: a 300x220 thumbnail (1.364) passes, 300x225 (1.333) fails.
    EXPECT_NEAR(thumb.x / thumb.y, 1042.0 / 763.0, 0.01);
}

TEST_F(TemplateTest, EveryLevelHasBothPicturesAtBoardSize) {
    int levels = levelLineCount();
    // A floor on the count keeps the loop below from passing with nothing to check.
    ASSERT_GE(levels, 20);
    // Picture numbers start at 1, so the first pair is img_original_1 and img_different_1.
    for (int n = 1; n <= levels; ++n) {
        for (std::string path : {"OriginalImg/img_original_", "DiffrentImg/img_different_"}) {
            path += std::to_string(n);
            ts::Sprite s = h->engine().services().resources().sprite(path);
            ASSERT_NE(s, nullptr) << path;
            EXPECT_EQ(s->width(), 1042) << path;
            EXPECT_EQ(s->height(), 763) << path;
        }
    }
    Json home = readJson(kContent / "scenes/1_home.json");
    // Stays -1 if the scene has no HomeManagerScript, which then fails the final comparison.
    int totalLevel = -1;
    std::vector<const Json*> todo{&home["objects"]};
    while (!todo.empty()) {
        const Json* j = todo.back();
        todo.pop_back();
        // is_object must come first, because value() throws on arrays and scalars.
        if (j->is_object() && j->value("type", "") == "HomeManagerScript")
            totalLevel = (*j)["fields"]["totalLevel"].get<int>();
        if (j->is_structured())
            for (const auto& v : *j) todo.push_back(&v);
    }
    EXPECT_EQ(totalLevel, levels);
}

TEST_F(TemplateTest, EveryTextIsTranslatedIntoBothLanguages) {
    ts::Localization l10n;
    ASSERT_TRUE(l10n.loadFile(kContent / "localization.json"));
    const std::vector<std::string> languages = {"English", "Chinese (Simplified)"};
    for (const auto& lang : languages) EXPECT_TRUE(l10n.hasLanguage(lang)) << lang;

    std::set<std::string> terms = {"Level"};  // built into labels by the level play code
    std::vector<std::filesystem::path> files;
    for (const auto& s : kScenes) files.push_back(kContent / s);
    files.push_back(kContent / "resources/LvlObj.json");
    for (const auto& file : files) {
        Json doc = readJson(file);
        std::vector<const Json*> todo{&doc};
        while (!todo.empty()) {
            const Json* j = todo.back();
            todo.pop_back();
            if (j->is_object() && j->value("type", "") == "Label" && j->contains("term"))
                terms.insert((*j)["term"].get<std::string>());
            if (j->is_structured())
                for (const auto& v : *j) todo.push_back(&v);
        }
    }
    // Terms shared by several labels count once in the set; too few means the walk missed the
    // labels.
    ASSERT_GT(terms.size(), 20u);
    Json table = readJson(kContent / "localization.json");
    for (const auto& term : terms) {
        // Must precede the lookups: indexing a missing key would insert null, and value() throws
        // on null.
        ASSERT_TRUE(table["terms"].contains(term)) << term;
        // An absent language becomes an empty string, so it fails below under the term's name
        // instead of throwing.
        std::string en = table["terms"][term].value("English", "");
        std::string zh = table["terms"][term].value("Chinese (Simplified)", "");
        EXPECT_FALSE(en.empty()) << term;
        EXPECT_FALSE(zh.empty()) << term;
        EXPECT_NE(en, zh) << term << " is not translated";
    }
}

}  // namespace
}  // namespace content_test
