// The how-to-play cards through the real player: the home screen's "?" opens them, and their
// close button or Escape shuts them without leaving the home screen.
#include <gtest/gtest.h>

#include "platform/testing/Harness.h"
#include "tests/e2e/PlayerRun.h"

namespace {

using e2e::readJson;
// The card and title paths further down are built from this one.
constexpr const char* kHelpPanel = "Canvas/HelpCan";

// One player run does the whole sequence and dumps its state after each action; the checks read
// those files once the process has ended. The panel is opened twice, so that the close button and
// Escape each have an open panel to shut.
TEST(HelpE2e, TheHelpButtonOpensTheCardsAndCloseOrEscapeShutsThem) {
    ts::TempDir dir;
    auto file = [&](const std::string& name) { return (dir.path() / name).string(); };
    auto dump = [&](double t, const std::string& name) {
        return std::to_string(t) + " dump " + file(name) + "\n";
    };
    // Each dump comes half a second after the action it checks, as with the tap at 6 and the dump
    // at 6.5, so a step moved in time must take its dump with it.
    std::string script = dump(5.5, "home.json") + "6 tap @HelpBtn\n" + dump(6.5, "open.json") +
                         "7 tap @CloseButton\n" + dump(7.5, "closed.json") + "8 tap @HelpBtn\n" +
                         dump(8.5, "again.json") + "9 key Escape 0.05\n" +
                         dump(9.5, "escaped.json") + "9.6 quit\n";
    std::ofstream(file("help.txt")) << script;
    auto run = e2e::runProgram(
        TWINSIGHT_EXE,
        {"--headless", "--fast", "--fixed-dt", "0.0166667", "--offline", "--content",
         TS_CONTENT_DIR, "--data-dir", file("data"), "--script", file("help.txt")},
        file("out.txt"));
    // Stops here on a failed run, since the dumps read below may then not exist.
    ASSERT_EQ(run.code, 0) << run.output;
    const std::pair<const char*, bool> steps[] = {
        {"home.json", false}, {"open.json", true},     {"closed.json", false},
        {"again.json", true}, {"escaped.json", false},
    };
    for (const auto& [name, open] : steps) {
        SCOPED_TRACE(name);
        auto d = readJson(file(name));
        EXPECT_EQ(d["scene"]["index"], 1);
        EXPECT_EQ(e2e::isActive(d, kHelpPanel), open);
        // Escape closed the cards, not the game: no exit question either.
        EXPECT_FALSE(e2e::isActive(d, "Canvas/ExitCan"));
    }
    // The contents are checked in the first opening only; the loop has already checked that the
    // panel opens again.
    auto shown = readJson(file("open.json"));
    for (const char* card : {"TapCard", "HeartCard", "ZoomCard", "HintCard"})
        EXPECT_TRUE(e2e::isActive(shown, std::string(kHelpPanel) + "/Card/" + card)) << card;
    EXPECT_EQ(shown["labels"][std::string(kHelpPanel) + "/Card/Ribbon/Title"], "How to play");
}

}  // namespace
