// The advert manager and its SDK bridge in the test JVM, with the recording SDK stand-in: what
// reaches Java, in which order, with which log lines; failures of the bridge; local references;
// and the SDK's messages coming back from a Java thread.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/java/JavaVm.h"
#include "platform/java/JniCalls.h"
#include "platform/log/Log.h"
#include "platform/testing/Harness.h"
#include "screens/GameControllers.h"
#include "services/ADManager.h"
#include "services/LocalAds.h"
#include "services/VelmoraAds.h"
#include "tests/java/JvmFixture.h"

namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// The log lines the bridge writes, in the order written.
std::vector<std::string> bridgeLines(const ts::log::LogCapture& cap) {
    // Lines are matched whole, so a failure report or any other text in the capture is dropped. A
    // new bridge line stays invisible to these tests until it is listed here.
    static const std::vector<std::string> known = {"Init",
                                                   "setListener",
                                                   "load Video",
                                                   "load Ins",
                                                   "show Banner",
                                                   "onpause",
                                                   "onresume",
                                                   "Halvorix-Version 6.0",
                                                   "VideoAdsLoadSuccess",
                                                   "VideoAdsCallBack",
                                                   "DisableADButton"};
    std::vector<std::string> lines;
    for (const std::string& line : cap.lines())
        if (std::find(known.begin(), known.end(), line) != known.end()) lines.push_back(line);
    return lines;
}

// ExceptionCheck only asks and clears nothing. A Java exception left pending stays with the
// thread, and most JNI functions must not be called until it is cleared.
bool javaExceptionPending() {
    return ts::java::env()->ExceptionCheck() == JNI_TRUE;
}

// The harness is built by startGame and not with the fixture, so a test can first open a log
// capture, arm an SDK failure or change the SDK class name and have it apply to the manager's
// start.
class VelmoraAdsJvmTest : public ts::testing::JvmTest {
  protected:
    void SetUp() override {
        JvmTest::SetUp();
        registerGameControllers();
    }
    void TearDown() override {
        // The game goes first, while the platform setting it ran under still holds; the base class
        // resets that setting afterwards.
        harness_.reset();
        JvmTest::TearDown();  // also back to "not Android"
    }
    // Loads the home-like scene whose manager starts the SDK.
    void startGame(bool android, bool localAds = false) {
        // The platform has to be chosen before the scene loads, because the load itself makes the
        // manager's first SDK calls. The tests read those calls straight after startGame, without
        // a step.
        ts::java::setPlatformIsAndroid(android);
        harness_ = std::make_unique<ts::Harness>(ts::HarnessOptions{
            TS_FIXTURES_DIR "/services", {}, {"scenes/ads.json", "scenes/other.json"}});
        LocalAds::enabled = localAds;  // as the player sets it
        harness_->loadScene(0);
    }
    // Both accessors dereference without a check, so they are valid only once startGame has loaded
    // the scene.
    ts::Harness& h() { return *harness_; }
    ADManager& ads() { return *ADManager::instance; }

    std::unique_ptr<ts::Harness> harness_;
};

TEST_F(VelmoraAdsJvmTest, ManagerStartSetsTheListenerBeforeInitThenShowsABanner) {
    // Opened before the game starts, or the lines of the manager's start would be missed.
    ts::log::LogCapture cap;
    startGame(true);
    // ElementsAre fixes both order and number. Taking the calls also empties the record, so the
    // check after the second load sees only what came later. The version line in the log has no
    // SDK call beside it, hence four lines for three calls.
    EXPECT_THAT(ts::testing::takeSdkCalls(), ElementsAre("setListener(activity,Halvorix)",
                                                         "init(activity)", "BannerAds(activity)"));
    EXPECT_THAT(bridgeLines(cap),
                ElementsAre("Halvorix-Version 6.0", "setListener", "Init", "show Banner"));

    // A later copy of the manager never reaches the SDK.
    h().loadScene(0);
    h().step(3);
    EXPECT_THAT(ts::testing::takeSdkCalls(), IsEmpty());
}

TEST_F(VelmoraAdsJvmTest, EachCallReachesItsJavaMethodWithTheActivityFirst) {
    startGame(true);
    // Drops the three calls of the start, so the first row finds only its own.
    ts::testing::takeSdkCalls();
    struct Case {
        const char* what;
        std::function<void()> call;
        const char* javaCall;
        const char* logLine;
    };
    // The rows run in this order on one game: the resume row undoes the pause of the row before
    // it.
    const std::vector<Case> cases = {
        {"ShowBannerAd", [&] { ads().ShowBannerAd(); }, "BannerAds(activity)", "show Banner"},
        {"ShowInterstitialAd", [&] { ads().ShowInterstitialAd(); }, "Insvideo(activity)",
         "load Ins"},
        {"ShowRewardAdVideo", [&] { ads().ShowRewardAdVideo(); }, "video(activity)", "load Video"},
        {"init", [] { VelmoraAds::getInstance().init(); }, "init(activity)", "Init"},
        {"setlistener", [] { VelmoraAds::getInstance().setlistener(); },
         "setListener(activity,Halvorix)", "setListener"},
        {"app paused", [&] { h().engine().setPaused(true); }, "onPause(activity)", "onpause"},
        {"app resumed", [&] { h().engine().setPaused(false); }, "onResume(activity)", "onresume"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ts::log::LogCapture cap;
        c.call();
        // Looked at before the record is read, so an exception the bridge left behind is pinned on
        // this call and not on a later one.
        EXPECT_FALSE(javaExceptionPending());
        EXPECT_THAT(ts::testing::takeSdkCalls(), ElementsAre(c.javaCall));
        EXPECT_THAT(bridgeLines(cap), ElementsAre(c.logLine));
    }
}

TEST_F(VelmoraAdsJvmTest, OffAndroidTheFiveCallsDoNothingAndLogNothing) {
    ts::log::LogCapture cap;
    startGame(false);
    ads().ShowBannerAd();
    ads().ShowInterstitialAd();
    ads().ShowRewardAdVideo();
    VelmoraAds::getInstance().init();
    VelmoraAds::getInstance().setlistener();
    EXPECT_THAT(ts::testing::takeSdkCalls(), IsEmpty());
    // The capture also covers the start of the game, where the version line is written even off
    // Android. None of the five calls adds its own line.
    EXPECT_THAT(bridgeLines(cap), ElementsAre("Halvorix-Version 6.0"));
}

// A failing advert must not stop what the screen does next (a scene load after "next").
TEST_F(VelmoraAdsJvmTest, FailingBridgeIsLoggedAndTheRequestReturns) {
    startGame(true);
    ts::testing::takeSdkCalls();
    struct Case {
        const char* what;
        std::function<void()> arm;
        std::function<void()> call;
        const char* inLog;
    };
    // The first three rows fail inside the advert method; the last fails earlier, while the SDK
    // object is being fetched. Both ways must end in the same kind of log line.
    const std::vector<Case> cases = {
        {"interstitial throws", [] { ts::testing::failNextSdkCall("no fill"); },
         [&] { ads().ShowInterstitialAd(); }, "no fill"},
        {"video throws", [] { ts::testing::failNextSdkCall("not loaded"); },
         [&] { ads().ShowRewardAdVideo(); }, "not loaded"},
        {"banner throws", [] { ts::testing::failNextSdkCall("no banner"); },
         [&] { ads().ShowBannerAd(); }, "no banner"},
        {"SDK singleton refuses", [] { ts::testing::failNextSdkGetInstance("not ready"); },
         [&] { ads().ShowInterstitialAd(); }, "not ready"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.arm();
        ts::log::LogCapture cap;
        EXPECT_NO_THROW(c.call());
        EXPECT_FALSE(javaExceptionPending());
        // A call that throws can still be in the record, as the refused listener in the next test
        // is, so it is cleared before the follow-up banner is checked.
        ts::testing::takeSdkCalls();
        // Stops the test here on an empty log, since back() on an empty vector is undefined.
        ASSERT_FALSE(cap.lines().empty());
        // The failure is expected last, because the bridge may already have written its ordinary
        // line for the request, such as "load Ins".
        const std::string failure = cap.lines().back();
        EXPECT_NE(failure.find("advert call failed"), std::string::npos) << failure;
        EXPECT_NE(failure.find(c.inLog), std::string::npos) << failure;
        // The next request goes through.
        ads().ShowBannerAd();
        EXPECT_THAT(ts::testing::takeSdkCalls(), ElementsAre("BannerAds(activity)"));
    }
}

TEST_F(VelmoraAdsJvmTest, FailedListenerStillLetsInitAndTheBannerThrough) {
    // Armed before the game exists, so the failure hits the first SDK call of the start, which is
    // setListener. The call is recorded although it throws, so the list below is the same as for a
    // clean start.
    ts::testing::failNextSdkCall("listener refused");
    startGame(true);
    EXPECT_THAT(ts::testing::takeSdkCalls(), ElementsAre("setListener(activity,Halvorix)",
                                                         "init(activity)", "BannerAds(activity)"));
    EXPECT_FALSE(javaExceptionPending());
}

TEST_F(VelmoraAdsJvmTest, ManyCallsLeaveNoLocalReferencesBehind) {
    constexpr int kCalls = 10000;
    startGame(true);
    ts::testing::takeSdkCalls();
    // Keeps thousands of lines off the console. No ASSERT stands between here and the switch back
    // on, so a failed check cannot return early and leave later tests silent.
    ts::log::setStderrEnabled(false);
    for (int i = 0; i < kCalls; ++i) ads().ShowRewardAdVideo();
    for (int i = 0; i < kCalls / 10; ++i) {
        // An armed failure is used up by one call, so it is set again for each interstitial. This
        // covers the path where the bridge has a Java exception to deal with.
        ts::testing::failNextSdkCall("no fill");
        ads().ShowInterstitialAd();
    }
    for (int i = 0; i < kCalls / 10; ++i) {
        h().engine().setPaused(true);
        h().engine().setPaused(false);
    }
    ts::log::setStderrEnabled(true);
    // 10000 videos, 1000 throwing interstitials, 1000 pauses and 1000 resumes make 13000 recorded
    // calls.
    EXPECT_EQ(ts::testing::takeSdkCalls().size(), static_cast<size_t>(kCalls + kCalls / 10 * 3));
    // -Xcheck:jni reports a thread that holds more local references than planned; one leaked
    // handle per call would pass that mark within a few dozen calls.
    EXPECT_THAT(ts::testing::jniWarnings(), IsEmpty());
    // JNI answers 0 when the thread can still take 16 more local references.
    EXPECT_EQ(ts::java::env()->EnsureLocalCapacity(16), 0);
}

TEST_F(VelmoraAdsJvmTest, CallbacksFromAJavaThreadReachTheGameInTheNextFrame) {
    startGame(true);
    ads().RewardStr = "RewardVideo";
    ts::Prefs::setInt("TipsCount", 5);
    ts::log::LogCapture cap;
    auto sdkClass = ts::java::findClass("com.velmora.ad.ADManager");
    // The Java side returns the thread it started; joining it below guarantees that the messages
    // have been sent before the checks, without any waiting by time.
    auto sender = ts::java::callStaticObjectMethod(sdkClass, "sendCallbacksFromThread",
                                                   "()Ljava/lang/Thread;");
    ts::java::callVoidMethod(sender, "join", "()V");

    // Sent, but nothing of the game has run yet: messages wait for the main loop.
    EXPECT_THAT(bridgeLines(cap), IsEmpty());
    EXPECT_FALSE(ADManager::isVideoBtn);

    h().step();
    // One step delivers all three messages, in this order.
    EXPECT_THAT(bridgeLines(cap),
                ElementsAre("VideoAdsLoadSuccess", "VideoAdsCallBack", "DisableADButton"));
    EXPECT_TRUE(ADManager::isVideoBtn);
    // The hints are checked after a further 1.5 s and not in the frame of the messages. The
    // "RewardVideo" tag pays two, so 5 becomes 7.
    h().runFor(1.5);
    EXPECT_EQ(ts::Prefs::getInt("TipsCount"), 7);
}

// An APK built without the SDK's class: on Android every advert call goes to the local advert
// service, so the rewarded video still pays, and the pause and resume reach nothing.
TEST_F(VelmoraAdsJvmTest, WithoutTheSdkClassTheLocalServiceStandsInAndTheVideoPays) {
    // The class name is static and the lookup result is remembered, so both would carry over into
    // later tests. A destructor puts them back however the test ends.
    struct Restore {
        ~Restore() {
            VelmoraAds::sdkClassName = "com.velmora.ad.ADManager";
            VelmoraAds::lookUpSdkAgain();
        }
    } restore;
    // Has to come before startGame, whose first advert call looks the class up.
    VelmoraAds::sdkClassName = "com.velmora.ad.NotInThisApp";
    ts::log::LogCapture cap;
    startGame(true, true);
    h().step(2);
    ts::Prefs::setInt("TipsCount", 5);
    ads().RewardStr = "RewardVideo";
    ads().ShowRewardAdVideo();
    h().engine().setPaused(true);
    h().engine().setPaused(false);
    EXPECT_FALSE(javaExceptionPending());
    EXPECT_THAT(ts::testing::takeSdkCalls(), IsEmpty());
    const auto lines = cap.lines();
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                            [](const std::string& l) {
                                // The start, the video, the pause and the resume all pass through
                                // the bridge, yet the missing class may be reported just once.
                                return l.starts_with("adverts: this app has no advert SDK");
                            }),
              1)
        << "looked up once";
    // The card has to run its full time before the reward message is sent; the extra 1.5 s lets
    // the hints arrive, from 5 to 7.
    h().runFor(LocalAds::kVideoSeconds + 1.5);
    EXPECT_TRUE(cap.contains("VideoAdsCallBack"));
    EXPECT_EQ(ts::Prefs::getInt("TipsCount"), 7);
}

}  // namespace
