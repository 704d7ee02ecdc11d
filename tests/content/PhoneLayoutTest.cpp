// The shipped scenes as a phone needs them: every button is big enough for a finger, every
// panel dims what lies behind it, the settings card leaves the title art clear, and the
// texts read as each language writes them.
#include <cctype>
#include <set>
#include <string_view>

#include "ContentFixture.h"
#include "platform/core/WorldRect.h"
#include "platform/l10n/Localization.h"
#include "platform/scene/Button.h"
#include "platform/scene/Image.h"
#include "platform/scene/Label.h"
#include "state/SceneTable.h"

namespace content_test {
namespace {

// 48 dp on a 1080-pixel-wide phone of about 420 dpi, in layout units (the canvas is 1080 wide).
constexpr float kFingerUnits = 110.0f;
constexpr float kLayoutPerWorld = 100.0f;

struct LayoutRect {
    ts::Vec2 min, max;
    float width() const { return max.x - min.x; }
    float height() const { return max.y - min.y; }
    bool overlaps(const LayoutRect& o) const {
        return min.x < o.max.x && o.min.x < max.x && min.y < o.max.y && o.min.y < max.y;
    }
};

LayoutRect layoutRect(const ts::Object& o) {
    ts::Vec2 min, max;
    ts::worldRect(o, min, max);
    return {min * kLayoutPerWorld, max * kLayoutPerWorld};
}

// Each scene as the game reaches it, with the objects its code clones (the level buttons).
struct LayoutCase {
    const char* name;
    std::vector<int> path;
};

const LayoutCase kSceneCases[] = {
    {"Home", {1}}, {"LevelSelection", {1, 2}}, {"LevelPlay", {1, 2, 3}}};

void PrintTo(const LayoutCase& c, std::ostream* os) {
    *os << c.name;
}

class PhoneLayoutTest : public ContentTest, public ::testing::WithParamInterface<LayoutCase> {
  protected:
    std::unique_ptr<ts::Harness> reach() {
        auto h = makeHarness();
        for (int i : GetParam().path) {
            h->loadScene(i);
            h->step(3);
        }
        return h;
    }
};

TEST_P(PhoneLayoutTest, EveryButtonIsAFingerWideAndTall) {
    auto h = reach();
    std::vector<std::string> small;
    int buttons = 0;
    h->engine().walk(
        [&](ts::Object& o) {
            if (o.get<ts::Button>() == nullptr) return;
            ++buttons;
            const LayoutRect r = layoutRect(o);
            if (r.width() + 0.5f < kFingerUnits || r.height() + 0.5f < kFingerUnits)
                small.push_back(o.path() + " " + std::to_string(int(r.width())) + "x" +
                                std::to_string(int(r.height())));
        },
        false);
    EXPECT_GT(buttons, 3);
    EXPECT_EQ(small, std::vector<std::string>{}) << "smaller than " << kFingerUnits << " units";
}

// A panel is a full-canvas layer with a card on it; each dims the scene with one colour, so
// none looks as if it floated over a live screen.
TEST_P(PhoneLayoutTest, EveryPanelDimsTheSceneBehindIt) {
    auto h = reach();
    std::vector<std::string> panels;
    std::set<std::string> looks;
    h->engine().walk(
        [&](ts::Object& o) {
            if (o.findPath("Card") == nullptr) return;
            const LayoutRect r = layoutRect(o);
            if (r.width() < 1079 || r.height() < 1919) return;
            panels.push_back(o.path());
            const auto* dim = o.get<ts::Image>();
            ASSERT_NE(dim, nullptr) << o.path() << " has no backdrop";
            EXPECT_TRUE(dim->enabled && dim->raycastTarget) << o.path();
            EXPECT_EQ(dim->sprite, nullptr) << o.path() << ": a plain colour";
            EXPECT_GE(dim->color.a, 0.5f) << o.path();
            EXPECT_LE(std::max({dim->color.r, dim->color.g, dim->color.b}), 0.3f) << o.path();
            looks.insert(std::to_string(dim->color.r) + "," + std::to_string(dim->color.g) + "," +
                         std::to_string(dim->color.b) + "," + std::to_string(dim->color.a));
        },
        false);
    EXPECT_GE(panels.size(), 3u) << ::testing::PrintToString(panels);
    EXPECT_EQ(looks.size(), 1u) << ::testing::PrintToString(looks);
}

INSTANTIATE_TEST_SUITE_P(Scenes, PhoneLayoutTest, ::testing::ValuesIn(kSceneCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ContentTest, SettingsCardLeavesTheTitleArtClear) {
    auto h = makeHarness();
    h->loadScene(SceneTable::kHome);
    h->step(3);
    std::vector<ts::Object*> card;
    h->engine().walk(
        [&](ts::Object& o) {
            if (o.path().starts_with("Canvas/SettingCan/Card") &&
                (o.get<ts::Image>() != nullptr || o.get<ts::Label>() != nullptr))
                card.push_back(&o);
        },
        false);
    ASSERT_GT(card.size(), 5u);
    for (const char* title : {"Canvas/TitleDefault", "Canvas/TitleChina"}) {
        ts::Object* art = h->find(title);
        ASSERT_NE(art, nullptr) << title;
        const LayoutRect t = layoutRect(*art);
        for (ts::Object* o : card) EXPECT_FALSE(layoutRect(*o).overlaps(t)) << o->path();
    }
}

ts::Localization shippedTexts() {
    ts::Localization l10n;
    EXPECT_TRUE(l10n.loadFile(kContent / "localization.json"));
    return l10n;
}

// Chinese text takes full-width punctuation (，。！？：); a half-width mark in it looks
// cramped and out of place.
TEST_F(ContentTest, ChineseTextsUseFullWidthPunctuation) {
    Json doc = readJson(kContent / "localization.json");
    int checked = 0;
    for (const auto& [term, texts] : doc["terms"].items()) {
        if (!texts.contains("Chinese (Simplified)")) continue;
        std::string zh = texts["Chinese (Simplified)"].get<std::string>();
        for (size_t at; (at = zh.find("{0}")) != std::string::npos;) zh.erase(at, 3);
        ++checked;
        for (char c : zh)
            EXPECT_EQ(std::string_view("!?,.:;()").find(c), std::string_view::npos)
                << term << ": \"" << zh << "\" has a half-width '" << c << "'";
    }
    EXPECT_GT(checked, 20);
}

// App stores forbid a prompt that asks for a particular rating: the rate-us card may invite a
// rating, never ask for stars.
TEST_F(ContentTest, RatingPromptInvitesARatingWithoutNamingOne) {
    ts::Localization l10n = shippedTexts();
    for (const char* language : {"English", "Chinese (Simplified)"}) {
        ASSERT_TRUE(l10n.setCurrentLanguage(language));
        for (const char* term : {"RateUsTitle", "RateUsMessage1", "RateUsMessage2", "RateNow"}) {
            std::string text = l10n.translate(term);
            EXPECT_NE(text, term) << language;
            std::string lower;
            for (char c : text) lower += char(std::tolower(static_cast<unsigned char>(c)));
            for (const char* asking : {"star", "five", "5", "星", "五"})
                EXPECT_EQ(lower.find(asking), std::string::npos)
                    << language << " " << term << ": \"" << text << "\"";
        }
    }
}

// The level header of the real level play screen, in each language.
TEST_F(ContentTest, LevelHeaderReadsAsEachLanguageWritesIt) {
    struct Case {
        const char* language;
        const char* header;
    };
    for (const Case& c : {Case{"English", "Level : 1"}, Case{"Chinese (Simplified)", "第1关"}}) {
        SCOPED_TRACE(c.language);
        auto h = makeHarness();
        h->loadScene(SceneTable::kHome);
        h->step(2);
        ASSERT_TRUE(ts::localization().setCurrentLanguage(c.language));
        h->loadScene(SceneTable::kLevelSelection);
        h->step(2);
        h->loadScene(SceneTable::kGamePlay);
        h->step(3);
        ts::Object* text = h->find("Canvas/Header/LevelText");
        ASSERT_NE(text, nullptr);
        ASSERT_NE(text->get<ts::Label>(), nullptr);
        EXPECT_EQ(text->get<ts::Label>()->text, c.header);
    }
}

}  // namespace
}  // namespace content_test
