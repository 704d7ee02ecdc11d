// The desktop's local advert service behind the SDK bridge: a rewarded video is a card that
// closes after 3 s and rewards through the SDK's message; interstitials and banners show
// nothing; without the service installed the bridge stays silent off Android.
#include "services/LocalAds.h"

#include <gtest/gtest.h>

#include "platform/java/GameMessages.h"
#include "platform/log/Log.h"
#include "platform/scene/Label.h"
#include "platform/testing/Harness.h"
#include "screens/GameControllers.h"
#include "services/ADManager.h"
#include "services/VelmoraAds.h"
#include "state/WallClock.h"

namespace {

class LocalAdsTest : public ::testing::Test {
  protected:
    void start(bool installed) {
        registerGameControllers();
        ts::java::takeMessages();
        LocalAds::enabled = installed;
        h.loadScene(0);
        h.step(2);
        ASSERT_TRUE(ADManager::instance);
        ts::Prefs::setInt("TipsCount", 5);
        // Each case watches its own first video of the five minutes.
        ts::Prefs::setInt("LocalVideoAt", 0);
    }
    void TearDown() override { ts::java::takeMessages(); }
    ts::Object* card() { return h.engine().find("LocalVideoCard"); }

    ts::Harness h{{TS_FIXTURES_DIR "/services", {}, {"scenes/ads.json", "scenes/other.json"}}};
};

TEST_F(LocalAdsTest, ARewardedVideoIsACardForThreeSecondsThenTheSdkRewardPath) {
    start(true);
    ADManager::instance->RewardStr = "RewardVideo";
    ts::log::LogCapture cap;
    ADManager::instance->ShowRewardAdVideo();
    h.step();
    ASSERT_NE(card(), nullptr);
    auto* text = h.engine().find("Text")->get<ts::Label>();
    EXPECT_EQ(text->term, "LocalVideoThanks");
    h.runFor(2.9);
    EXPECT_NE(card(), nullptr);
    EXPECT_FALSE(cap.contains("VideoAdsCallBack"));
    // Closed at 3 s; the reward message reaches the bridge object, which grants two hints.
    h.runFor(0.2);
    EXPECT_EQ(card(), nullptr);
    EXPECT_TRUE(cap.contains("VideoAdsCallBack"));
    h.runFor(1.5);
    EXPECT_EQ(ts::Prefs::getInt("TipsCount"), 7);
}

TEST_F(LocalAdsTest, TheRewardFollowsTheTagAndOutlivesTheSceneOfItsCard) {
    struct Case {
        const char* tag;
        bool changeScene;
        int tips;
    };
    for (Case c : {Case{"RewardVideo", true, 7}, Case{"", false, 5}, Case{"Coins", false, 5}}) {
        SCOPED_TRACE(c.tag);
        start(true);
        ADManager::instance->RewardStr = c.tag;
        VelmoraAds::getInstance().videoAds();
        h.runFor(1.0);
        if (c.changeScene) h.loadScene(1);
        h.runFor(4.0);
        EXPECT_EQ(card(), nullptr);
        EXPECT_EQ(ts::Prefs::getInt("TipsCount"), c.tips);
    }
}

TEST_F(LocalAdsTest, ASecondVideoWithinFiveMinutesIsTurnedDownWithTheWaitOnTheCard) {
    start(true);
    const int64_t t0 = 1'800'000'000;
    WallClock::set(t0);
    ADManager::instance->RewardStr = "RewardVideo";
    ADManager::instance->ShowRewardAdVideo();
    h.runFor(5.0);
    ASSERT_EQ(ts::Prefs::getInt("TipsCount"), 7);
    EXPECT_GE(LocalAds::secondsUntilVideo(), LocalAds::kVideoPauseSeconds - 10);

    WallClock::set(t0 + 4 * 60 + 30);
    ts::log::LogCapture cap;
    ADManager::instance->ShowRewardAdVideo();
    h.step();
    ASSERT_NE(card(), nullptr);
    const std::string text = h.engine().find("Text")->get<ts::Label>()->text;
    // Thirty seconds left (the real clock may tick once between the two reads).
    EXPECT_TRUE(text.ends_with("0:30") || text.ends_with("0:29")) << text;
    EXPECT_TRUE(cap.contains("refused"));
    h.runFor(5.0);
    EXPECT_EQ(card(), nullptr);
    EXPECT_EQ(ts::Prefs::getInt("TipsCount"), 7);

    // Five minutes after the first, and with a clock set back before it, a video plays again.
    for (int64_t at : {t0 + 5 * 60 + 1, t0 - 3600}) {
        ts::Prefs::setInt("LocalVideoAt", static_cast<int32_t>(t0 - WallClock::kEpoch));
        WallClock::set(at);
        EXPECT_EQ(LocalAds::secondsUntilVideo(), 0);
    }
    ADManager::instance->ShowRewardAdVideo();
    h.runFor(5.0);
    EXPECT_EQ(ts::Prefs::getInt("TipsCount"), 9);
    WallClock::reset();
}

TEST_F(LocalAdsTest, InterstitialsAndBannersShowNothing) {
    start(true);
    ts::log::LogCapture cap;
    size_t rootsBefore = h.engine().roots().size();
    ADManager::instance->ShowInterstitialAd();
    ADManager::instance->ShowBannerAd();
    h.runFor(4.0);
    EXPECT_EQ(card(), nullptr);
    EXPECT_EQ(h.engine().roots().size(), rootsBefore);
    EXPECT_TRUE(ts::java::takeMessages().empty());
}

TEST_F(LocalAdsTest, WithoutTheServiceTheBridgeDoesNothingOffAndroid) {
    start(false);
    ADManager::instance->RewardStr = "RewardVideo";
    ADManager::instance->ShowRewardAdVideo();
    h.runFor(5.0);
    EXPECT_EQ(card(), nullptr);
    EXPECT_EQ(h.engine().find(LocalAds::kObjectName), nullptr);
    EXPECT_EQ(ts::Prefs::getInt("TipsCount"), 5);
}

}  // namespace
