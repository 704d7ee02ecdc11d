// The shipped level list with ten thousand levels: buttons only for the rows on screen, the
// list opening on the level to play next, and every button showing and starting the level it
// stands for as the list scrolls.
#include "ContentFixture.h"
#include "platform/core/WorldRect.h"
#include "platform/scene/Label.h"
#include "platform/scene/ScrollView.h"
#include "screens/LevelLockUnlockScript.h"
#include "screens/LevelSelectionManager.h"
#include "state/Glob.h"
#include "state/SceneTable.h"

namespace content_test {
namespace {

class LevelListTest : public ContentTest {
  protected:
    void TearDown() override { Glob::TotalLevel = saved_; }

  private:
    int32_t saved_ = Glob::TotalLevel;
};

TEST_F(LevelListTest, TenThousandLevelsKeepButtonsOnlyForTheRowsOnScreen) {
    auto h = makeHarness();
    Glob::TotalLevel = 10000;
    ts::Prefs::setInt("LastPlayed", 5000);
    ts::Prefs::setInt("LCoin9998", 3);
    h->loadScene(SceneTable::kLevelSelection);
    h->step(3);
    ts::Object& view = *h->find("Canvas/LevelScroll");
    ts::Object& content = *view.child(0);
    auto& list = *view.get<ts::ScrollView>();
    // Every button on screen shows the level of its name, with that level's stars.
    auto checkButtons = [&] {
        int active = 0;
        for (ts::Object* b : content.children()) {
            if (!b->activeSelf()) continue;
            ++active;
            auto& script = *b->get<LevelLockUnlockScript>();
            EXPECT_EQ(b->name(), "Lvl" + std::to_string(script.lvlno));
            EXPECT_EQ(script.LvlText->text, std::to_string(script.lvlno + 1));
            EXPECT_EQ(
                b->child(1)->child(1)->get<ts::Label>()->text,
                std::to_string(ts::Prefs::getInt("LCoin" + std::to_string(script.lvlno))) + "/5");
        }
        // The rows in sight and one either side, three to a row: never a button per level.
        EXPECT_GE(active, 12);
        EXPECT_LE(content.childCount(), 24u);
    };
    auto onScreen = [&](const std::string& name) {
        ts::Object* b = content.findChild(name);
        if (b == nullptr || !b->activeSelf()) return false;
        ts::Vec2 min, max, viewMin, viewMax;
        ts::worldRect(*b, min, max);
        ts::worldRect(view, viewMin, viewMax);
        return min.y >= viewMin.y && max.y <= viewMax.y;
    };

    EXPECT_TRUE(onScreen("Lvl5000")) << "the level after the one last played";
    checkButtons();

    list.scrollTo(list.maxOffset());
    h->runFor(1.0);
    EXPECT_TRUE(onScreen("Lvl9999"));
    EXPECT_EQ(content.findChild("Lvl5000"), nullptr);
    checkButtons();

    h->click(*content.findChild("Lvl9998"));
    EXPECT_EQ(LevelSelectionManager::lvlselect, 9998);
}

}  // namespace
}  // namespace content_test
