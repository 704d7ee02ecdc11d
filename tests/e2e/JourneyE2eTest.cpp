// A player's journey through the real player on the shipped content: what the game says when
// the hints run out, the free hint that comes four hours later, the desktop video's pause, and
// the pause panel that the back key opens in a level.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include "platform/net/Reachability.h"
#include "platform/testing/Harness.h"
#include "tests/e2e/PlayerRun.h"
#include "tests/net/LoopbackServer.h"

namespace {

namespace fs = std::filesystem;
using e2e::kOriginalY;
using e2e::kRealContent;
using e2e::kToLevelOne;
using e2e::readJson;
using nlohmann::json;

// Every run a test makes through play(), storeWith() or runPaced() uses the same "data" directory,
// so what one run stores the next one finds. Tests that loop over cases remove that directory at
// the end of each pass to start the next from nothing.
class JourneyE2e : public ::testing::Test {
  protected:
    fs::path file(const std::string& name) const { return dir_.path() / name; }
    // Runs the player to its end and returns its exit code and output. Each call overwrites
    // script.txt and output.txt, while the data directory stays; `extra` goes after the common
    // arguments.
    e2e::PlayerRun play(const std::string& script, std::vector<std::string> extra = {}) {
        fs::path p = file("script.txt");
        std::ofstream(p) << script;
        std::vector<std::string> args{"--headless",
                                      "--fast",
                                      "--fixed-dt",
                                      "0.0166667",
                                      "--offline",
                                      "--content",
                                      kRealContent.string(),
                                      "--data-dir",
                                      file("data").string(),
                                      "--script",
                                      p.string()};
        args.insert(args.end(), extra.begin(), extra.end());
        return e2e::runProgram(TWINSIGHT_EXE, args, file("output.txt"));
    }
    // One script line, with its newline, to be joined to others. std::to_string writes six
    // decimals, so 17.5 becomes "17.500000 dump ...".
    std::string dump(double t, const std::string& name) const {
        return std::to_string(t) + " dump " + file(name).string() + "\n";
    }
    // A store as a player leaves it, with `sql` applied (the hints spent, say).
    void storeWith(const std::string& language, const std::string& sql) {
        // A short run first lets the player create its own database and keep the language, so the
        // SQL below has a real table to work on.
        auto run = play("6.5 quit\n", {"--language", language});
        ASSERT_EQ(run.code, 0) << run.output;
        sqlite3* db = nullptr;
        // The player has exited by now, so nothing else holds the database while it is changed.
        ASSERT_EQ(sqlite3_open((file("data") / "prefs.sqlite3").c_str(), &db), SQLITE_OK);
        // SQLITE_OK does not mean that a row changed: an UPDATE whose key is absent succeeds too.
        // The test that spends the hints therefore also checks the count in a later dump.
        EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK);
        sqlite3_close(db);
    }
    ts::TempDir dir_;
};

// For each language, two runs on one store: the first at 09:00 asks for a hint with none left, the
// second at 13:01 finds the free one. The wait has to survive the end of the process for this to
// pass.
TEST_F(JourneyE2e, OfflineWithNoHintsThePanelSaysSoAndAFreeHintComesFourHoursLater) {
    struct Case {
        const char* language;
        const char* title;
        const char* wait;    // the free hint's line, up to the countdown
        const char* header;  // the countdown beside the hint count, its words
    };
    // The wait line must begin with its words, but the header's words are looked for anywhere in
    // the label, as they need not come before the time.
    const Case cases[] = {
        {"en", "No hints left", "or wait: a free one in ", "+1 in "},
        {"zh", "提示用完了", "或等待", "后+1"},
    };
    // A fast run takes about a second of real time: the four hours have barely begun.
    auto fourHoursLeft = [](const std::string& text) {
        // Takes a countdown from 4:00:00 down to 3:59:00, which leaves a minute for the run
        // itself; 3:58:59 fails.
        return text.find("4:00:00") != std::string::npos || text.find("3:59:") != std::string::npos;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.language);
        storeWith(c.language, "UPDATE prefs SET value = 0 WHERE key = 'TipsCount'");
        std::string script = kToLevelOne;
        script +=
            "17 click GamePlayScript.ShowHintBtnClick\n" + dump(17.5, "empty.json") + "17.6 quit\n";
        // No --language is passed, so the Chinese title can only come from the choice that
        // storeWith's run left in the data directory.
        auto run = play(script, {"--now", "2026-12-24T09:00"});
        ASSERT_EQ(run.code, 0) << run.output;
        json empty = readJson(file("empty.json"));
        ASSERT_TRUE(e2e::isActive(empty, "Canvas/ShopNotInternet")) << run.output;
        const json& labels = empty["labels"];
        EXPECT_EQ(labels["Canvas/ShopNotInternet/Card/Ribbon/Title"], c.title);
        const std::string line = labels["Canvas/ShopNotInternet/Card/Line2"];
        EXPECT_TRUE(line.starts_with(c.wait) && fourHoursLeft(line)) << line;
        const std::string header = labels["Canvas/Header/Hints/FreeHintTime"];
        EXPECT_TRUE(header.find(c.header) != std::string::npos && fourHoursLeft(header)) << header;
        EXPECT_EQ(empty["store"]["TipsCount"], 0);

        // Four hours and a minute later the hint is there when level selection opens.
        run =
            play("6 click HomeManagerScript.PlayBtnClick\n" + dump(7, "later.json") + "7.1 quit\n",
                 {"--now", "2026-12-24T13:01"});
        ASSERT_EQ(run.code, 0) << run.output;
        json later = readJson(file("later.json"));
        // Four hours and one minute give exactly one hint, counted up from the 0 checked above.
        EXPECT_EQ(later["store"]["TipsCount"], 1) << run.output;
        EXPECT_EQ(later["labels"]["Canvas/Header/Hints/HintCount"], "1");
        // With a hint in hand there is no countdown. value() treats a missing label and an empty
        // one alike, where operator[] on a missing key would not.
        EXPECT_EQ(later["labels"].value("Canvas/Header/Hints/FreeHintTime", ""), "");
        // Otherwise the second language would start from the store of the first, with its free
        // hint already given.
        fs::remove_all(file("data"));
    }
}

// Both cases share the same opening up to the resume at 25 s, then part: one finds the remaining
// four areas, the other misses once more. Ending in a win and in a loss shows that the find and
// both misses outlived the pause.
TEST_F(JourneyE2e, EscapeInALevelPausesItsClocksAndResumeKeepsTheFindsAndHearts) {
    auto areas = e2e::levelAreas(kRealContent, 1);
    ASSERT_EQ(areas.size(), 5u);
    // Three points outside every area: two are spent before the pause, and the third is tapped
    // under the panel and again, in the losing case, after it.
    std::vector<std::pair<int, int>> misses = e2e::missPoints(areas, 3);
    ASSERT_EQ(misses.size(), 3u);
    // Area and miss points are relative to the picture; only y needs moving to reach the screen,
    // so a y of 40 is tapped at kOriginalY + 40.
    auto tap = [](double t, int x, int y) {
        return std::to_string(t) + " tap " + std::to_string(x) + " " +
               std::to_string(kOriginalY + y) + "\n";
    };
    // One find and two misses, then a pause of five seconds.
    std::string before = kToLevelOne + tap(17, areas[0].x, areas[0].y) +
                         tap(17.5, misses[0].first, misses[0].second) +
                         tap(18, misses[1].first, misses[1].second) + "19 key Escape 0.05\n" +
                         dump(19.5, "paused.json") +
                         // A tap on the panel's dimmed board is no miss.
                         tap(20, misses[2].first, misses[2].second) + dump(24.5, "still.json") +
                         "25 key Escape 0.05\n" + dump(25.5, "resumed.json");

    // The stars follow the finds here: all five areas give 5, the single find before the pause
    // gives 1.
    struct Case {
        const char* what;
        bool findTheRest;
        const char* panel;
        int stars;
    };
    for (const Case& c :
         {Case{"the other four finds win with five stars", true, "Canvas/WinCan", 5},
          Case{"a third miss loses", false, "Canvas/LoseCan", 1}}) {
        SCOPED_TRACE(c.what);
        std::string script = before;
        if (c.findTheRest)
            for (int k = 1; k < 5; ++k) script += tap(26 + 0.5 * k, areas[k].x, areas[k].y);
        else
            script += tap(26, misses[2].first, misses[2].second);
        script += dump(31, "end.json") + "31.1 quit\n";
        auto run = play(script);
        ASSERT_EQ(run.code, 0) << run.output;

        json paused = readJson(file("paused.json"));
        ASSERT_TRUE(e2e::isActive(paused, "Canvas/PauseCan")) << run.output;
        EXPECT_EQ(paused["labels"]["Canvas/PauseCan/Card/LevelText"], "Level : 1");
        json still = readJson(file("still.json"));
        EXPECT_TRUE(e2e::isActive(still, "Canvas/PauseCan"));
        // The level's clock stood still: five paused seconds add no time played, and the tap
        // under the panel cost nothing.
        EXPECT_EQ(still["store"], paused["store"]);
        json resumed = readJson(file("resumed.json"));
        EXPECT_FALSE(e2e::isActive(resumed, "Canvas/PauseCan"));
        EXPECT_EQ(resumed["scene"]["name"], "GamePlayScene");

        json end = readJson(file("end.json"));
        EXPECT_TRUE(e2e::isActive(end, c.panel)) << run.output;
        // The star keys count levels from 0, so level 1 is LCoin0.
        EXPECT_EQ(end["store"]["LCoin0"], c.stars);
        // Had the tap under the panel counted, the winning case would have reached its third miss
        // and lost.
        EXPECT_EQ(end["store"]["StatMisses"], c.findTheRest ? 2 : 3);
        // The next case needs a store without this one's stars and misses.
        fs::remove_all(file("data"));
    }
}

// Paced to the clock (the pictures of a level far down the list decode in real time): a tap on
// a level's button starts it only if the list shows the button.
e2e::PlayerRun runPaced(const fs::path& dir, const std::string& script,
                        const std::string& language) {
    std::ofstream(dir / "script.txt") << script;
    // The data directory is the one play() uses, so a store prepared by storeWith() is what this
    // run opens.
    return e2e::runProgram(TWINSIGHT_EXE,
                           {"--headless", "--fixed-dt", "0.0166667", "--offline", "--content",
                            kRealContent.string(), "--data-dir", (dir / "data").string(),
                            "--script", (dir / "script.txt").string(), "--language", language},
                           dir / "output.txt");
}

// The tap on level 151 is the real check of the scroll position: nothing in the script scrolls the
// list, so the level starts only if the list opened with that button in view.
TEST_F(JourneyE2e, AfterWinningLevel150TheListOpensWithLevel151OnScreen) {
    // Level 149 was the last one played: the list opens on 150.
    storeWith("en", "INSERT OR REPLACE INTO prefs VALUES ('LastPlayed', 149)");
    auto areas = e2e::levelAreas(kRealContent, 150);
    ASSERT_EQ(areas.size(), 5u);
    // Button names count from 0 and level numbers from 1: @Lvl149 is level 150.
    std::string script = "6 click HomeManagerScript.PlayBtnClick\n7 tap @Lvl149\n";
    // Five taps from 17 to 19 s, ten seconds after the level was opened, each on a different area.
    for (int k = 0; k < 5; ++k)
        script += std::to_string(17 + 0.5 * k) + " tap " + std::to_string(areas[k].x) + " " +
                  std::to_string(kOriginalY + areas[k].y) + "\n";
    // The list is dumped at 24 s, before the tap at 24.2 leaves it, so list.json shows level
    // selection and next.json the level that the tap started.
    script += "22.5 click GamePlayScript.ManuBtnClick\n" + dump(24, "list.json") +
              "24.2 tap @Lvl150\n" + dump(25, "next.json") + "25.1 quit\n";
    auto run = runPaced(dir_.path(), script, "en");
    ASSERT_EQ(run.code, 0) << run.output;
    json list = readJson(file("list.json"));
    // Scene 2 is level selection and scene 3, expected below, is a level.
    EXPECT_EQ(list["scene"]["index"], 2) << run.output;
    // The same level has two numbers in the store: LCoin149 counts from 0, LastPlayed counts from
    // 1 and reads 150.
    EXPECT_EQ(list["store"]["LCoin149"], 5);
    EXPECT_EQ(list["store"]["LastPlayed"], 150);
    json next = readJson(file("next.json"));
    EXPECT_EQ(next["scene"]["index"], 3) << run.output;
    EXPECT_EQ(next["labels"]["Canvas/Header/LevelText"], "Level : 151");
}

// The level is lost on purpose, which shows that the closing panel depends on leaving the last
// level and not on winning it.
TEST_F(JourneyE2e, EndReachesTheLastLevelAndLeavingItSaysEveryLevelIsDone) {
    // The areas are needed only to pick points that lie outside them.
    auto areas = e2e::levelAreas(kRealContent, 200);
    ASSERT_EQ(areas.size(), 5u);
    std::vector<std::pair<int, int>> misses = e2e::missPoints(areas, 3);
    ASSERT_EQ(misses.size(), 3u);
    // The list opens at the top; End glides to its end, where level 200 can be tapped.
    std::string script = "6 click HomeManagerScript.PlayBtnClick\n7 key End 0.05\n8 tap @Lvl199\n";
    // The misses fall at 18, 18.5 and 19 s; the third one loses the level, which brings up the
    // button clicked at 22.
    for (size_t k = 0; k < misses.size(); ++k)
        script += std::to_string(18 + 0.5 * k) + " tap " + std::to_string(misses[k].first) + " " +
                  std::to_string(kOriginalY + misses[k].second) + "\n";
    script += "22 click GamePlayScript.LoseNextBtnClick\n" + dump(23.5, "done.json") +
              "23.6 click LevelSelectionManager.AllFoundOkBtnClick\n" + dump(24, "closed.json") +
              "24.1 quit\n";
    auto run = runPaced(dir_.path(), script, "en");
    ASSERT_EQ(run.code, 0) << run.output;
    json done = readJson(file("done.json"));
    EXPECT_EQ(done["scene"]["index"], 2) << run.output;
    // A lost level is recorded as played too.
    EXPECT_EQ(done["store"]["LastPlayed"], 200);
    ASSERT_TRUE(e2e::isActive(done, "Canvas/AllFoundCan")) << run.output;
    EXPECT_EQ(done["labels"]["Canvas/AllFoundCan/Card/Ribbon/Title"], "You found them all!");
    // 200 levels of five stars make 1000; this store is new and its only level was lost, so none
    // are earned.
    EXPECT_EQ(done["labels"]["Canvas/AllFoundCan/Card/Stars/StarsText"], "0 / 1000 stars");
    EXPECT_FALSE(e2e::isActive(readJson(file("closed.json")), "Canvas/AllFoundCan"));
}

// Two runs share one data directory and differ in --now. In each, a first click plays a video and
// pays two hints; in the first run a second click soon after must get the waiting card instead.
TEST_F(JourneyE2e, TheLocalVideoTurnsDownASecondWatchWithinFiveMinutes) {
    // The loopback server alone is not enough: without another network interface the player would
    // not probe at all, so the test is skipped, not failed.
    if (!ts::Reachability::internetReachable())
        GTEST_SKIP() << "no network interface besides loopback: the probe would not run";
    // One server outlives both runs and answers every request it can read with 200, so the player
    // takes itself to be online.
    ts::testing::LoopbackServer server(
        [](ts::testing::LoopbackServer::Connection& conn) {
            if (conn.readRequest()) conn.send(ts::testing::LoopbackServer::response(200, "up"));
        },
        std::chrono::seconds(60));
    // The click at 7 s has until the dump at 12 for the probe, the card and the reward. The second
    // click follows at 12.1, with its card dumped at 13 and the state after it at 16.
    auto watchTwice = [&](const char* now) {
        std::ofstream(file("script.txt"))
            << "6 click HomeManagerScript.ShopBtnClick\n"
               "7 click ShopScript.RewardVideoBtnClick\n"
            << dump(12, "first.json") << "12.1 click ShopScript.RewardVideoBtnClick\n"
            << dump(13, "second.json") << dump(16, "after.json") << "16.1 quit\n";
        // Paced to the clock: the probe's answer takes real time.
        return e2e::runProgram(
            TWINSIGHT_EXE,
            {"--headless", "--fixed-dt", "0.0166667", "--content", kRealContent.string(),
             "--data-dir", file("data").string(), "--probe-url", server.url("/probe"), "--script",
             file("script.txt").string(), "--language", "en", "--now", now},
            file("output.txt"));
    };
    auto run = watchTwice("2026-12-24T09:00");
    ASSERT_EQ(run.code, 0) << run.output;
    // A new store holds 5 hints, and the video adds 2.
    EXPECT_EQ(readJson(file("first.json"))["store"]["TipsCount"], 7) << run.output;
    json second = readJson(file("second.json"));
    ASSERT_TRUE(e2e::isActive(second, "LocalVideoCard")) << run.output;
    const std::string card = second["labels"]["LocalVideoCard/Card/Text"];
    // The prefix "4:5" takes 4:50 to 4:59, so the wait must have begun less than about ten seconds
    // before the dump. An exact time would depend on how long the probe took.
    EXPECT_TRUE(card.starts_with("Next video in 4:5")) << card;
    const std::string button = second["labels"]["Canvas/ShopCan/Card/VideoButton/Text"];
    EXPECT_TRUE(button.starts_with("4:5")) << button;
    // The refusal's card has closed by itself by 16 s, and the count is still 7: a second payment
    // would have made it 9.
    json after = readJson(file("after.json"));
    EXPECT_FALSE(e2e::isActive(after, "LocalVideoCard"));
    EXPECT_EQ(after["store"]["TipsCount"], 7);

    // Six minutes on, in a new run, a video plays and pays again; the button reads as before.
    run = watchTwice("2026-12-24T09:06");
    ASSERT_EQ(run.code, 0) << run.output;
    json first = readJson(file("first.json"));
    // 7 kept from the first run plus 2. Staying at 7 would mean that the wait had not ended after
    // six minutes.
    EXPECT_EQ(first["store"]["TipsCount"], 9) << run.output;
    EXPECT_TRUE(
        first["labels"]["Canvas/ShopCan/Card/VideoButton/Text"].get<std::string>().starts_with(
            "4:5"));
}

}  // namespace
