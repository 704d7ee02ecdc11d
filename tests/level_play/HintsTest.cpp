// The hint button: which difference a hint reveals and what it costs, one reveal a second, the
// fifth find by hint, zoomed pictures, and the way to more hints when none is left (video
// offers off, no network by the flag or by the probe, shop in English, video offer in Chinese).
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "platform/java/JavaVm.h"
#include "platform/log/Log.h"
#include "platform/net/Reachability.h"
#include "platform/scene/Button.h"
#include "services/ADManager.h"
#include "state/GameSettings.h"
#include "state/SceneTable.h"
#include "state/StoredKeys.h"
#include "tests/level_play/PlayFixture.h"
#include "tests/screens/AnsweringServer.h"

namespace play {
namespace {

class HintsTest : public PlayTest {
  protected:
    HintsTest() : PlayTest(withAdverts()) {}
    void SetUp() override {
        h.loadScene(
            SceneTable::kSplash);  // the advert manager, which then survives into level play
        ts::Prefs::setInt("Selectlang", 0);
    }
    void TearDown() override {
        ts::Reachability::setForceUnreachable(false);
        ts::java::setPlatformIsAndroid(false);
        GameSettings::probeUrl = savedProbeUrl_;
    }

    ts::Button& hintButton() { return *game().Showhinbutton; }
    // Presses the hint button through the UI, so that a disabled button ignores the press.
    void pressHint() {
        if (wired_.get() != &hintButton()) {
            hintButton().addListener(game(), *game().classInfo().method("ShowHintBtnClick"));
            wired_ = ts::Ref<ts::Button>(&hintButton());
        }
        h.click(hintButton().object());
    }
    bool shown(const char* path) { return h.find(path)->activeInHierarchy(); }
    std::vector<ts::Object*> explosionsIn(ts::Object& picture) {
        std::vector<ts::Object*> found;
        for (ts::Object* c : picture.children())
            if (c->name() == "Explosion09" && !c->isDestroyed()) found.push_back(c);
        return found;
    }
    void findOnOriginal(std::initializer_list<int> ks) {
        for (int k : ks) tapMarker(original(), k);
    }

  private:
    ts::Ref<ts::Button> wired_;  // the hint button of the loaded level, once wired
    std::string savedProbeUrl_ = GameSettings::probeUrl;
};

struct RevealCase {
    std::vector<int> foundBefore;
    int revealed;
};

TEST_F(HintsTest, HintRevealsTheLowestUnfoundDifferenceForOneHint) {
    for (const RevealCase& c : {RevealCase{{}, 0}, RevealCase{{0, 2}, 1}, RevealCase{{3, 1}, 0},
                                RevealCase{{0, 1, 2, 3}, 4}}) {
        SCOPED_TRACE(testing::Message() << "revealed " << c.revealed);
        ts::Prefs::setInt("TipsCount", 3);
        play(0);
        for (int k : c.foundBefore) tapMarker(original(), k);
        const int finds = static_cast<int>(c.foundBefore.size());
        ASSERT_EQ(game().winCount, finds);

        pressHint();

        EXPECT_EQ(ts::Prefs::getInt("TipsCount"), 2);
        EXPECT_EQ(game().hintname, "CircleImg" + std::to_string(c.revealed));
        EXPECT_EQ(game().winCount, finds + 1);
        EXPECT_EQ(spritePath(dot(finds)), "ui/dot_white");
        EXPECT_EQ(as1().lastPlayed(), "sounds/find");
        for (ts::Object* picture : {&original(), &different()}) {
            ts::Object& m = marker(*picture, c.revealed);
            EXPECT_NE(alpha(GamePlayScript::showImageOf(m)), 0.0f);
            // Inside the picture, on the marker, gone after two seconds.
            auto fx = explosionsIn(*picture);
            ASSERT_EQ(fx.size(), 1u);
            EXPECT_EQ(fx[0]->localPosition, m.localPosition);
        }
        for (int k = 0; k < 5; ++k) {
            bool found = k == c.revealed || std::find(c.foundBefore.begin(), c.foundBefore.end(),
                                                      k) != c.foundBefore.end();
            EXPECT_EQ(GamePlayScript::isFound(marker(different(), k)), found) << k;
        }
        h.runFor(2.0);
        EXPECT_TRUE(explosionsIn(original()).empty());
        EXPECT_TRUE(explosionsIn(different()).empty());
    }
}

TEST_F(HintsTest, AtMostOneRevealASecondAndTheZoomFlagForATenthOfIt) {
    ts::Prefs::setInt("TipsCount", 5);
    play(0);
    pressHint();
    EXPECT_FALSE(hintButton().interactable);
    EXPECT_TRUE(GamePlayScript::isShowHintZoom);
    h.runFor(0.1);
    EXPECT_FALSE(GamePlayScript::isShowHintZoom);
    pressHint();  // disabled: ignored
    EXPECT_EQ(game().winCount, 1);
    h.runFor(0.7);
    EXPECT_FALSE(hintButton().interactable);
    h.runFor(0.2);
    EXPECT_TRUE(hintButton().interactable);
    pressHint();
    EXPECT_EQ(game().winCount, 2);
    EXPECT_EQ(ts::Prefs::getInt("TipsCount"), 3);
}

TEST_F(HintsTest, TheLastHintIsSpentThenTheNextPressLooksForMore) {
    ts::Prefs::setInt("TipsCount", 1);
    ts::Reachability::setForceUnreachable(true);
    play(0);
    pressHint();
    EXPECT_EQ(ts::Prefs::getInt("TipsCount"), 0);
    EXPECT_EQ(game().winCount, 1);
    h.runFor(1.0);
    pressHint();
    EXPECT_EQ(game().winCount, 1);
    EXPECT_EQ(ts::Prefs::getInt("TipsCount"), 0);
    EXPECT_TRUE(shown("Canvas/ShopNotInternet"));
    EXPECT_TRUE(GamePlayScript::isnotanyclick);
}

TEST_F(HintsTest, FifthFindByHintStartsTheWinAndKeepsTheButtonOff) {
    ts::Prefs::setInt("TipsCount", 2);
    play(0);
    findOnOriginal({0, 1, 2, 3});
    pressHint();
    EXPECT_EQ(game().winCount, 5);
    EXPECT_TRUE(GamePlayScript::isStop);
    h.runFor(2.0);
    EXPECT_TRUE(shown("Canvas/WinCan"));
    EXPECT_EQ(as1().lastPlayed(), "sounds/win");
    EXPECT_EQ(ts::Prefs::getInt("LCoin0"), 5);
    h.runFor(2.0);
    EXPECT_FALSE(hintButton().interactable);
    EXPECT_EQ(ts::Prefs::getInt("TipsCount"), 1);
}

// Nothing to reveal once five are found, even with a sixth difference left.
TEST_F(HintsTest, PressWithNothingLeftToRevealOnlyClicks) {
    struct Case {
        const char* what;
        int level;
        std::vector<int> finds;
        bool buttonAfter;
    };
    for (const Case& c : {Case{"five found", 0, {0, 1, 2, 3, 4}, true},
                          Case{"five found of six", 2, {0, 1, 2, 3, 4}, true}}) {
        SCOPED_TRACE(c.what);
        ts::Prefs::setInt("TipsCount", 4);
        play(c.level);
        for (int k : c.finds) tapMarker(original(), k);
        const int clicks = as1().playCount();
        game().ShowHintBtnClick();
        EXPECT_EQ(as1().playCount(), clicks + 1);
        EXPECT_EQ(as1().lastPlayed(), "sounds/click");
        EXPECT_EQ(ts::Prefs::getInt("TipsCount"), 4);
        EXPECT_EQ(game().winCount, static_cast<int>(c.finds.size()));
        h.runFor(1.5);
        EXPECT_EQ(hintButton().interactable, c.buttonAfter);
    }
}

// Four finds, three misses: the lose task waits two seconds, and a hint in that time must not
// make a fifth find beside it. The same while the win task waits.
TEST_F(HintsTest, HintDuringTheLevelEndWaitOnlyClicks) {
    struct Case {
        const char* what;
        int tips;
        bool lose;
    };
    for (const Case& c :
         {Case{"lose wait, hints left", 3, true}, Case{"win wait, no hint left", 0, false}}) {
        SCOPED_TRACE(c.what);
        ts::Prefs::deleteAll();
        ts::Prefs::setInt("Selectlang", 0);
        ts::Prefs::setInt("TipsCount", c.tips);
        play(0);
        findOnOriginal({0, 1, 3, 4});
        if (c.lose)
            for (int i = 0; i < 3; ++i) missOnce();
        else
            tapMarker(original(), 2);
        h.runFor(0.5);
        const int clicks = as1().playCount();
        game().ShowHintBtnClick();
        EXPECT_EQ(as1().playCount(), clicks + 1);
        EXPECT_EQ(ts::Prefs::getInt("TipsCount"), c.tips);
        EXPECT_EQ(game().winCount, c.lose ? 4 : 5);
        EXPECT_FALSE(GamePlayScript::isnotanyclick);
        EXPECT_FALSE(shown("Canvas/ShopNotInternet"));
        EXPECT_EQ(h.engine().services().http().activeCount(), 0u);
        h.runFor(2.0);
        EXPECT_EQ(shown("Canvas/LoseCan"), c.lose);
        EXPECT_EQ(shown("Canvas/WinCan"), !c.lose);
        EXPECT_EQ(as1().lastPlayed(), c.lose ? "sounds/lose" : "sounds/win");
        EXPECT_EQ(ts::Prefs::getInt("LCoin0"), c.lose ? 4 : 5);
        EXPECT_EQ(ts::Prefs::getInt("StarCount"), c.lose ? 4 : 5);
    }
}

TEST_F(HintsTest, HintWhileZoomedBringsBothPicturesBackAndFillsInPlace) {
    ts::Prefs::setInt("TipsCount", 5);
    play(0);
    const ts::Vec3 atScaleOne = marker(different(), 0).worldPosition();
    for (const char* path : {"Canvas/Board/OriginalHolder/MainOriginalImg1",
                             "Canvas/Board/DifferentHolder/MainDifferentImg1"}) {
        h.find(path)->localScale = {2, 2, 1};
        h.find(path)->localPosition = {120, -60, 0};
    }
    game().ShowHintBtnClick();
    h.step(2);
    for (const char* path : {"Canvas/Board/OriginalHolder/MainOriginalImg1",
                             "Canvas/Board/DifferentHolder/MainDifferentImg1"}) {
        EXPECT_EQ(h.find(path)->localScale, (ts::Vec3{1, 1, 1})) << path;
        EXPECT_EQ(h.find(path)->localPosition, (ts::Vec3{})) << path;
    }
    EXPECT_EQ(marker(different(), 0).worldPosition(), atScaleOne);
    EXPECT_EQ(alpha(marker(different(), 0)), 1.0f);
}

// With no hint left and the flag at "not reachable": the panel at once, the button back on, and
// taps on the pictures blocked until the panel is closed by NotInternet's OK (the scene's
// choice); the level's own OK handler closes it but leaves the taps blocked.
TEST_F(HintsTest, NoInternetPanelBlocksTapsUntilNotInternetsOk) {
    struct Case {
        const char* closer;
        bool tapsCountAfter;
    };
    for (const Case& c : {Case{"NotInternet", true}, Case{"NoInternetOkBtnClick", false}}) {
        SCOPED_TRACE(c.closer);
        ts::Prefs::setInt("TipsCount", 0);
        ts::Reachability::setForceUnreachable(true);
        play(0);
        GamePlayScript::ishitsingle = true;  // a tap that waits to be judged is dropped
        game().ShowHintBtnClick();
        EXPECT_FALSE(GamePlayScript::ishitsingle);
        EXPECT_TRUE(shown("Canvas/ShopNotInternet"));
        EXPECT_TRUE(hintButton().interactable);
        EXPECT_TRUE(GamePlayScript::isnotanyclick);
        EXPECT_EQ(h.engine().services().http().activeCount(), 0u);

        if (std::string(c.closer) == "NotInternet")
            ASSERT_TRUE(h.clickPath("Canvas/ShopNotInternet/OkBtn"));
        else
            game().NoInternetOkBtnClick();
        EXPECT_FALSE(shown("Canvas/ShopNotInternet"));
        tapMarker(original(), 0);
        h.step();
        EXPECT_EQ(game().winCount, c.tapsCountAfter ? 1 : 0);
        EXPECT_EQ(game().losecount, 3);
    }
}

TEST_F(HintsTest, WithVideoOffersOffANoHintPressOnlyClicks) {
    ts::Prefs::setInt("TipsCount", 0);
    play(0);
    ADManager::isVideoBtn = true;
    const int clicks = as1().playCount();
    game().ShowHintBtnClick();
    EXPECT_EQ(as1().playCount(), clicks + 1);
    EXPECT_TRUE(hintButton().interactable);
    EXPECT_FALSE(GamePlayScript::isnotanyclick);
    EXPECT_EQ(h.engine().services().http().activeCount(), 0u);
    tapMarker(original(), 0);
    EXPECT_EQ(game().winCount, 1);
}

// The probe decides: an answer opens the shop (English) or the video offer (Chinese), no answer
// the no-internet panel; the button is off only while the probe waits.
TEST_F(HintsTest, ProbeLeadsToShopOrVideoOfferByLanguage) {
    struct Case {
        int selectlang;
        int status;  // 0: nothing listens
        const char* panel;
    };
    for (const Case& c :
         {Case{0, 200, "Canvas/ShopCan"}, Case{1, 404, "Canvas/VideoHintCanForChina"},
          Case{2, 200, "Canvas/VideoHintCanForChina"}, Case{1, 0, "Canvas/ShopNotInternet"}}) {
        SCOPED_TRACE(testing::Message() << c.selectlang << " " << c.status);
        std::unique_ptr<screens_test::AnsweringServer> server;
        if (c.status != 0) {
            server = std::make_unique<screens_test::AnsweringServer>(c.status, "up");
            GameSettings::probeUrl = server->url("/probe");
        } else {
            GameSettings::probeUrl =
                "http://127.0.0.1:" + std::to_string(screens_test::AnsweringServer::closedPort()) +
                "/probe";
        }
        ts::Prefs::setInt("Selectlang", c.selectlang);
        ts::Prefs::setInt("TipsCount", 0);
        play(0);
        game().ShowHintBtnClick();
        EXPECT_FALSE(hintButton().interactable);
        EXPECT_TRUE(GamePlayScript::isnotanyclick);
        ASSERT_TRUE(screens_test::stepUntil(h, [&] { return hintButton().interactable; }));
        for (const char* p :
             {"Canvas/ShopCan", "Canvas/VideoHintCanForChina", "Canvas/ShopNotInternet"})
            EXPECT_EQ(shown(p), std::string(p) == c.panel) << p;
        EXPECT_TRUE(GamePlayScript::isnotanyclick);
    }
}

// Chinese video offer: either answer lets taps count again 0.2 s later; only yes asks for the
// video, tagged for two hints.
TEST_F(HintsTest, VideoOfferAnswersFreeTapsAFifthOfASecondLater) {
    struct Case {
        const char* button;
        bool video;
    };
    for (const Case& c : {Case{"Canvas/VideoHintCanForChina/NoBtn", false},
                          Case{"Canvas/VideoHintCanForChina/YesBtn", true}}) {
        SCOPED_TRACE(c.button);
        ts::Prefs::setInt("Selectlang", 1);
        ts::Prefs::setInt("TipsCount", 0);
        ADManager::instance->RewardStr = "";
        play(0);
        GamePlayScript::isnotanyclick = true;
        h.find("Canvas/VideoHintCanForChina")->setActive(true);
        ts::log::LogCapture cap;
        ts::java::setPlatformIsAndroid(true);  // no VM: a video request shows as a failed call
        ASSERT_TRUE(h.clickPath(c.button));
        ts::java::setPlatformIsAndroid(false);
        EXPECT_EQ(as1().lastPlayed(), "sounds/click");
        EXPECT_FALSE(shown("Canvas/VideoHintCanForChina"));
        EXPECT_EQ(screens_test::linesContaining(cap, "ShowRewardAdVideo"), c.video ? 1u : 0u);
        EXPECT_EQ(ADManager::instance->RewardStr, c.video ? "RewardVideo" : "");
        EXPECT_TRUE(GamePlayScript::isnotanyclick);
        h.runFor(0.15);
        EXPECT_TRUE(GamePlayScript::isnotanyclick);
        h.runFor(0.05);
        EXPECT_FALSE(GamePlayScript::isnotanyclick);
        tapMarker(original(), 0);
        EXPECT_EQ(game().winCount, 1);
        EXPECT_EQ(ts::Prefs::getInt("TipsCount"), 0);
    }
}

}  // namespace
}  // namespace play
