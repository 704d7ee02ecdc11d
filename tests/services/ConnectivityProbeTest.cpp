// The connectivity probe as a screen uses it, against loopback servers started here: the
// reachability flag, refusal, silence, a body that trickles past the time-out, HTTP statuses,
// the log lines, a scene change while waiting and a button that is never disabled.
#include "services/ConnectivityProbe.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/engine/Api.h"
#include "platform/log/Log.h"
#include "platform/net/Reachability.h"
#include "platform/scene/Button.h"
#include "platform/testing/Harness.h"
#include "screens/GameControllers.h"
#include "state/GameSettings.h"
#include "tests/net/LoopbackServer.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
using ts::testing::LoopbackServer;
using namespace std::chrono_literals;

// A screen with the two kinds of probe the game has: one behind a button that is disabled
// while it waits (the shop button), and one behind a button that never is (the shop's video).
class ProbeScreen : public ts::Controller {
    TS_CONTROLLER(ProbeScreen)
  public:
    ts::Ref<ts::Button> Plusbtn;
    ts::Ref<ts::Object> NotInternetCan;
    // Read when a probe starts, so a test must set it before the press.
    bool logs = false;
    // These two counters stand for opening the shop and asking for a video: each continuation only
    // adds one, which lets a test see how often it ran.
    int shopShown = 0;
    int videoRequests = 0;

    // Publishes the references, the log switch and the click handlers by name for the scene file.
    // The counters are left out because only the tests read them.
    static void describe(ts::Describe<ProbeScreen>& d) {
        d.field("Plusbtn", &ProbeScreen::Plusbtn)
            .field("NotInternetCan", &ProbeScreen::NotInternetCan)
            .field("logs", &ProbeScreen::logs)
            .method("PlusBtnClick", &ProbeScreen::PlusBtnClick)
            .method("VideoBtnClick", &ProbeScreen::VideoBtnClick);
    }

    // trigger settles the unreachable case within the press: it shows the panel and returns false,
    // so no task starts. Otherwise the button is disabled and the task carries on over later
    // frames.
    void PlusBtnClick() {
        if (ConnectivityProbe::trigger(Plusbtn, NotInternetCan))
            startTask(GetRequestShop(GameSettings::probeUrl), "GetRequestShop");
    }
    void VideoBtnClick() {
        // The empty button reference means there is nothing to disable, so a second press can
        // start a second probe while the first still waits.
        if (ConnectivityProbe::trigger({}, NotInternetCan))
            startTask(GetRequestVideo(GameSettings::probeUrl), "GetRequestVideo");
    }

  private:
    ConnectivityProbe::Logging logging() const {
        return logs ? ConnectivityProbe::Logging::On : ConnectivityProbe::Logging::Off;
    }
    // Only builds the task; startTask in the click handler runs it. The address is copied at the
    // press, so a later change of the setting does not reach this call. The lambda holds a bare
    // pointer to the screen, which relies on the task ending together with the screen.
    ts::Task GetRequestShop(std::string uri) {
        return ConnectivityProbe::request(std::move(uri), Plusbtn, NotInternetCan, logging(),
                                          [this] { ++shopShown; });
    }
    ts::Task GetRequestVideo(std::string uri) {
        return ConnectivityProbe::request(std::move(uri), {}, NotInternetCan, logging(),
                                          [this] { ++videoRequests; });
    }
};

// Server behaviours, each for one connection.
void answer(LoopbackServer::Connection& c, int status, const std::string& body) {
    // The request is read first, so that the answer follows a complete request; without one
    // nothing is sent.
    if (c.readRequest()) c.send(LoopbackServer::response(status, body));
}
// Holds the connection open without a byte of answer, so the wait has to end through the client's
// time-out and not through a closed connection.
void silent(LoopbackServer::Connection& c) {
    c.readRequest();
    c.waitForPeerClose();
}
// A 200 whose body arrives one byte every 200 ms, 6 s in all.
void trickle(LoopbackServer::Connection& c) {
    if (!c.readRequest()) return;
    // The status and headers arrive at once and promise the 30 bytes the loop sends. A probe that
    // looked only at the status, or only at gaps between bytes, would therefore count this as an
    // answer.
    c.send("HTTP/1.1 200 OK\r\nContent-Length: 30\r\nConnection: close\r\n\r\n");
    for (int i = 0; i < 30; ++i) {
        // Stops as soon as the pause reports false, so the server need not sit out the full 6 s.
        if (!c.pause(200ms)) return;
        c.send("x");
    }
}

// Gives each test a harness on the probe scene with its ProbeScreen in screen_. Tests with several
// cases call TearDown and SetUp themselves between cases to start from zero counters and a hidden
// panel, so the two must stay repeatable and be called as a pair.
class ConnectivityProbeTest : public ::testing::Test {
  protected:
    void SetUp() override {
        registerGameControllers();
        ts::registerController<ProbeScreen>("ProbeScreen");
        // Relies on TearDown having restored the address before SetUp runs again; otherwise a
        // test's own address would be saved as the original.
        savedUrl_ = GameSettings::probeUrl;
        harness_ = std::make_unique<ts::Harness>(ts::HarnessOptions{
            TS_FIXTURES_DIR "/services", {}, {"scenes/probe.json", "scenes/other.json"}});
        harness_->loadScene(0);
        // A bare pointer into the loaded scene: it must not be used after the harness is reset or
        // another scene is loaded.
        screen_ = harness_->find("Canvas/Manager")->get<ProbeScreen>();
        ASSERT_NE(screen_, nullptr);
    }
    void TearDown() override {
        harness_.reset();
        ts::Reachability::setForceUnreachable(false);
        GameSettings::probeUrl = savedUrl_;
    }

    // The probe sends a real request, which it only does while the machine has a network.
    bool networkFlagUp() { return ts::Reachability::internetReachable(); }

    ts::Harness& h() { return *harness_; }
    ts::Object& panel() { return *h().find("Canvas/NotInternetCan"); }
    ts::Button& plusbtn() { return *h().find("Canvas/Plusbtn")->get<ts::Button>(); }
    // Covers the plus button's probe only. The video probe's success is not seen here, so tests of
    // that button wait on videoRequests instead.
    bool outcome() { return panel().activeSelf() || screen_->shopShown > 0; }

    // Frames with a little real time in each, since the HTTP time-out runs on the wall clock.
    // `eachFrame` sees every frame; false when `done` did not come within `bound`.
    bool pumpUntil(const std::function<bool()>& done, Clock::duration bound,
                   const std::function<void()>& eachFrame = {}) {
        const auto deadline = Clock::now() + bound;
        // The condition is tested before the deadline and before any frame, so a condition that
        // already holds returns true without stepping.
        while (!done()) {
            if (Clock::now() > deadline) return false;
            std::this_thread::sleep_for(10ms);
            h().step();
            // Called after the step but before the condition is tested again, so it also sees the
            // very frame in which the outcome appears.
            if (eachFrame) eachFrame();
        }
        return true;
    }

    std::string savedUrl_;
    std::unique_ptr<ts::Harness> harness_;
    ProbeScreen* screen_ = nullptr;
};

TEST_F(ConnectivityProbeTest, FlagNotReachableShowsThePanelAtOnceWithoutARequest) {
    // A working server is running on purpose: zero connections then shows that no request was
    // sent, not that one failed.
    LoopbackServer server([](LoopbackServer::Connection& c) { answer(c, 200, "up"); });
    GameSettings::probeUrl = server.url("/probe");
    ts::Reachability::setForceUnreachable(true);

    plusbtn().click();  // the press itself, outside any frame

    EXPECT_TRUE(panel().activeSelf());
    EXPECT_TRUE(plusbtn().interactable);
    EXPECT_EQ(h().engine().services().http().activeCount(), 0u);
    EXPECT_EQ(h().engine().pendingTasks(), 0u);
    // Thirty more frames give a wrongly started request time to reach the server before the
    // connections are counted.
    h().step(30);
    EXPECT_EQ(server.connectionCount(), 0);
    EXPECT_EQ(screen_->shopShown, 0);
}

TEST_F(ConnectivityProbeTest, OnlyAnHttpAnswerInTimeLetsTheActionGoOn) {
    // With no interface up the press would show the panel at once without a request, and none of
    // the cases below would test what they name.
    if (!networkFlagUp()) GTEST_SKIP() << "no network interface is up";
    struct Case {
        const char* what;
        LoopbackServer::Behaviour behaviour;  // null: nothing listens
        bool reachable;
        bool timesOut;
    };
    // What counts is a complete HTTP answer in time, not its status: 404 and 500 let the action go
    // on, while a 200 with an unfinished body does not.
    const std::vector<Case> cases = {
        {"refused", nullptr, false, false},
        {"no answer", silent, false, true},
        {"200 whose body trickles past the time-out", trickle, false, true},
        {"200", [](auto& c) { answer(c, 200, "ok"); }, true, false},
        {"404", [](auto& c) { answer(c, 404, "missing"); }, true, false},
        {"500", [](auto& c) { answer(c, 500, "broken"); }, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Rebuilds the screen for each case, since an outcome left from the previous case would
        // satisfy the wait immediately.
        TearDown();
        SetUp();
        std::unique_ptr<LoopbackServer> server;
        if (c.behaviour) {
            server = std::make_unique<LoopbackServer>(c.behaviour);
            GameSettings::probeUrl = server->url("/probe");
        } else {
            GameSettings::probeUrl =
                "http://127.0.0.1:" + std::to_string(LoopbackServer::closedPort()) + "/probe";
        }

        // Taken before the click, so the measured wait cannot come out shorter than the probe's
        // own.
        const auto pressed = Clock::now();
        h().click(*h().find("Canvas/Plusbtn"));
        EXPECT_FALSE(plusbtn().interactable);
        // The button comes back in the very frame the outcome shows, not a frame earlier.
        bool buttonMatchedOutcome = true;
        // The 10 s bound is longer than the 6 s trickled body. A probe without a limit on the
        // whole transfer would thus finish and fail the reachable check below.
        ASSERT_TRUE(pumpUntil([&] { return outcome(); }, 10s,
                              [&] {
                                  // Compares both ways: a button enabled before the outcome and a
                                  // button still disabled after it are both caught.
                                  if (plusbtn().interactable != outcome())
                                      buttonMatchedOutcome = false;
                              }));
        const auto waited = Clock::now() - pressed;

        EXPECT_TRUE(buttonMatchedOutcome);
        EXPECT_TRUE(plusbtn().interactable);
        EXPECT_EQ(screen_->shopShown, c.reachable ? 1 : 0);
        EXPECT_EQ(panel().activeSelf(), !c.reachable);
        if (c.timesOut) {
            // Shows that the wait ran up to the time-out instead of ending early on a connection
            // error.
            EXPECT_GE(waited, 2900ms);
        }
        EXPECT_EQ(h().engine().services().http().activeCount(), 0u);
        // The outcome may appear before the task has run to its end, so a few frames pass before
        // pending tasks are counted.
        h().step(5);
        EXPECT_EQ(h().engine().pendingTasks(), 0u) << "the probe task did not end";
    }
}

TEST_F(ConnectivityProbeTest, LogLinesNameThePageAfterTheLastSlash) {
    if (!networkFlagUp()) GTEST_SKIP() << "no network interface is up";
    LoopbackServer server([](LoopbackServer::Connection& c) { answer(c, 404, "<p>gone</p>"); });
    const std::string refused = "http://127.0.0.1:" + std::to_string(LoopbackServer::closedPort());
    struct Case {
        std::string url;
        std::string expectedPrefix;  // the whole line on success
        bool reachable;
    };
    // The name is whatever follows the last slash: "/a/b/page.html" logs as "page.html", and an
    // address ending in a slash gives an empty name, so its line begins with the colon.
    const std::vector<Case> cases = {
        {server.url("/generate_204"), "generate_204:\nReceived: <p>gone</p>", true},
        {server.url("/"), ":\nReceived: <p>gone</p>", true},
        {server.url("/a/b/page.html"), "page.html:\nReceived: <p>gone</p>", true},
        {refused + "/probe", "probe: Error: ", false},
        {refused + "/", ": Error: ", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url);
        // Each address runs with logging on and off; the outcome must come in both, the line only
        // in the first.
        for (bool logs : {true, false}) {
            TearDown();
            SetUp();
            // Must follow SetUp, which creates a new screen with logging off.
            screen_->logs = logs;
            GameSettings::probeUrl = c.url;
            ts::log::LogCapture cap;
            h().click(*h().find("Canvas/Plusbtn"));
            ASSERT_TRUE(pumpUntil([&] { return outcome(); }, 10s));

            std::vector<std::string> probeLines;
            // Keeps only lines in the probe's two formats, so that other engine output does not
            // upset the count.
            for (const std::string& line : cap.lines())
                if (line.find("Received: ") != std::string::npos ||
                    line.find(": Error: ") != std::string::npos)
                    probeLines.push_back(line);
            if (!logs) {
                EXPECT_TRUE(probeLines.empty());
                continue;
            }
            ASSERT_EQ(probeLines.size(), 1u);
            if (c.reachable) {
                EXPECT_EQ(probeLines[0], c.expectedPrefix);
            } else {
                // Searching backwards from position 0 can match only at the start, so this is a
                // prefix test. The error text itself is left open; the next check only asks that
                // there is some.
                EXPECT_EQ(probeLines[0].rfind(c.expectedPrefix, 0), 0u) << probeLines[0];
                EXPECT_GT(probeLines[0].size(), c.expectedPrefix.size()) << "no error text";
            }
        }
    }
}

// What a server sends is logged short and escaped, so that it can neither flood the log nor
// forge lines in it; a failure is a warning.
TEST_F(ConnectivityProbeTest, AnswerIsLoggedShortAndEscapedAndFailuresAreWarnings) {
    if (!networkFlagUp()) GTEST_SKIP() << "no network interface is up";
    // Holds a raw newline, which would begin a new log line if written as it is, and an escape
    // character that a terminal would obey.
    const std::string head = "ok\n2026-12-24 00:00:00.000 [error] forged\x1b[2J";
    std::string body = head;
    body.resize(1000000, 'z');  // below the HTTP client's own limit
    LoopbackServer server([&](LoopbackServer::Connection& c) { answer(c, 200, body); });
    GameSettings::probeUrl = server.url("/probe");
    screen_->logs = true;
    // The process id keeps test runs going on at the same time from sharing a file.
    const fs::path logFile =
        fs::temp_directory_path() / ("ts_probe_log_" + std::to_string(::getpid()) + ".log");
    fs::remove(logFile);
    ts::log::setFile(logFile);
    ts::log::LogCapture cap;
    h().click(*h().find("Canvas/Plusbtn"));
    ASSERT_TRUE(pumpUntil([&] { return outcome(); }, 20s));
    // The cut is made at 200 bytes of the raw body, before escaping. The head is 45 bytes, so 155
    // letters follow it; escaping then lengthens the newline to two characters and the escape
    // character to four. The size at the end is that of the whole body.
    const std::string expected =
        "probe:\nReceived: ok\\n2026-12-24 00:00:00.000 [error] forged"
        "\\x1b[2J" +
        std::string(200 - head.size(), 'z') + "... (1000000 bytes)";
    EXPECT_EQ(cap.count(expected), 1u);

    // A fresh screen for the failure half. The log file stays set throughout, so it collects the
    // lines of both halves.
    TearDown();
    SetUp();
    screen_->logs = true;
    GameSettings::probeUrl =
        "http://127.0.0.1:" + std::to_string(LoopbackServer::closedPort()) + "/probe";
    h().click(*h().find("Canvas/Plusbtn"));
    ASSERT_TRUE(pumpUntil([&] { return outcome(); }, 10s));
    // The log lets go of the file before it is read and removed.
    ts::log::setFile({});
    std::ifstream in(logFile);
    std::stringstream text;
    text << in.rdbuf();
    fs::remove(logFile);
    EXPECT_NE(text.str().find("[warning] probe: Error: "), std::string::npos) << text.str();
    // Matches only if a real newline was written before the forged text; the escaped form has a
    // backslash and an n there.
    EXPECT_EQ(text.str().find("\n2026-12-24 00:00:00.000 [error] forged"), std::string::npos)
        << "a line forged by the server";
    // The file also receives what the log held before it was set (earlier tests of this
    // process): only what follows the probe's first line is the probe's.
    const auto probeStart = text.str().find("probe:\nReceived: ");
    ASSERT_NE(probeStart, std::string::npos) << text.str();
    // Room for the shortened answer and the warning, but far below the million bytes that were
    // sent.
    EXPECT_LT(text.str().size() - probeStart, 2000u) << text.str().substr(probeStart);
}

TEST_F(ConnectivityProbeTest, LeavingTheScreenWhileWaitingEndsTheProbeAndItsRequest) {
    if (!networkFlagUp()) GTEST_SKIP() << "no network interface is up";
    // Written on the server's thread and read on the test's, hence atomic. Both are declared
    // before the server so that they outlive it.
    std::atomic<bool> requested{false};
    std::atomic<bool> clientClosed{false};
    LoopbackServer server([&](LoopbackServer::Connection& c) {
        if (!c.readRequest()) return;
        requested = true;
        clientClosed = c.waitForPeerClose();
    });
    GameSettings::probeUrl = server.url("/probe");
    screen_->logs = true;
    ts::log::LogCapture cap;

    h().click(*h().find("Canvas/Plusbtn"));
    // Waits until the request has arrived, so that the scene change falls in the middle of a
    // running transfer.
    ASSERT_TRUE(pumpUntil([&] { return requested.load(); }, 5s));
    h().loadScene(1);

    // Checked straight after the load, with no pumping in between: the change of scene itself must
    // end the request and the task.
    EXPECT_EQ(h().engine().services().http().activeCount(), 0u);
    EXPECT_EQ(h().engine().pendingTasks(), 0u);
    EXPECT_TRUE(pumpUntil([&] { return clientClosed.load(); }, 5s)) << "the transfer lives on";
    // Past the time-out: nothing of the old screen comes back.
    const auto until = Clock::now() + 3500ms;
    // Only passes the time while frames keep running, so the result is not needed.
    pumpUntil([&] { return Clock::now() > until; }, 5s);
    EXPECT_EQ(h().engine().find("NotInternetCan"), nullptr);
    for (const std::string& line : cap.lines()) {
        EXPECT_EQ(line.find("probe: Error: "), std::string::npos) << line;
        // The task must end silently; a failure logged under its name would mean it ran on against
        // a screen that is gone.
        EXPECT_EQ(line.find("GetRequestShop"), std::string::npos) << line;
    }
}

TEST_F(ConnectivityProbeTest, UndisabledButtonPressedTwiceStartsTwoProbesAndTwoVideos) {
    if (!networkFlagUp()) GTEST_SKIP() << "no network interface is up";
    // Slow enough that the second press comes while the first probe waits.
    LoopbackServer server([](LoopbackServer::Connection& c) {
        if (!c.readRequest() || !c.pause(400ms)) return;
        c.send(LoopbackServer::response(200, "ok"));
    });
    GameSettings::probeUrl = server.url("/probe");

    h().click(*h().find("Canvas/VideoBtn"));
    h().click(*h().find("Canvas/VideoBtn"));
    // Neither answer has come yet, so both probes are waiting together when the active requests
    // are counted.
    EXPECT_EQ(screen_->videoRequests, 0);
    EXPECT_EQ(h().engine().services().http().activeCount(), 2u);

    ASSERT_TRUE(pumpUntil([&] { return screen_->videoRequests == 2; }, 10s));
    EXPECT_EQ(server.connectionCount(), 2);
    // The panel starts hidden and two successful probes must leave it so.
    EXPECT_FALSE(panel().activeSelf());
}

TEST_F(ConnectivityProbeTest, ContinuationThatThrowsStillFreesTheRequest) {
    if (!networkFlagUp()) GTEST_SKIP() << "no network interface is up";
    LoopbackServer server([](LoopbackServer::Connection& c) { answer(c, 200, "ok"); });
    GameSettings::probeUrl = server.url("/probe");
    ts::log::LogCapture cap;
    bool ran = false;
    // A continuation reaching a panel that is gone: the engine logs the task's failure.
    screen_->startTask(
        ConnectivityProbe::request(GameSettings::probeUrl, {}, screen_->NotInternetCan,
                                   ConnectivityProbe::Logging::On,
                                   [&] {
                                       // Set before the failing call, so the wait below ends even
                                       // though the continuation never returns normally.
                                       ran = true;
                                       ts::Ref<ts::Object> gone;
                                       // Using the empty reference throws, which carries the error
                                       // out of the continuation and through the probe's task.
                                       gone->setActive(true);
                                   }),
        "GetRequestShop");
    ASSERT_TRUE(pumpUntil([&] { return ran; }, 10s));
    // The request must be released on the way out of the exception too, not just after a normal
    // return.
    EXPECT_EQ(h().engine().services().http().activeCount(), 0u);
    EXPECT_TRUE(cap.contains("GetRequestShop failed")) << "the failure was not passed on";
    // The answer is logged only after the continuation has returned, so one that throws leaves no
    // "Received" line.
    EXPECT_EQ(cap.count("probe:\nReceived: ok"), 0u);
    h().step();
    EXPECT_EQ(h().engine().pendingTasks(), 0u);
}

}  // namespace
