// The shipped levels played on the shipped level play scene: every difference can be found by
// a tap on either picture, and only a tap on a picture that meets no difference costs a heart.
#include "ContentFixture.h"
#include "level_play/GamePlayScript.h"
#include "platform/physics2d/Physics2D.h"
#include "platform/scene/Button.h"
#include "screens/LevelSelectionManager.h"
#include "state/SceneTable.h"

namespace content_test {
namespace {

struct Difference {
    float x, y, w, h;
    // A spot near the edge of the hit area, on the side towards the picture's centre, so that
    // the test also checks the area's size and not only its centre.
    ts::Vec2 nearEdge() const {
        float sx = x > 0 ? -1.0f : 1.0f;
        float sy = y > 0 ? -1.0f : 1.0f;
        if (w == 0 && h == 0) return {x + sx * 37, y + sy * 37};
        return {x + sx * (w / 2 - 8), y + sy * (h / 2 - 8)};
    }
    bool covers(float px, float py, float margin) const {
        if (w == 0 && h == 0) return std::hypot(px - x, py - y) <= 55 + margin;
        return std::abs(px - x) <= w / 2 + margin && std::abs(py - y) <= h / 2 + margin;
    }
};

std::vector<std::vector<Difference>> levels() {
    std::vector<std::vector<Difference>> out;
    std::istringstream in(readText(kContent / "LevelInfo"));
    for (std::string line; std::getline(in, line);) {
        if (line.empty()) continue;
        std::vector<Difference> level;
        const Json doc = Json::parse(line);
        for (const auto& e : doc["pos"])
            level.push_back(
                {e.value("x", 0.0f), e.value("y", 0.0f), e.value("w", 0.0f), e.value("h", 0.0f)});
        out.push_back(level);
    }
    return out;
}

class FairPlayTest : public ContentTest {
  protected:
    void SetUp() override {
        ContentTest::SetUp();
        h = std::make_unique<ts::Harness>(
            ts::HarnessOptions{kContent, data_.path(), kScenes, 1.0 / 30});
        h->loadScene(
            SceneTable::kHome);  // the managers and the stored defaults, as the game gets there
    }
    bool play(int index) {
        LevelSelectionManager::lvlselect = index;
        h->loadScene(SceneTable::kGamePlay);
        return h->runUntil([] { return !GamePlayScript::isStop; }, 8.0);
    }
    GamePlayScript& game() { return *h->find("Canvas/GameManager")->get<GamePlayScript>(); }
    ts::Object& picture(bool original) {
        return *(original ? game().MainOriginalImg : game().MainDifferentImg).get();
    }
    void tapOn(ts::Object& pic, float x, float y) {
        ts::Vec3 c = pic.worldPosition();
        ts::Vec3 s = pic.worldScale();
        h->tapWorld({c.x + x * s.x, c.y + y * s.y});
        h->step();
    }
    std::unique_ptr<ts::Harness> h;
};

TEST_F(FairPlayTest, EveryLevelIsWonByTappingItsDifferencesOnEitherPicture) {
    auto all = levels();
    ASSERT_GE(all.size(), 20u);
    for (size_t i = 0; i < all.size(); ++i) {
        SCOPED_TRACE("level " + std::to_string(i + 1));
        ASSERT_TRUE(play(int(i)));
        ASSERT_EQ(all[i].size(), 5u);
        for (size_t k = 0; k < all[i].size(); ++k) {
            ts::Vec2 p = all[i][k].nearEdge();
            tapOn(picture((i + k) % 2 == 0), p.x, p.y);
            ASSERT_EQ(game().winCount, int(k + 1)) << "difference " << k;
        }
        EXPECT_EQ(game().losecount, 3);
        h->runFor(2.2);
        EXPECT_TRUE(game().WinCan->activeInHierarchy());
    }
}

TEST_F(FairPlayTest, OnlyAWrongSpotOnAPictureCostsAHeart) {
    ASSERT_TRUE(play(0));
    // Header, bottom bar, the gap between the pictures, the side margins, the screen corners:
    // none of them is a find or a miss.
    const ts::Vec2 outside[] = {{0, 900},  {-120, 820}, {0, -880},   {-250, -920}, {0, -20},
                                {-535, 0}, {535, 300},  {535, -400}, {-530, 950},  {530, -950}};
    for (ts::Vec2 p : outside) {
        h->tap(p);
        h->step();
        EXPECT_EQ(game().losecount, 3) << p.x << ", " << p.y;
        EXPECT_EQ(game().winCount, 0) << p.x << ", " << p.y;
        EXPECT_TRUE(h->engine().scene().index == 3);
    }
    // A spot of each picture well away from every difference is a miss.
    auto level = levels()[0];
    int misses = 0;
    for (bool original : {true, false}) {
        for (float y = -300; y <= 300 && misses < (original ? 1 : 2); y += 50)
            for (float x = -450; x <= 450 && misses < (original ? 1 : 2); x += 50) {
                bool free = std::none_of(level.begin(), level.end(),
                                         [&](const Difference& d) { return d.covers(x, y, 40); });
                if (!free) continue;
                tapOn(picture(original), x, y);
                ++misses;
            }
    }
    EXPECT_EQ(misses, 2);
    EXPECT_EQ(game().losecount, 1);
    EXPECT_EQ(game().winCount, 0);
}

// While zoomed, a picture reaches past its own view (which clips its drawing); a tap on the
// other picture must not find a difference of the hidden part.
// A panel's button that closes the panel over a picture takes the press: its release is no tap
// on the picture below it, neither a miss nor a find.
TEST_F(FairPlayTest, ClosingAPanelOverAPictureIsNoTapOnThePicture) {
    ASSERT_TRUE(play(0));
    const std::pair<const char*, const char*> panels[] = {
        {"ShopNotInternet", "NotInternet.OkButtonOnClick"}, {"ShopCan", "ShopScript.BackBtnClick"}};
    for (const auto& entry : panels) {
        // Plain locals: the button search below captures them, which clang 14 refuses for
        // structured bindings.
        const char* panel = entry.first;
        const char* method = entry.second;
        ts::Object* can = h->find("Canvas/" + std::string(panel));
        ASSERT_NE(can, nullptr) << panel;
        can->setActive(true);
        GamePlayScript::isnotanyclick = false;
        h->step();
        ts::Object* close = nullptr;
        std::function<void(ts::Object&)> findButton = [&](ts::Object& o) {
            if (auto* b = o.get<ts::Button>(); close == nullptr && b != nullptr)
                for (const auto& l : b->onClick)
                    if (l.name == method) close = &o;
            for (ts::Object* c : o.children()) findButton(*c);
        };
        findButton(*can);
        ASSERT_NE(close, nullptr) << panel;
        h->click(*close);
        h->step(2);
        EXPECT_FALSE(can->activeSelf()) << panel << " closed by " << method;
        EXPECT_EQ(game().losecount, 3) << panel;
        EXPECT_EQ(game().winCount, 0) << panel;
    }
}

TEST_F(FairPlayTest, AZoomedPictureFindsNothingOutsideItsView) {
    ASSERT_TRUE(play(0));
    ts::Object& original = picture(true);
    ts::Object& different = picture(false);
    // Zoomed to 2 and panned as far down as the pan limits let it go.
    ts::Object& zoom = *original.parent();
    zoom.localScale = {2, 2, 1};
    zoom.localPosition.y = -381.5f;
    ts::Object* lowest = nullptr;
    for (ts::Object* m : original.children())
        if (lowest == nullptr || m->localPosition.y < lowest->localPosition.y) lowest = m;
    ASSERT_NE(lowest, nullptr);
    ts::Vec2 p = lowest->worldPosition().xy();
    ts::Vec3 c = different.worldPosition();
    ASSERT_LT(p.y, c.y + 3.8f) << "the hidden marker lies over the changed picture";
    ts::Component* hit = ts::Physics2D::overlapPoint(p);
    EXPECT_TRUE(hit == nullptr || hit->object().parent() != &original);
}

}  // namespace
}  // namespace content_test
