// The ways out of a level: menu, next, retry and skip from the win and lose panels with the
// interstitial cadence, banners and the rate-us prompt; the prompt's buttons resuming the
// interrupted exit; back during play; the plus button; the next level's pictures decoded early.
// Advert requests are counted by the log line each one leaves on a platform without a VM.
#include <algorithm>
#include <memory>

#include "platform/java/JavaVm.h"
#include "platform/log/Log.h"
#include "platform/net/Reachability.h"
#include "platform/resources/BackgroundLoader.h"
#include "platform/resources/SpriteData.h"
#include "platform/scene/Button.h"
#include "screens/HomeManagerScript.h"
#include "services/ADManager.h"
#include "state/GameSettings.h"
#include "state/Glob.h"
#include "state/SceneTable.h"
#include "state/StoredKeys.h"
#include "tests/level_play/PlayFixture.h"
#include "tests/screens/AnsweringServer.h"

namespace play {
namespace {

constexpr int kRedrawn = 100;  // the counter was drawn anew: 4 or 5
constexpr int kNoLoad = -1;    // the prompt shows instead

enum class End { Win, Lose };

class NavigationTest : public PlayTest {
  protected:
    NavigationTest() : PlayTest(withAdverts()) {}
    void SetUp() override { h.loadScene(SceneTable::kSplash); }
    void TearDown() override {
        ts::java::setPlatformIsAndroid(false);
        ts::Reachability::setForceUnreachable(false);
        GameSettings::probeUrl = savedProbeUrl_;
    }

    // A fresh store with the given language and prompt level, level 1 played to its panel.
    void endLevel1(End end, int selectlang = 0, int rateUs = 20) {
        ts::Prefs::deleteAll();
        ts::Prefs::setInt("Selectlang", selectlang);
        ts::Prefs::setInt("RateUs", rateUs);
        play(0);
        if (end == End::Win)
            for (int k = 0; k < 5; ++k) tapMarker(original(), k);
        else
            for (int i = 0; i < 3; ++i) missOnce();
        h.runFor(2.0);
        ASSERT_TRUE(shown(end == End::Win ? "Canvas/WinCan" : "Canvas/LoseCan"));
    }
    // Starts counting advert requests: each one fails for want of a VM and says so.
    void countAdverts() {
        cap = std::make_unique<ts::log::LogCapture>();
        ts::java::setPlatformIsAndroid(true);
    }
    size_t interstitials() const {
        return screens_test::linesContaining(*cap, "ADManager.ShowInterstitialAd:");
    }
    size_t banners() const {
        return screens_test::linesContaining(*cap, "ADManager.ShowBannerAd:");
    }
    bool shown(const std::string& path) { return h.find(path)->activeInHierarchy(); }
    // Whether the level play scene was built anew since `before` (its manager object).
    bool rebuilt(const ts::Ref<ts::Object>& before) { return !before && h.find("Canvas/Manager"); }

    std::unique_ptr<ts::log::LogCapture> cap;

  private:
    std::string savedProbeUrl_ = GameSettings::probeUrl;
};

struct ExitCase {
    const char* what;
    End end;
    const char* button;  // on the panel
    int counter;         // showAdCount once the panel shows
    int selectlang;
    int rateUs;
    int totalLevel;
    size_t interstitials;
    size_t banners;
    int scene;  // 2 level selection, 3 level play built again, or kNoLoad
    int lvlselectAfter;
    int counterAfter;
    int rateUsAfter;
};

const ExitCase kExits[] = {
    // The cadence: only a win exit that finds the counter at exactly 0 shows one and redraws.
    {"win menu at 0", End::Win, "MenuBtn", 0, 0, 20, 8, 1, 0, 2, 0, kRedrawn, 20},
    {"win menu at 2", End::Win, "MenuBtn", 2, 0, 20, 8, 0, 0, 2, 0, 2, 20},
    {"win next at 0", End::Win, "NextBtn", 0, 0, 20, 8, 1, 1, 3, 1, kRedrawn, 20},
    {"win next at 3", End::Win, "NextBtn", 3, 0, 20, 8, 0, 1, 3, 1, 3, 20},
    {"win retry at 0", End::Win, "RetryBtn", 0, 0, 20, 8, 1, 1, 3, 0, kRedrawn, 20},
    {"win retry at -1", End::Win, "RetryBtn", -1, 0, 20, 8, 0, 1, 3, 0, -1, 20},
    // Every lose exit shows one and leaves the counter alone.
    {"lose menu at 0", End::Lose, "MenuBtn", 0, 0, 20, 8, 1, 0, 2, 0, 0, 20},
    {"lose retry at 3", End::Lose, "RetryBtn", 3, 0, 20, 8, 1, 1, 3, 0, 3, 20},
    {"lose skip at 0", End::Lose, "SkipBtn", 0, 0, 20, 8, 1, 1, 3, 1, 0, 20},
    // After the last level, next and skip lead to level selection.
    {"win next on the last level", End::Win, "NextBtn", 3, 0, 20, 1, 0, 1, 2, 0, 3, 20},
    {"lose skip on the last level", End::Lose, "SkipBtn", 3, 0, 20, 1, 1, 1, 2, 0, 3, 20},
    // The prompt, in English at the level whose number "RateUs" holds.
    {"prompt on win next", End::Win, "NextBtn", 0, 0, 1, 8, 0, 0, kNoLoad, 0, 0, 41},
    {"prompt on win menu", End::Win, "MenuBtn", 0, 0, 1, 8, 0, 0, kNoLoad, 0, 0, 41},
    {"prompt on win retry", End::Win, "RetryBtn", 0, 0, 1, 8, 0, 0, kNoLoad, 0, 0, 41},
    {"prompt on lose menu", End::Lose, "MenuBtn", 0, 0, 1, 8, 0, 0, kNoLoad, 0, 0, 41},
    {"prompt on the last level", End::Win, "MenuBtn", 0, 0, 1, 1, 0, 0, kNoLoad, 0, 0, 41},
    {"no prompt on lose retry", End::Lose, "RetryBtn", 0, 0, 1, 8, 1, 1, 3, 0, 0, 1},
    {"no prompt on lose skip", End::Lose, "SkipBtn", 0, 0, 1, 8, 1, 1, 3, 1, 0, 1},
    {"no prompt at another level", End::Win, "NextBtn", 3, 0, 2, 8, 0, 1, 3, 1, 3, 2},
    {"no prompt in Chinese", End::Win, "NextBtn", 3, 1, 1, 8, 0, 1, 3, 1, 3, 1},
    {"no prompt in Chinese, any value", End::Win, "MenuBtn", 3, 2, 1, 8, 0, 0, 2, 0, 3, 1},
};

TEST_F(NavigationTest, ExitsFromThePanels) {
    for (const ExitCase& c : kExits) {
        SCOPED_TRACE(c.what);
        Glob::TotalLevel = c.totalLevel;
        LevelSelectionManager::lvlselect = 0;
        endLevel1(c.end, c.selectlang, c.rateUs);
        GamePlayScript::showAdCount = c.counter;
        const char* panel = c.end == End::Win ? "Canvas/WinCan/" : "Canvas/LoseCan/";
        ts::Ref<ts::Object> before(h.find("Canvas/Manager"));
        countAdverts();

        ASSERT_TRUE(h.clickPath(panel + std::string(c.button)));
        // Skip acts at once; the others wait 0 seconds, so their work is in a later frame.
        const bool immediate = std::string(c.button) == "SkipBtn";
        EXPECT_EQ(interstitials(), immediate ? c.interstitials : 0u);
        h.step(2);
        ts::java::setPlatformIsAndroid(false);

        EXPECT_EQ(interstitials(), c.interstitials);
        EXPECT_EQ(banners(), c.banners);
        if (c.scene == kNoLoad) {
            EXPECT_TRUE(before);
            EXPECT_TRUE(shown("Canvas/RateUsCan"));
            EXPECT_FALSE(shown("Canvas/WinCan"));
            EXPECT_EQ(game().isclickbtn, std::string(c.button) == "MenuBtn"   ? "Manu"
                                         : std::string(c.button) == "NextBtn" ? "Next"
                                                                              : "Retry");
        } else {
            EXPECT_EQ(ts::Scenes::currentIndex(), c.scene);
            EXPECT_TRUE(c.scene != 3 || rebuilt(before));
        }
        EXPECT_EQ(LevelSelectionManager::lvlselect, c.lvlselectAfter);
        if (c.counterAfter == kRedrawn)
            EXPECT_TRUE(GamePlayScript::showAdCount == 4 || GamePlayScript::showAdCount == 5)
                << GamePlayScript::showAdCount;
        else
            EXPECT_EQ(GamePlayScript::showAdCount, c.counterAfter);
        EXPECT_EQ(ts::Prefs::getInt("RateUs"), c.rateUsAfter);
    }
}

struct PromptCase {
    const char* what;
    End end;
    const char* exit;    // the button the prompt interrupted
    const char* answer;  // the prompt's button
    size_t interstitials;
    size_t banners;
    int scene;
    int lvlselectAfter;
    int counterAfter;
    int rateUsAfter;  // Glob::TotalLevel is 8
    bool opensPage;
};

// The prompt hid the win panel: a resumed menu shows an interstitial without the cadence
// check, a resumed retry none at all, a resumed next checks the cadence as usual.
const PromptCase kPrompts[] = {
    {"menu, later", End::Win, "MenuBtn", "LaterBtn", 1, 0, 2, 0, 0, 41, false},
    {"menu, no thanks", End::Win, "MenuBtn", "NoThanksBtn", 1, 0, 2, 0, 0, 8, false},
    {"next, no thanks", End::Win, "NextBtn", "NoThanksBtn", 1, 1, 3, 1, kRedrawn, 8, false},
    {"next, later", End::Win, "NextBtn", "LaterBtn", 1, 1, 3, 1, kRedrawn, 41, false},
    {"retry, rate now", End::Win, "RetryBtn", "RateNowBtn", 0, 1, 3, 0, 0, 8, true},
    {"lost, menu, rate now", End::Lose, "MenuBtn", "RateNowBtn", 1, 0, 2, 0, 0, 8, true},
};

TEST_F(NavigationTest, PromptAnswersResumeTheInterruptedExit) {
    Glob::TotalLevel = 8;
    for (const PromptCase& c : kPrompts) {
        SCOPED_TRACE(c.what);
        LevelSelectionManager::lvlselect = 0;
        endLevel1(c.end, 0, 1);
        GamePlayScript::showAdCount = 0;
        const char* panel = c.end == End::Win ? "Canvas/WinCan/" : "Canvas/LoseCan/";
        ASSERT_TRUE(h.clickPath(panel + std::string(c.exit)));
        h.step(2);
        ASSERT_TRUE(shown("Canvas/RateUsCan"));
        h.engine().services().device().calls.clear();
        ts::Ref<ts::Object> before(h.find("Canvas/Manager"));
        countAdverts();

        ASSERT_TRUE(h.clickPath("Canvas/RateUsCan/" + std::string(c.answer)));
        EXPECT_EQ(as1().lastPlayed(), "sounds/click");
        EXPECT_TRUE(shown("Canvas/RateUsCan"));  // the scene load removes it
        h.step(2);
        ts::java::setPlatformIsAndroid(false);

        EXPECT_EQ(interstitials(), c.interstitials);
        EXPECT_EQ(banners(), c.banners);
        EXPECT_EQ(ts::Scenes::currentIndex(), c.scene);
        EXPECT_TRUE(c.scene != 3 || rebuilt(before));
        EXPECT_EQ(LevelSelectionManager::lvlselect, c.lvlselectAfter);
        if (c.counterAfter == kRedrawn)
            EXPECT_TRUE(GamePlayScript::showAdCount == 4 || GamePlayScript::showAdCount == 5);
        else
            EXPECT_EQ(GamePlayScript::showAdCount, c.counterAfter);
        EXPECT_EQ(ts::Prefs::getInt("RateUs"), c.rateUsAfter);
        const auto& calls = h.engine().services().device().calls;
        const std::string open = "openUrl " + HomeManagerScript::GameUrl;
        EXPECT_EQ(std::count(calls.begin(), calls.end(), open), c.opensPage ? 1 : 0);
    }
}

TEST_F(NavigationTest, PromptAnswerWithoutAnInterruptedExitOnlyClicks) {
    Glob::TotalLevel = 8;
    endLevel1(End::Win);
    ts::Ref<ts::Object> before(h.find("Canvas/Manager"));
    for (const char* answer : {"LaterBtn", "NoThanksBtn"}) {
        h.find("Canvas/RateUsCan")->setActive(true);
        ASSERT_TRUE(h.clickPath("Canvas/RateUsCan/" + std::string(answer)));
        h.step(2);
    }
    EXPECT_TRUE(before);
    EXPECT_EQ(ts::Prefs::getInt("RateUs"), 8);
}

// A win left at 0 without the check (here by back) keeps the counter at 0; the next win takes
// it to -1, and no later win exit shows a cadence interstitial in this run.
TEST_F(NavigationTest, CounterDrivenBelowZeroStaysSilent) {
    Glob::TotalLevel = 8;
    play(0);
    GamePlayScript::showAdCount = 0;
    countAdverts();
    ASSERT_TRUE(h.clickPath("Canvas/Footer/BackBtn"));
    h.step();
    EXPECT_EQ(GamePlayScript::showAdCount, 0);
    for (int win = 1; win <= 6; ++win) {
        SCOPED_TRACE(win);
        endLevel1(End::Win);
        EXPECT_EQ(GamePlayScript::showAdCount, -win);
        ASSERT_TRUE(h.clickPath(win % 2 == 0 ? "Canvas/WinCan/RetryBtn" : "Canvas/WinCan/MenuBtn"));
        h.step(2);
    }
    ts::java::setPlatformIsAndroid(false);
    EXPECT_EQ(interstitials(), 0u);
    EXPECT_EQ(GamePlayScript::showAdCount, -6);
}

// With the counter at 4, wins 1 to 3 leave without an interstitial and win 4's exit shows one.
TEST_F(NavigationTest, FourthWinOfACounterAtFourShowsTheInterstitial) {
    Glob::TotalLevel = 8;
    play(0);
    GamePlayScript::showAdCount = 4;
    countAdverts();
    for (int win = 1; win <= 4; ++win) {
        SCOPED_TRACE(win);
        endLevel1(End::Win);
        ASSERT_TRUE(h.clickPath("Canvas/WinCan/RetryBtn"));
        h.step(2);
        EXPECT_EQ(interstitials(), win == 4 ? 1u : 0u);
    }
    EXPECT_TRUE(GamePlayScript::showAdCount == 4 || GamePlayScript::showAdCount == 5);
}

struct BestAfterBackCase {
    int bestBefore;  // -1: no key yet
    int starsBefore;
    int bestAfter;
    int starsAfter;
};

TEST_F(NavigationTest, BackKeepsTheBestOfThisAttemptAndAsksForNoAdvert) {
    Glob::TotalLevel = 8;
    for (BestAfterBackCase c : {BestAfterBackCase{-1, 0, 3, 3}, BestAfterBackCase{1, 7, 3, 9},
                                BestAfterBackCase{4, 9, 4, 9}}) {
        SCOPED_TRACE(c.bestBefore);
        ts::Prefs::deleteAll();
        if (c.bestBefore >= 0) ts::Prefs::setInt("LCoin0", c.bestBefore);
        ts::Prefs::setInt("StarCount", c.starsBefore);
        play(0);
        for (int k : {0, 1, 3}) tapMarker(original(), k);
        countAdverts();
        ASSERT_TRUE(h.clickPath("Canvas/Footer/BackBtn"));
        EXPECT_EQ(as1().lastPlayed(), "sounds/click");
        h.step();
        ts::java::setPlatformIsAndroid(false);
        EXPECT_EQ(ts::Scenes::currentIndex(), 2);
        EXPECT_EQ(ts::Prefs::getInt("LCoin0"), c.bestAfter);
        EXPECT_EQ(ts::Prefs::getInt("StarCount"), c.starsAfter);
        EXPECT_EQ(ts::Prefs::getInt("LvlCount"), 8);
        EXPECT_EQ(interstitials() + banners(), 0u);
        EXPECT_EQ(LevelSelectionManager::lvlselect, 0);
    }
}

// The plus button probes: the flag at "not reachable" shows the panel at once, any HTTP
// answer opens the shop, no answer the panel; taps are not blocked by it.
TEST_F(NavigationTest, PlusButtonOpensTheShopThroughTheProbe) {
    struct Case {
        const char* what;
        bool flagReachable;
        int status;  // 0: nothing listens
        const char* panel;
    };
    for (const Case& c : {Case{"flag down", false, 200, "Canvas/ShopNotInternet"},
                          Case{"500 answer", true, 500, "Canvas/ShopCan"},
                          Case{"refused", true, 0, "Canvas/ShopNotInternet"}}) {
        SCOPED_TRACE(c.what);
        std::unique_ptr<screens_test::AnsweringServer> server;
        if (c.status != 0) {
            server = std::make_unique<screens_test::AnsweringServer>(c.status, "x");
            GameSettings::probeUrl = server->url("/p");
        } else {
            GameSettings::probeUrl =
                "http://127.0.0.1:" + std::to_string(screens_test::AnsweringServer::closedPort()) +
                "/p";
        }
        ts::Reachability::setForceUnreachable(!c.flagReachable);
        play(0);
        ts::Button& plus = *game().Plusbtn;
        h.click(plus.object());
        EXPECT_EQ(as1().lastPlayed(), "sounds/click");
        if (c.flagReachable) {
            EXPECT_FALSE(plus.interactable);
            EXPECT_FALSE(shown(c.panel));
            ASSERT_TRUE(screens_test::stepUntil(h, [&] { return plus.interactable; }));
        }
        EXPECT_TRUE(plus.interactable);
        for (const char* p : {"Canvas/ShopCan", "Canvas/ShopNotInternet"})
            EXPECT_EQ(shown(p), std::string(p) == c.panel) << p;
        EXPECT_FALSE(GamePlayScript::isnotanyclick);
        EXPECT_EQ(server ? server->requests() : 0, c.flagReachable && server ? 1 : 0);
    }
}

// When the win panel shows, the next level's pictures are decoded in the background so that
// its board is built without waiting; there is nothing to decode after the last level.
TEST_F(NavigationTest, WinPanelDecodesTheNextLevelsPicturesAhead) {
    for (int total : {1, 8}) {  // nothing decodes them before
        SCOPED_TRACE(total);
        Glob::TotalLevel = total;
        play(0);
        ts::Sprite pictures[] = {ts::resources().sprite("OriginalImg/img_original_2"),
                                 ts::resources().sprite("DiffrentImg/img_different_2")};
        for (const ts::Sprite& s : pictures) ASSERT_NE(s, nullptr);
        for (int k = 0; k < 5; ++k) tapMarker(original(), k);
        h.runFor(1.9);
        ts::BackgroundLoader::instance().drain();
        for (const ts::Sprite& s : pictures) EXPECT_FALSE(s->isDecoded()) << s->path();
        h.runFor(0.1);
        ASSERT_TRUE(shown("Canvas/WinCan"));
        ts::BackgroundLoader::instance().drain();
        for (const ts::Sprite& s : pictures) EXPECT_EQ(s->isDecoded(), total == 8) << s->path();
    }
}

}  // namespace
}  // namespace play
