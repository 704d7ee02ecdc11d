// The advert manager without a Java VM: singletons across scene loads, reward routing by tag
// and the timing of the two-hint reward, driven by the SDK's messages as the engine delivers
// them.
#include "services/ADManager.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "platform/audio/SoundChannel.h"
#include "platform/java/GameMessages.h"
#include "platform/log/Log.h"
#include "platform/testing/Harness.h"
#include "screens/GameControllers.h"
#include "screens/LevelSelectionManager.h"
#include "services/VelmoraAds.h"
#include "state/SoundManager.h"

namespace {

struct Change {
    double at;  // seconds after the reward message
    int tips;
};

class ADManagerTest : public ::testing::Test {
  protected:
    void SetUp() override {
        registerGameControllers();
        ts::java::takeMessages();
        h.loadScene(0);
        ASSERT_TRUE(ADManager::instance);
        ts::Prefs::setInt("TipsCount", 5);
    }
    void TearDown() override { ts::java::takeMessages(); }

    // Posts an SDK message and steps the frame that delivers it.
    void sdkSays(const std::string& method) {
        ts::java::postMessage({VelmoraAds::kObjectName, method, "from the SDK"});
        h.step();
    }
    int clicks() const { return SoundManager::instance->As1->playCount(); }
    int count(const std::string& name) {
        int n = 0;
        h.engine().walk([&](ts::Object& o) { n += o.name() == name ? 1 : 0; }, false);
        return n;
    }
    // Every change of "TipsCount" during `seconds` after `from`.
    std::vector<Change> tipsChanges(double from, double seconds) {
        std::vector<Change> changes;
        int last = ts::Prefs::getInt("TipsCount");
        while (h.engine().time() < from + seconds) {
            h.step();
            const int now = ts::Prefs::getInt("TipsCount");
            if (now != last) changes.push_back({h.engine().time() - from, now});
            last = now;
        }
        return changes;
    }

    ts::Harness h{{TS_FIXTURES_DIR "/services", {}, {"scenes/ads.json", "scenes/other.json"}}};
};

TEST_F(ADManagerTest, RewardMessageGrantsWhatTheTagAsksFor) {
    struct Case {
        std::string tag;
        int granted;
    };
    const std::vector<Case> cases = {
        {"", 0},  // no video asked for yet in this run
        {"RewardVideo", 2},
        {"rewardvideo", 0},
        {"RewardVideo ", 0},
        {"Coins", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("tag '" + c.tag + "'");
        ADManager::instance->RewardStr = c.tag;
        const int clicksBefore = clicks();
        ts::log::LogCapture cap;
        sdkSays("VideoAdsCallBack");
        const double delivered = h.engine().time();

        const std::vector<Change> changes = tipsChanges(delivered, 2.5);

        EXPECT_EQ(cap.count("VideoAdsCallBack"), 1u);
        ASSERT_EQ(changes.size(), static_cast<size_t>(c.granted));
        EXPECT_EQ(clicks() - clicksBefore, c.granted);
        if (c.granted == 2) {
            // 0.2 s of task, then 0.6 s and 0.6 s of delayed calls, each waited in whole frames.
            const double frame = h.dt();
            EXPECT_NEAR(changes[0].at, 0.8, 2 * frame);
            EXPECT_EQ(changes[0].tips, 6);
            EXPECT_NEAR(changes[1].at, 1.4, 3 * frame);
            EXPECT_EQ(changes[1].tips, 7);
            EXPECT_EQ(SoundManager::instance->As1->lastPlayed(), "sounds/click");
        }
        ts::Prefs::setInt("TipsCount", 5);
    }
}

TEST_F(ADManagerTest, RewardAtTheTopOfTheRangeKeepsTheHintCountThere) {
    constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
    ts::Prefs::setInt("TipsCount", kMax - 1);
    ADManager::instance->RewardStr = "RewardVideo";
    sdkSays("VideoAdsCallBack");
    h.runFor(2.5);
    EXPECT_EQ(ts::Prefs::getInt("TipsCount"), kMax);
}

TEST_F(ADManagerTest, RewardCarriesOnAcrossASceneChange) {
    ADManager::instance->RewardStr = "RewardVideo";
    sdkSays("VideoAdsCallBack");
    h.runFor(0.5);
    h.loadScene(1);
    ASSERT_EQ(h.engine().scene().name, "Other");
    h.runFor(1.2);
    EXPECT_EQ(ts::Prefs::getInt("TipsCount"), 7);
}

TEST_F(ADManagerTest, TwoRewardMessagesMakeTwoIndependentRewards) {
    ADManager::instance->RewardStr = "RewardVideo";
    sdkSays("VideoAdsCallBack");
    h.runFor(0.1);
    sdkSays("VideoAdsCallBack");
    h.runFor(2.0);
    EXPECT_EQ(ts::Prefs::getInt("TipsCount"), 9);
}

TEST_F(ADManagerTest, LevelSelectionTagHandsTheRewardToTheLastLevelSelection) {
    ADManager::instance->RewardStr = "LSVideo";
    {
        // No level selection has loaded: the call reaches nothing, and nothing is granted.
        ts::log::LogCapture cap;
        sdkSays("VideoAdsCallBack");
        h.runFor(2.0);
        EXPECT_TRUE(cap.contains("VelmoraAds.VideoAdsCallBack failed"));
        EXPECT_EQ(ts::Prefs::getInt("TipsCount"), 5);
    }
    // Two level selection controllers, the later one registered; kept disabled so that only
    // the reward call reaches them.
    for (const char* name : {"OldLevels", "Levels"}) {
        auto& levels = ts::createObject(name).add<LevelSelectionManager>();
        levels.enabled = false;
        LevelSelectionManager::levelmanger = ts::Ref<LevelSelectionManager>(&levels);
    }
    ts::log::LogCapture cap;
    sdkSays("VideoAdsCallBack");
    sdkSays("VideoAdsCallBack");  // still routed there until someone sets "RewardVideo"
    EXPECT_EQ(cap.count("Hint For select"), 2u);
    EXPECT_FALSE(cap.contains("VideoAdsCallBack failed"));
}

TEST_F(ADManagerTest, SecondManagerDestroysItselfAndVideoSwitchStaysOff) {
    ADManager* first = ADManager::instance.get();
    EXPECT_EQ(ts::device().calls, std::vector<std::string>{"keepAwake on"});
    sdkSays("DisableADButton");
    EXPECT_TRUE(ADManager::isVideoBtn);
    sdkSays("DisableADButton");  // already set: stays set
    EXPECT_TRUE(ADManager::isVideoBtn);

    // The home scene again: its manager would clear the switch in its start step if it lived.
    h.loadScene(0);
    h.step(3);
    EXPECT_EQ(ADManager::instance.get(), first);
    EXPECT_EQ(count("ADManager"), 1);
    EXPECT_EQ(count(VelmoraAds::kObjectName), 1);
    EXPECT_TRUE(ADManager::isVideoBtn);

    h.loadScene(1);
    EXPECT_EQ(ADManager::instance.get(), first);
    EXPECT_EQ(count(VelmoraAds::kObjectName), 1);
    EXPECT_TRUE(ADManager::isVideoBtn);
}

TEST_F(ADManagerTest, BridgeIsOneSurvivingObject) {
    VelmoraAds& bridge = VelmoraAds::getInstance();
    EXPECT_EQ(&VelmoraAds::getInstance(), &bridge);
    EXPECT_EQ(&bridge.object(), h.engine().find(VelmoraAds::kObjectName));
    h.loadScene(1);
    EXPECT_EQ(&VelmoraAds::getInstance(), &bridge);
    EXPECT_EQ(count(VelmoraAds::kObjectName), 1);

    // Gone (nothing in the game does this): the next use makes a new one.
    ts::log::LogCapture cap;
    ts::destroy(bridge.object());
    h.step();
    VelmoraAds::getInstance();
    EXPECT_EQ(cap.count("Halvorix-Version 6.0"), 1u);
    EXPECT_EQ(count(VelmoraAds::kObjectName), 1);
}

TEST_F(ADManagerTest, WithoutAndroidTheAdvertCallsDoNothingAndLogNothing) {
    ts::log::LogCapture cap;
    ADManager::instance->ShowBannerAd();
    ADManager::instance->ShowInterstitialAd();
    ADManager::instance->ShowRewardAdVideo();
    VelmoraAds::getInstance().init();
    VelmoraAds::getInstance().setlistener();
    EXPECT_TRUE(cap.lines().empty()) << cap.lines().front();
}

}  // namespace
