/*
 * Runs short command scripts against a loaded scene and checks what comes out: touches, key
 * changes, log lines, the count of failures and the JSON of a state dump. Script text is parsed
 * into commands, and the runner sends its output through callbacks that record it, with touches
 * and keys also passed on to the harness's input so the scene reacts. Script time follows the
 * engine's time, which moves on as the test loop steps frames, so a test has to run long enough
 * for a drag, pinch or key to end.
 */
#include "app/ScriptRunner.h"

#include <gtest/gtest.h>

#include <fstream>

#include "app/Dump.h"
#include "platform/log/Log.h"
#include "platform/testing/Harness.h"
#include "screens/GameControllers.h"
#include "state/SceneTable.h"

namespace {

namespace fs = std::filesystem;
using Type = ts::PointerEvent::Type;

class ScriptRunnerTest : public ::testing::Test {
  protected:
    ScriptRunnerTest() {
        registerGameControllers();
        h_ = std::make_unique<ts::Harness>(ts::HarnessOptions{fs::path(TS_FIXTURES_DIR) / "player",
                                                              data_.path(), SceneTable::files()});
        h_->loadScene(SceneTable::kHome);
    }
    // The callbacks capture this, so a runner must not outlive the fixture that made it.
    ScriptRunner runner(const std::string& text) {
        auto parsed = script::parse(text);
        // A fatal ASSERT needs a function that returns void, so this check is an EXPECT. The text
        // after it is evaluated only on failure, when an error is there to read.
        EXPECT_FALSE(parsed.error) << parsed.error->text();
        return ScriptRunner(std::move(parsed.commands),
                            {[this](const ts::PointerEvent& e) {
                                 // Recorded before it is forwarded, so events_ keeps the order in
                                 // which the runner sent them.
                                 events_.push_back(e);
                                 if (e.type == Type::Down) h_->input().down(e.finger, e.position);
                                 if (e.type == Type::Move) h_->input().move(e.finger, e.position);
                                 if (e.type == Type::Up) h_->input().up(e.finger, e.position);
                             },
                             [this](int code, bool held) {
                                 keys_.emplace_back(code, held);
                                 h_->input().setKey(code, held);
                             },
                             [this](const fs::path& f) { shots_.push_back(f); }});
    }
    // Steps frames like the player: commands before the frame, dumps after it.
    void run(ScriptRunner& r, double seconds) {
        double end = h_->engine().time() + seconds;
        // The small margin absorbs rounding in the summed frame times, which could otherwise leave
        // the clock just under the end and cost one more frame.
        while (h_->engine().time() < end - 1e-9) {
            // The runner gets the time at which the coming frame ends, while the engine's own
            // clock still shows the previous one.
            r.beforeFrame(h_->engine(), h_->engine().time() + h_->dt());
            h_->step();
            r.afterFrame(h_->engine());
        }
    }
    ts::Object* find(const char* path) { return h_->find(path); }

    // Declared before h_, so it is built first and destroyed after the harness that was given its
    // path.
    ts::TempDir data_;
    std::unique_ptr<ts::Harness> h_;
    std::vector<ts::PointerEvent> events_;
    std::vector<std::pair<int, bool>> keys_;
    std::vector<fs::path> shots_;
};

TEST_F(ScriptRunnerTest, ClickTapsTheButtonThatCallsTheMethod) {
    auto r = runner("0 click NotInternet.OkButtonOnClick\n");
    ASSERT_TRUE(find("Canvas/Panel")->activeSelf());
    run(r, 0.1);
    EXPECT_FALSE(find("Canvas/Panel")->activeSelf());
    // One down and one up: a tap is complete within the 0.1 seconds run above.
    ASSERT_EQ(events_.size(), 2u);
    EXPECT_EQ(events_[0].position, h_->layoutToScreen({0, -760}));
    EXPECT_EQ(r.failures(), 0);
    EXPECT_TRUE(r.finished());
}

TEST_F(ScriptRunnerTest, TapOnAnObjectUsesItsOwnUnitsAndScale) {
    // "Mirrored" has scale x -1: a local offset to the right lands left of its centre.
    auto r = runner("0 tap @Mirrored 100 -50\n0.05 tap @Picture\n0.1 tap 10 20\n");
    run(r, 0.2);
    // Three taps give a down and an up each, so the downs are at 0, 2 and 4.
    ASSERT_EQ(events_.size(), 6u);
    // The x offset 100 times the scale -1 is -100, measured from a centre at x 0.
    EXPECT_EQ(events_[0].position, h_->layoutToScreen({-100, 150}));
    EXPECT_EQ(events_[2].position, h_->layoutToScreen({0, 500}));
    EXPECT_EQ(events_[4].position, h_->layoutToScreen({10, 20}));
}

TEST_F(ScriptRunnerTest, DragMovesOneFingerOverItsDurationThenLifts) {
    auto r = runner("0 drag -100 0 100 0 0.5\n");
    run(r, 1.0);
    // The exact count depends on the frame step, so only a lower bound is set. It also guards
    // front() and back() below.
    ASSERT_GE(events_.size(), 20u);
    EXPECT_EQ(events_.front().type, Type::Down);
    EXPECT_EQ(events_.front().position, h_->layoutToScreen({-100, 0}));
    EXPECT_EQ(events_.back().type, Type::Up);
    EXPECT_EQ(events_.back().position, h_->layoutToScreen({100, 0}));
    // Skips the first and last events, the down and the up. Neighbouring moves may share a
    // position, but x must not go back.
    for (size_t i = 1; i + 1 < events_.size(); ++i) {
        EXPECT_EQ(events_[i].type, Type::Move);
        EXPECT_GE(events_[i].position.x, events_[i - 1].position.x);
    }
}

TEST_F(ScriptRunnerTest, PinchSpreadsTwoFingersByTheFactor) {
    auto r = runner("0 pinch 0 0 2 0.25\n");
    run(r, 0.5);
    // The down sets first, while each event, the down included, overwrites second, which therefore
    // ends as the finger's last position.
    std::map<int, std::pair<ts::Vec2, ts::Vec2>> fingers;  // first and last position
    for (const auto& e : events_) {
        if (e.type == Type::Down) fingers[e.finger].first = e.position;
        fingers[e.finger].second = e.position;
    }
    // Fatal, because begin() and rbegin() must not be dereferenced on an empty map.
    ASSERT_EQ(fingers.size(), 2u);
    auto [a, b] = std::pair{fingers.begin()->second, fingers.rbegin()->second};
    // Compares the horizontal gap between the fingers at the end with the gap at the start, which
    // the factor 2 must double.
    EXPECT_NEAR(std::abs(b.second.x - a.second.x), 2 * std::abs(b.first.x - a.first.x), 0.01);
    EXPECT_EQ(events_.back().type, Type::Up);
}

TEST_F(ScriptRunnerTest, KeyIsHeldForItsDuration) {
    auto r = runner("0 key Delete 0.2\n");
    run(r, 0.1);
    EXPECT_TRUE(h_->engine().services().input().key(ts::Input::kDeleteKey));
    // Brings the total to 0.3 seconds, past the 0.2 for which the key is held.
    run(r, 0.2);
    EXPECT_FALSE(h_->engine().services().input().key(ts::Input::kDeleteKey));
    // One press and one release, with no repeat for the frames in between.
    EXPECT_EQ(keys_, (std::vector<std::pair<int, bool>>{{127, true}, {127, false}}));
}

TEST_F(ScriptRunnerTest, WhatCannotBeDoneIsLoggedAndCounted) {
    ts::log::LogCapture cap;
    // The quit comes last to show that failed commands don't stop the script. The dump fails
    // because its folder doesn't exist.
    auto r = runner("0 tap @Hidden\n0 click NoSuch.Method\n0 dump /proc/nope/dump.json\n0 quit\n");
    run(r, 0.05);
    EXPECT_EQ(r.failures(), 3);
    EXPECT_TRUE(cap.contains("script line 1: no active object named Hidden"));
    EXPECT_TRUE(cap.contains("script line 2: no active, interactable button calls NoSuch.Method"));
    EXPECT_TRUE(cap.contains("script line 3: cannot write the dump"));
    EXPECT_TRUE(r.quitRequested());
    // A tap or click without a target sends no touch at all.
    EXPECT_TRUE(events_.empty());
}

TEST_F(ScriptRunnerTest, DumpHoldsExactlyTheAgreedMembers) {
    h_->engine().services().store().setInt("TipsCount", 5);
    find("Canvas/Tinted")->setActive(false);
    auto d = dump::state(h_->engine());
    std::vector<std::string> keys;
    for (auto it = d.begin(); it != d.end(); ++it) keys.push_back(it.key());
    // The JSON type keeps insertion order, so this fixes the order of the members as well as their
    // names.
    EXPECT_EQ(keys,
              (std::vector<std::string>{"time", "scene", "active", "labels", "bindings", "store"}));
    EXPECT_EQ(d["scene"], (nlohmann::ordered_json{{"index", 1}, {"name", "Home"}}));
    EXPECT_DOUBLE_EQ(d["time"].get<double>(), h_->engine().time());
    auto active = d["active"].get<std::vector<std::string>>();
    EXPECT_NE(std::find(active.begin(), active.end(), "Canvas/Panel/OkBtn"), active.end());
    // Tinted was switched off above, while Hidden is already inactive in the loaded scene.
    EXPECT_EQ(std::find(active.begin(), active.end(), "Canvas/Tinted"), active.end());
    EXPECT_EQ(std::find(active.begin(), active.end(), "Canvas/Hidden"), active.end());
    EXPECT_EQ(d["labels"]["Canvas/Panel/Message"], "No internet");
    EXPECT_EQ(d["store"]["TipsCount"], 5);

    // Bindings name the object each field points at; the splash binds its sound channel.
    h_->loadScene(SceneTable::kSplash);
    auto s = dump::state(h_->engine());
    EXPECT_EQ(s["bindings"]["SplashScript.AS"], "Canvas/SplashManager/AS");
    ts::TempDir out;
    std::string error;
    // No folder is made for a dump: a mistyped path is an error, not a new folder.
    EXPECT_FALSE(dump::write(h_->engine(), out.path() / "sub/d.json", error));
    EXPECT_FALSE(std::filesystem::exists(out.path() / "sub"));
    // The system's text for a missing path, passed on unchanged.
    EXPECT_EQ(error, "No such file or directory");
    ASSERT_TRUE(dump::write(h_->engine(), out.path() / "d.json", error)) << error;
    std::ifstream in(out.path() / "d.json");
    // parse throws on malformed JSON, which fails the test, so this also checks that the file was
    // written whole.
    auto back = nlohmann::json::parse(in);
    EXPECT_EQ(back["scene"]["name"], "Splash");
}

}  // namespace
