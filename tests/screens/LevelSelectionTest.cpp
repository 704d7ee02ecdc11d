// The level selection screen on fixture content: the two batches of level buttons, their
// thumbnails, numbers and stars, starting a level, the header, the video reward and the probes
// of the video offer and the plus button.
#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <memory>

#include "platform/java/JavaVm.h"
#include "platform/log/Log.h"
#include "platform/net/Reachability.h"
#include "platform/resources/SpriteData.h"
#include "platform/scene/Image.h"
#include "platform/scene/Label.h"
#include "platform/testing/Harness.h"
#include "screens/GameControllers.h"
#include "screens/LevelLockUnlockScript.h"
#include "screens/LevelSelectionManager.h"
#include "services/ADManager.h"
#include "state/GameSettings.h"
#include "state/Glob.h"
#include "state/SceneTable.h"
#include "state/SoundManager.h"
#include "tests/screens/AnsweringServer.h"
#include "tests/screens/FixtureScenes.h"

namespace {

// Opens level selection in a fresh harness for each case and checks its buttons, header, reward
// and network probes. open() must come first in a test, because the helpers look everything up in
// the harness it builds. The first twenty level buttons exist once the scene is loaded and the
// others follow after a short delay, so tests that reach for later ones let game time pass first.
// Reward tests sample the hint count at chosen game times, while probe tests wait in real time for
// a local server or a refused connection. Keys, flags and settings live outside the scene, so each
// case sets what it needs before the load or the click that reads it.
class LevelSelectionTest : public ::testing::Test {
  protected:
    LevelSelectionTest() { registerGameControllers(); }
    // A failed ASSERT can leave a test while the platform is still set to Android or the network
    // forced off, so the statics are put back here and not only in the test bodies.
    ~LevelSelectionTest() override {
        ts::Reachability::setForceUnreachable(false);
        ts::java::setPlatformIsAndroid(false);
        GameSettings::probeUrl = savedProbeUrl_;
    }

    // Opens level selection with `levels` levels; `before` sets stored keys and flags first.
    void open(int levels, const std::function<void()>& before = {}) {
        h.reset();  // one engine at a time
        // Assignment alone would build the new harness before destroying the old one, hence the
        // reset first.
        h = std::make_unique<ts::Harness>(
            ts::HarnessOptions{TS_FIXTURES_DIR "/screens", {}, kScenes});
        // Set by hand, because the home screen, whose load fills it in, is skipped here.
        Glob::TotalLevel = levels;
        // Runs between building the harness and loading the scene, so the scene's start already
        // sees the keys and flags it writes.
        if (before) before();
        h->loadScene(SceneTable::kLevelSelection);
    }

    ts::Object& content() { return *h->find("Canvas/Content"); }
    // Buttons are named from 0, and one from index 20 up is found only after the second batch has
    // been made.
    ts::Object* button(int i) { return content().findChild("Lvl" + std::to_string(i)); }
    std::string text(const std::string& path) { return h->find(path)->get<ts::Label>()->text; }
    bool shown(const std::string& path) { return h->find(path)->activeSelf(); }
    ts::Button& buttonAt(const std::string& path) { return *h->find(path)->get<ts::Button>(); }
    // A running total of sounds on this channel, so tests compare it with a count taken earlier.
    int clicks() { return SoundManager::instance->As1->playCount(); }
    // Takes an absolute game time, so callers add their offset to a start time. The result of
    // runUntil is dropped; a run that falls short shows in the expectation that follows.
    void runTo(double t) {
        h->runUntil([&] { return ts::Time::time() >= t; }, 10.0);
    }

    std::unique_ptr<ts::Harness> h;

  private:
    std::string savedProbeUrl_ = GameSettings::probeUrl;
};

// Counts the buttons after the load, one frame later and after the delay. With 25 levels that is
// 20, 20 and 25; with 12 it stays at 20, as there is nothing left to add.
TEST_F(LevelSelectionTest, TwentyButtonsAtStartAndTheRestAFrameOfTimeLater) {
    struct Case {
        int levels;
        size_t afterStart;
        size_t afterDelay;
    };
    // Fewer than twenty levels still make a full first batch.
    for (Case c : {Case{25, 20, 25}, Case{20, 20, 20}, Case{12, 20, 20}}) {
        SCOPED_TRACE(c.levels);
        open(c.levels);
        // The key holds the number of levels, not of buttons: 12 in the last case, although twenty
        // buttons are made.
        EXPECT_EQ(ts::Prefs::getInt("LvlCount"), c.levels);
        EXPECT_EQ(content().childCount(), c.afterStart);
        h->step();  // still short of 0.05 s
        EXPECT_EQ(content().childCount(), c.afterStart);
        h->runFor(LevelSelectionManager::kSecondBatchDelay);
        EXPECT_EQ(content().childCount(), c.afterDelay);
    }
}

TEST_F(LevelSelectionTest, ButtonsAreNamedNumberedAndOpenInIndexOrder) {
    open(25);
    // Twice the 0.05 s delay, so both batches are in place.
    h->runFor(0.1);
    ASSERT_EQ(content().childCount(), 25u);
    for (int i = 0; i < 25; ++i) {
        SCOPED_TRACE(i);
        // Fetched by position and then compared by name, which also shows that the second batch
        // continues after Lvl19.
        ts::Object& b = *content().child(static_cast<size_t>(i));
        EXPECT_EQ(b.name(), "Lvl" + std::to_string(i));
        auto& script = *b.get<LevelLockUnlockScript>();
        EXPECT_EQ(script.lvlno, i);
        // Indices start at 0 and the visible numbers at 1, so Lvl24 shows "25".
        EXPECT_EQ(script.LvlText->text, std::to_string(i + 1));
        EXPECT_FALSE(script.LockImg->object().activeSelf());
        EXPECT_EQ(b.localPosition.x, 0.0f);
        EXPECT_EQ(b.localScale.x, 1.0f);
        EXPECT_TRUE(ts::Prefs::hasKey("LCoin" + std::to_string(i)));
    }
}

TEST_F(LevelSelectionTest, ThumbnailIsTheLevelsOriginalPictureOrEmptyWhenMissing) {
    open(25);
    h->runFor(0.1);
    // Found by position, the first child of the button's first child, so a reordered button layout
    // breaks this lookup.
    auto thumb = [&](int i) { return button(i)->child(0)->child(0)->get<ts::Image>()->sprite; };
    // The fixture holds pictures for levels 1, 7 and 25 only.
    for (int i : {0, 6, 24}) {
        // An ASSERT, because the next line reads through the pointer.
        ASSERT_NE(thumb(i), nullptr) << i;
        EXPECT_EQ(thumb(i)->path(), "OriginalImg/img_original_" + std::to_string(i + 1));
    }
    // Levels 2 and 24, one from each batch, have no picture and must still get a button, with an
    // empty sprite.
    EXPECT_EQ(thumb(1), nullptr);
    EXPECT_EQ(thumb(23), nullptr);
}

TEST_F(LevelSelectionTest, StarsFollowTheStoredKeysEveryFrame) {
    // One key for each batch: index 3 is made at the start, index 22 after the delay.
    open(25, [] {
        ts::Prefs::setInt("LCoin3", 4);
        ts::Prefs::setInt("LCoin22", 5);
    });
    h->runFor(0.1);
    auto stars = [&](int i) { return button(i)->child(1)->child(1)->get<ts::Label>()->text; };
    EXPECT_EQ(stars(0), "0/5");
    EXPECT_EQ(stars(3), "4/5");  // an existing key is kept, not reset to 0
    EXPECT_EQ(stars(22), "5/5");
    // A level with no stored stars gets its key created with 0 when its button is made.
    EXPECT_EQ(ts::Prefs::getInt("LCoin0"), 0);
    // Changed long after the button was made, so "5/5" one step later shows that the label is read
    // from the store again.
    ts::Prefs::setInt("LCoin0", 5);
    h->step();
    EXPECT_EQ(stars(0), "5/5");
}

TEST_F(LevelSelectionTest, HeaderShowsHintsAndStarsEveryFrame) {
    open(20, [] {
        ts::Prefs::setInt("TipsCount", 7);
        ts::Prefs::setInt("StarCount", 12);
    });
    // Read straight after the load with no step between, so the header must already be filled by
    // then.
    EXPECT_EQ(text("Canvas/Header/TopTipsText"), "7");
    EXPECT_EQ(text("Canvas/Header/TopStarText"), "12");
    ts::Prefs::setInt("TipsCount", 0);
    ts::Prefs::setInt("StarCount", 13);
    h->step();
    EXPECT_EQ(text("Canvas/Header/TopTipsText"), "0");
    EXPECT_EQ(text("Canvas/Header/TopStarText"), "13");
}

// Selecting and opening are separate: each press stores the index and plays a click, but only an
// unlocked button goes on to scene 3. The locked one leaves the player in scene 2 and logs that it
// is locked.
TEST_F(LevelSelectionTest, PressingALevelButtonSelectsItsLevelAndLoadsLevelPlay) {
    struct Case {
        int levels;
        int index;
        bool loads;
    };
    // Level 7 comes from the first batch, level 25 from the delayed one. With 12 levels, the
    // buttons past the count are still made: the one at index 12 is open ("LvlCount" is the
    // count) and level play's start sends the player back from it; the later ones stay locked
    // and only select.
    for (Case c :
         {Case{25, 6, true}, Case{25, 24, true}, Case{12, 12, true}, Case{12, 15, false}}) {
        SCOPED_TRACE(testing::Message() << c.levels << " " << c.index);
        open(c.levels);
        h->runFor(0.1);
        ts::Object& b = *button(c.index);
        EXPECT_EQ(b.get<LevelLockUnlockScript>()->LockImg->object().activeSelf(), !c.loads);
        // Every button sits at the centre of Content; move the pressed one clear of the rest.
        b.localPosition = {0.0f, -600.0f, 0.0f};
        const int before = clicks();
        // Begins after the load, so only lines from this press count.
        ts::log::LogCapture cap;
        h->click(b);
        EXPECT_EQ(LevelSelectionManager::lvlselect, c.index);
        EXPECT_EQ(clicks(), before + 1);
        EXPECT_EQ(SoundManager::instance->As1->lastPlayed(), "sounds/click");
        // The scene change takes effect in the next frame, not during the click.
        h->step();
        EXPECT_EQ(ts::Scenes::currentIndex(), c.loads ? 3 : 2);
        EXPECT_EQ(cap.contains("is locked"), !c.loads);
    }
}

TEST_F(LevelSelectionTest, LanguageAndVideoSwitchShapeTheHeader) {
    struct Case {
        int selectlang;
        bool isVideoBtn;
        bool plusShown;
        bool videoShown;
    };
    // The plus button depends on the language alone and appears only for 0. The video button
    // depends on the switch alone and is hidden when isVideoBtn is true.
    for (Case c : {Case{0, false, true, true}, Case{1, false, false, true},
                   Case{2, false, false, true}, Case{0, true, true, false}}) {
        SCOPED_TRACE(testing::Message() << c.selectlang << " " << c.isVideoBtn);
        open(20, [&] {
            ts::Prefs::setInt("Selectlang", c.selectlang);
            ADManager::isVideoBtn = c.isVideoBtn;
        });
        EXPECT_EQ(shown("Canvas/Header/Plusbtn"), c.plusShown);
        EXPECT_EQ(shown("Canvas/Header/VideoBtn"), c.videoShown);
    }
}

TEST_F(LevelSelectionTest, VideoRewardCountsTwoHintsAtOneAndOnePointEightSeconds) {
    open(20, [] { ts::Prefs::setInt("TipsCount", 5); });
    ts::log::LogCapture cap;
    const std::string icons = "Canvas/Header/HintIconObj/";
    const int clicks0 = clicks();
    // The reward is timed in game time, so the checks below are offsets from this moment.
    const double t0 = ts::Time::time();
    // The route the advert manager takes when the SDK reports a watched video.
    ADManager::instance->RewardStr = "LSVideo";
    ADManager::instance->GetRewardCoin();
    EXPECT_EQ(cap.count("Hint For select"), 1u);

    // The checks lie on either side of the two moments instead of on them, so the exact frame does
    // not matter: 5 hints at 0.95 s, 6 at 1.1 s, still 6 at 1.75 s and 7 at 1.9 s. Each icon is
    // hidden and a click played when its hint is counted.
    runTo(t0 + 0.25);
    EXPECT_TRUE(shown(icons + "Hint1"));
    runTo(t0 + 0.95);
    EXPECT_EQ(ts::Prefs::getInt("TipsCount"), 5);
    runTo(t0 + 1.1);
    EXPECT_EQ(ts::Prefs::getInt("TipsCount"), 6);
    EXPECT_EQ(text("Canvas/Header/TopTipsText"), "6");
    EXPECT_FALSE(shown(icons + "Hint1"));
    EXPECT_TRUE(shown(icons + "Hint2"));
    EXPECT_EQ(clicks(), clicks0 + 1);
    runTo(t0 + 1.75);
    EXPECT_EQ(ts::Prefs::getInt("TipsCount"), 6);
    runTo(t0 + 1.9);
    EXPECT_EQ(ts::Prefs::getInt("TipsCount"), 7);
    EXPECT_EQ(text("Canvas/Header/TopTipsText"), "7");
    EXPECT_FALSE(shown(icons + "Hint2"));
    EXPECT_EQ(clicks(), clicks0 + 2);
}

// Starts at 2147483647, where adding even one hint would overflow the 32-bit value; both additions
// must leave the count as it is.
TEST_F(LevelSelectionTest, VideoRewardAtTheTopOfTheRangeKeepsTheHintCountThere) {
    constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
    open(20, [] { ts::Prefs::setInt("TipsCount", kMax); });
    ADManager::instance->RewardStr = "LSVideo";
    ADManager::instance->GetRewardCoin();
    // Two seconds lie beyond the second hint at 1.8 s, so both have been counted by then.
    runTo(ts::Time::time() + 2.0);
    EXPECT_EQ(ts::Prefs::getInt("TipsCount"), kMax);
    EXPECT_EQ(text("Canvas/Header/TopTipsText"), std::to_string(kMax));
}

TEST_F(LevelSelectionTest, LeavingTheScreenKeepsOnlyTheHintsAlreadyCounted) {
    open(20, [] { ts::Prefs::setInt("TipsCount", 5); });
    LevelSelectionManager::levelmanger->GetRewardHintAnim();
    // Stops as soon as the first hint is in, while the second is still about 0.8 s away.
    ASSERT_TRUE(h->runUntil([] { return ts::Prefs::getInt("TipsCount") == 6; }, 2.0));
    h->clickPath("Canvas/Header/BackBtn");
    // Longer than the rest of the reward, so a count that outlived its screen would turn the 6
    // into 7.
    h->runFor(2.0);
    EXPECT_EQ(ts::Scenes::currentIndex(), 1);
    EXPECT_EQ(ts::Prefs::getInt("TipsCount"), 6);
    // The static handle must test as empty once the screen it pointed to is gone.
    EXPECT_FALSE(LevelSelectionManager::levelmanger);
}

TEST_F(LevelSelectionTest, WithoutNetworkTheNoInternetPanelShowsAtOnce) {
    struct Case {
        const char* trigger;
        bool fromOffer;
    };
    for (Case c :
         {Case{"Canvas/VideoHintCan/YesBtn", true}, Case{"Canvas/Header/Plusbtn", false}}) {
        SCOPED_TRACE(c.trigger);
        open(20);
        ts::Reachability::setForceUnreachable(true);
        // The yes button belongs to the offer panel, so that panel has to be opened first.
        if (c.fromOffer) h->clickPath("Canvas/Header/VideoBtn");
        h->clickPath(c.trigger);
        EXPECT_TRUE(shown("Canvas/NotInternetCan"));
        EXPECT_TRUE(buttonAt(c.trigger).interactable);
        // No request was started, which is also why the trigger never had to be switched off.
        EXPECT_EQ(h->engine().services().http().activeCount(), 0u);
        EXPECT_FALSE(shown("Canvas/ShopCan"));
        EXPECT_EQ(shown("Canvas/VideoHintCan"), c.fromOffer);  // the offer stays open
        h->clickPath("Canvas/NotInternetCan/OkBtn");
        EXPECT_FALSE(shown("Canvas/NotInternetCan"));
    }
}

TEST_F(LevelSelectionTest, OfferButtonsOpenAndCloseTheOffer) {
    open(20);
    const int before = clicks();
    h->clickPath("Canvas/Header/VideoBtn");
    EXPECT_TRUE(shown("Canvas/VideoHintCan"));
    h->clickPath("Canvas/VideoHintCan/NoBtn");
    EXPECT_FALSE(shown("Canvas/VideoHintCan"));
    // Opening and closing play one click each.
    EXPECT_EQ(clicks(), before + 2);
}

TEST_F(LevelSelectionTest, ProbeOutcomesOfTheOfferAndThePlusButton) {
    struct Case {
        const char* name;
        bool offer;  // the offer's yes button, else the plus button
        int status;  // 0: nothing listens
        bool reachable;
    };
    // Any answer counts as a connection, so 500 and 404 pass just like 200; only a refused request
    // leads to the no-internet panel.
    for (Case c : {Case{"offer 200", true, 200, true}, Case{"offer 500", true, 500, true},
                   Case{"offer refused", true, 0, false}, Case{"plus 404", false, 404, true},
                   Case{"plus refused", false, 0, false}}) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<screens_test::AnsweringServer> server;
        if (c.status != 0) {
            server = std::make_unique<screens_test::AnsweringServer>(c.status, "pong");
            GameSettings::probeUrl = server->url("/probe");
        } else {
            GameSettings::probeUrl =
                "http://127.0.0.1:" + std::to_string(screens_test::AnsweringServer::closedPort()) +
                "/probe";
        }
        open(20);
        if (c.offer) h->clickPath("Canvas/Header/VideoBtn");
        const std::string trigger =
            c.offer ? "Canvas/VideoHintCan/YesBtn" : "Canvas/Header/Plusbtn";
        ts::log::LogCapture cap;
        ts::java::setPlatformIsAndroid(true);  // no VM: a video request shows as a failed call
        h->clickPath(trigger);
        EXPECT_FALSE(buttonAt(trigger).interactable);  // until the probe is over
        // The request runs in real time, so frames are stepped until the button comes back on, and
        // the outcome is read only then.
        ASSERT_TRUE(screens_test::stepUntil(*h, [&] { return buttonAt(trigger).interactable; }));
        ts::java::setPlatformIsAndroid(false);

        EXPECT_EQ(shown("Canvas/NotInternetCan"), !c.reachable);
        // "pong" is the body the server was built with, so this line shows that the answer itself
        // arrived.
        EXPECT_EQ(cap.contains("probe:\nReceived: pong"), c.reachable);
        EXPECT_EQ(screens_test::linesContaining(cap, "probe: Error: "), c.reachable ? 0u : 1u);
        // A video is requested only when the offer's probe succeeds; the plus button's success
        // opens the shop instead.
        const bool videoAsked = c.offer && c.reachable;
        EXPECT_EQ(screens_test::linesContaining(cap, "ShowRewardAdVideo"), videoAsked ? 1u : 0u);
        EXPECT_EQ(ADManager::instance->RewardStr, videoAsked ? "LSVideo" : "");
        if (c.offer) {
            // The offer closes once it has led to a video and stays open after a failed probe.
            EXPECT_EQ(shown("Canvas/VideoHintCan"), !c.reachable);
        }
        EXPECT_EQ(shown("Canvas/ShopCan"), !c.offer && c.reachable);
    }
}

}  // namespace
