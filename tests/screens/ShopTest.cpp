// The shop panel in the fixture screens: the hint label, the video button through the
// connectivity probe (no network, refused, any HTTP answer, two presses at once) and the back
// button in level play and elsewhere.
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "level_play/GamePlayScript.h"
#include "platform/java/JavaVm.h"
#include "platform/log/Log.h"
#include "platform/net/Reachability.h"
#include "platform/scene/Button.h"
#include "platform/scene/Label.h"
#include "platform/testing/Harness.h"
#include "screens/GameControllers.h"
#include "services/ADManager.h"
#include "state/GameSettings.h"
#include "state/Glob.h"
#include "state/SoundManager.h"
#include "tests/screens/AnsweringServer.h"
#include "tests/screens/FixtureScenes.h"

namespace {

// Path prefix shared by the lookups here; child paths such as "/VideoBtn" are appended to it.
const std::string kShop = "Canvas/ShopCan";

// Each test opens the shop through openShop, which builds a fresh harness. The forced network
// state, the Android switch and the probe address are process-wide, so the destructor puts them
// back even when an ASSERT ends a test early.
class ShopTest : public ::testing::Test {
  protected:
    ShopTest() { registerGameControllers(); }
    ~ShopTest() override {
        ts::Reachability::setForceUnreachable(false);
        ts::java::setPlatformIsAndroid(false);
        GameSettings::probeUrl = savedProbeUrl_;
    }

    // Loads scene `index` of the fixture and opens its shop panel for one frame.
    void openShop(int index, const std::function<void()>& before = {}) {
        // The old harness must go first: make_unique alone would build the new one while the old
        // still lived, for example on the second case of a looping test.
        h.reset();
        h = std::make_unique<ts::Harness>(
            ts::HarnessOptions{TS_FIXTURES_DIR "/screens", {}, kScenes});
        // Set before the load, so that whatever runs while the scene loads already sees 20 levels.
        Glob::TotalLevel = 20;
        h->loadScene(index);
        // Runs between the load and the panel's activation, so a value stored here is in place
        // when the panel first shows.
        if (before) before();
        h->find(kShop)->setActive(true);
        h->step();
    }
    bool shown(const std::string& path) { return h->find(path)->activeSelf(); }
    std::string hintLabel() { return h->find(kShop + "/TopHint")->get<ts::Label>()->text; }
    ts::Button& videoButton() { return *h->find(kShop + "/VideoBtn")->get<ts::Button>(); }
    // A running total for the channel, so tests compare it with a count read before the press.
    int clicks() { return SoundManager::instance->As1->playCount(); }

    std::unique_ptr<ts::Harness> h;

  private:
    // Initialised before the test body can change the address, which lets the destructor restore
    // the original.
    std::string savedProbeUrl_ = GameSettings::probeUrl;
};

TEST_F(ShopTest, HintLabelShowsTheStockAtOnceAndFollowsAReward) {
    openShop(1, [] { ts::Prefs::setInt("TipsCount", 9); });
    EXPECT_EQ(hintLabel(), "9");
    const double t0 = ts::Time::time();
    ADManager::instance->RewardStr = "RewardVideo";
    // Calling the reward directly skips probe and video. It grants two hints one after the other,
    // so the label goes from 9 to 11.
    ADManager::instance->GetRewardCoin();
    ASSERT_TRUE(h->runUntil([&] { return hintLabel() == "11"; }, 3.0));
    // The second hint lands after 0.2 + 0.6 + 0.6 = 1.4 s; two frames are allowed for waits that
    // end on whole frames. The 3.0 above is only the limit for giving up.
    EXPECT_LE(ts::Time::time() - t0, 1.4 + 2 * h->dt());
}

TEST_F(ShopTest, WithoutNetworkTheShopsOwnPanelShowsAndNoVideoIsAsked) {
    openShop(1);
    ts::Reachability::setForceUnreachable(true);
    ts::log::LogCapture cap;
    const int before = clicks();
    ASSERT_TRUE(h->clickPath(kShop + "/VideoBtn"));
    EXPECT_EQ(clicks(), before + 1);
    EXPECT_TRUE(shown(kShop + "/ShopNotInternet"));
    EXPECT_EQ(h->engine().services().http().activeCount(), 0u);
    EXPECT_TRUE(videoButton().interactable);
    // A granted video request sets the tag to "RewardVideo", so an empty tag shows that none was
    // made.
    EXPECT_EQ(ADManager::instance->RewardStr, "");
}

TEST_F(ShopTest, ProbeOutcomeDecidesBetweenVideoAndNoInternet) {
    struct Case {
        int status;  // 0: nothing listens
        bool reachable;
    };
    for (Case c : {Case{200, true}, Case{404, true}, Case{500, true}, Case{0, false}}) {
        SCOPED_TRACE(c.status);
        // Declared outside the branch so that the server lives until the end of the case, after
        // its answer has been read.
        std::unique_ptr<screens_test::AnsweringServer> server;
        if (c.status != 0) {
            server = std::make_unique<screens_test::AnsweringServer>(c.status, "here");
            GameSettings::probeUrl = server->url("/generate_204");
        } else {
            GameSettings::probeUrl =
                "http://127.0.0.1:" + std::to_string(screens_test::AnsweringServer::closedPort()) +
                "/generate_204";
        }
        openShop(1);
        ts::log::LogCapture cap;
        ts::java::setPlatformIsAndroid(true);  // no VM: a video request shows as a failed call
        ASSERT_TRUE(h->clickPath(kShop + "/VideoBtn"));
        EXPECT_TRUE(videoButton().interactable);  // never disabled here
        // Both outcomes log this prefix, followed by either "Received" or "Error", so the wait
        // ends whichever way the probe goes.
        ASSERT_TRUE(screens_test::stepUntil(
            *h, [&] { return screens_test::linesContaining(cap, "generate_204:") > 0; }));
        ts::java::setPlatformIsAndroid(false);

        EXPECT_EQ(shown(kShop + "/ShopNotInternet"), !c.reachable);
        EXPECT_EQ(ADManager::instance->RewardStr, c.reachable ? "RewardVideo" : "");
        EXPECT_EQ(screens_test::linesContaining(cap, "ShowRewardAdVideo"), c.reachable ? 1u : 0u);
        // The body is logged as received for 404 and 500 too: an answer of any of these statuses
        // proves the network works.
        EXPECT_EQ(cap.contains("generate_204:\nReceived: here"), c.reachable);
        EXPECT_EQ(screens_test::linesContaining(cap, "generate_204: Error: "),
                  c.reachable ? 0u : 1u);
        EXPECT_TRUE(shown(kShop));  // the panel stays open while the video plays
    }
}

TEST_F(ShopTest, TwoPressesBeforeTheFirstAnswerAskForTwoVideos) {
    screens_test::AnsweringServer server(200, "ok");
    GameSettings::probeUrl = server.url("/p");
    openShop(1);
    ts::log::LogCapture cap;
    ts::java::setPlatformIsAndroid(true);
    // Both presses land before any frame could poll the first request.
    videoButton().click();
    videoButton().click();
    ASSERT_TRUE(screens_test::stepUntil(
        *h, [&] { return screens_test::linesContaining(cap, "p:\nReceived: ok") == 2; }));
    ts::java::setPlatformIsAndroid(false);
    // Nothing merges the presses: each one sends its own request, and each answer asks for its own
    // video.
    EXPECT_EQ(server.requests(), 2);
    EXPECT_EQ(screens_test::linesContaining(cap, "ShowRewardAdVideo"), 2u);
}

TEST_F(ShopTest, BackFreesLevelPlayTapsOnlyInLevelPlay) {
    struct Case {
        int scene;
        bool tapsBlockedAfter;
    };
    // Scene 3 is the level play case, where Back clears the flag; in scenes 1 and 2 the flag must
    // stay as it was.
    for (Case c : {Case{3, false}, Case{1, true}, Case{2, true}}) {
        SCOPED_TRACE(c.scene);
        openShop(c.scene);
        // Set after the shop has opened, so a false value afterwards can only come from the Back
        // press.
        GamePlayScript::isnotanyclick = true;
        const int before = clicks();
        ASSERT_TRUE(h->clickPath(kShop + "/BackBtn"));
        EXPECT_EQ(GamePlayScript::isnotanyclick, c.tapsBlockedAfter);
        EXPECT_FALSE(shown(kShop));
        EXPECT_EQ(clicks(), before + 1);
        // A scene change asked for by the press would take effect in a later frame, so one is
        // stepped before the index is checked.
        h->step();
        EXPECT_EQ(ts::Scenes::currentIndex(), c.scene);  // nothing is loaded
    }
}

}  // namespace
