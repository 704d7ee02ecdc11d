/*
 * Feeds script text to the parser and checks the commands or the error that come back, without
 * running anything. Each good line becomes a command with its line number, its time and an action
 * held in a variant, and the commands are sorted by time. A bad line gives an error with a line
 * number and a reason, and then no commands are returned, not even those from good lines before
 * it. Further tests cover key names, line ends, the byte order mark and how bad tokens are quoted
 * in messages.
 */
#include "app/Script.h"

#include <gtest/gtest.h>

#include <SDL_events.h>
#include <SDL_keycode.h>

#include <string>
#include <vector>

namespace {

using namespace std::string_view_literals;

struct Bad {
    // A view with its own length, so that a case can hold a NUL character. As a plain C string, "1
    // qu\0it" would end after "1 qu".
    std::string_view text;
    int line;
    const char* message;  // a part of the message
};

TEST(ScriptParse, ReadsEveryCommandWithItsArguments) {
    // Mixes in a tab as separator, a Windows line end and a trailing comment, which must not
    // change the arguments read.
    auto p = script::parse(
        "# a comment\n"
        "\n"
        "0.5 tap 10 -20\n"
        "1 tap @MainOriginalImg 120 -40   # trailing comment\n"
        "1.25 tap @PlayBtn\n"
        "2 click HomeManagerScript.PlayBtnClick\n"
        "3\tdrag 0 0 100 50 0.5\r\n"
        "4 pinch 5 6 2.5 0.25\n"
        "5 key Delete 0.1\n"
        "6 screenshot out/a.png\n"
        "7 dump out/a.json\n"
        "8 quit\n");
    ASSERT_FALSE(p.error) << p.error->text();
    // Twelve lines, less the comment and the blank one.
    ASSERT_EQ(p.commands.size(), 10u);
    // std::get throws if the variant holds another type, so each of these also checks which action
    // was parsed.
    auto tap = std::get<script::Tap>(p.commands[0].action);
    EXPECT_EQ(p.commands[0].line, 3);
    EXPECT_DOUBLE_EQ(p.commands[0].time, 0.5);
    EXPECT_EQ(tap.point, (ts::Vec2{10, -20}));
    auto obj = std::get<script::TapObject>(p.commands[1].action);
    EXPECT_EQ(obj.name, "MainOriginalImg");
    EXPECT_EQ(obj.offset, (ts::Vec2{120, -40}));
    // Without DX and DY the offset is zero, which means the object's centre.
    EXPECT_EQ(std::get<script::TapObject>(p.commands[2].action).offset, (ts::Vec2{0, 0}));
    EXPECT_EQ(std::get<script::Click>(p.commands[3].action).method,
              "HomeManagerScript.PlayBtnClick");
    auto drag = std::get<script::Drag>(p.commands[4].action);
    EXPECT_EQ(drag.to, (ts::Vec2{100, 50}));
    EXPECT_DOUBLE_EQ(drag.seconds, 0.5);
    auto pinch = std::get<script::Pinch>(p.commands[5].action);
    EXPECT_FLOAT_EQ(pinch.factor, 2.5f);
    auto key = std::get<script::Key>(p.commands[6].action);
    // The value of SDLK_DELETE: the name is resolved to a code while parsing.
    EXPECT_EQ(key.code, 127);
    EXPECT_EQ(std::get<script::Screenshot>(p.commands[7].action).file, "out/a.png");
    EXPECT_EQ(std::get<script::Dump>(p.commands[8].action).file, "out/a.json");
    EXPECT_TRUE(std::holds_alternative<script::Quit>(p.commands[9].action));
}

TEST(ScriptParse, EventsNameThePlatformsLifecycleEvents) {
    const std::pair<const char*, uint32_t> cases[] = {
        {"WILL_ENTER_BACKGROUND", SDL_APP_WILLENTERBACKGROUND},
        {"DID_ENTER_BACKGROUND", SDL_APP_DIDENTERBACKGROUND},
        {"WILL_ENTER_FOREGROUND", SDL_APP_WILLENTERFOREGROUND},
        {"DID_ENTER_FOREGROUND", SDL_APP_DIDENTERFOREGROUND},
        {"TERMINATING", SDL_APP_TERMINATING},
        {"LOW_MEMORY", SDL_APP_LOWMEMORY},
        {"RENDER_TARGETS_RESET", SDL_RENDER_TARGETS_RESET},
        {"RENDER_DEVICE_RESET", SDL_RENDER_DEVICE_RESET},
    };
    for (const auto& [name, type] : cases) {
        auto p = script::parse("2 event " + std::string(name) + "\n");
        ASSERT_FALSE(p.error) << name;
        // at() throws on an empty list, where operator[] would be undefined behaviour.
        auto e = std::get<script::Event>(p.commands.at(0).action);
        EXPECT_EQ(e.type, type) << name;
        // The name is kept beside the number, spelled as in the script.
        EXPECT_EQ(e.name, name);
    }
}

TEST(ScriptParse, WheelAndHoverTakeAPoint) {
    auto p = script::parse("1 wheel -440 690 -2.5\n");
    ASSERT_FALSE(p.error) << p.error->text();
    auto w = std::get<script::Wheel>(p.commands.at(0).action);
    EXPECT_EQ(w.point, (ts::Vec2{-440, 690}));
    // Notches are signed and may be fractions.
    EXPECT_FLOAT_EQ(w.notches, -2.5f);
    p = script::parse("2 hover 120 -80.5\n");
    ASSERT_FALSE(p.error) << p.error->text();
    EXPECT_EQ(std::get<script::Hover>(p.commands.at(0).action).point, (ts::Vec2{120, -80.5f}));
}

TEST(ScriptParse, ResizeTakesAWindowSizeInWholePixels) {
    auto p = script::parse("3 resize 1920 1080\n");
    ASSERT_FALSE(p.error) << p.error->text();
    auto r = std::get<script::Resize>(p.commands.at(0).action);
    EXPECT_EQ(r.width, 1920);
    EXPECT_EQ(r.height, 1080);
}

TEST(ScriptParse, OrdersByTimeKeepingFileOrderForEqualTimes) {
    auto p = script::parse("2 dump b\n1 dump a\n2 dump c\n0 quit\n");
    ASSERT_FALSE(p.error);
    std::vector<int> lines;
    for (const auto& c : p.commands) lines.push_back(c.line);
    EXPECT_EQ(lines, (std::vector<int>{4, 2, 1, 3}));
}

TEST(ScriptParse, KeyNamesAreSdlKeyCodes) {
    EXPECT_EQ(script::keyCode("Delete"), SDLK_DELETE);
    EXPECT_EQ(script::keyCode("Escape"), SDLK_ESCAPE);
    EXPECT_EQ(script::keyCode("F11"), SDLK_F11);
    EXPECT_EQ(script::keyCode("a"), SDLK_a);
    EXPECT_EQ(script::keyCode("Return"), SDLK_RETURN);
    // The phone's back key, with SDL's space written as an underscore or not.
    EXPECT_EQ(script::keyCode("AC_BACK"), SDLK_AC_BACK);
    EXPECT_EQ(script::keyCode("AC Back"), SDLK_AC_BACK);
    EXPECT_FALSE(script::keyCode("NoSuchKey"));
    // Reading underscores as spaces must not make an unknown name pass.
    EXPECT_FALSE(script::keyCode("No_Such_Key"));
    EXPECT_FALSE(script::keyCode(""));
}

TEST(ScriptParse, RejectsBadLinesWithLineNumberAndReason) {
    // Each message is only a part of the real one, so wording around it can change freely. The
    // numeric cases mark the limits: "nan", "inf" and hexadecimal are not numbers, 1e300 is a
    // number but out of range, and a window side of 10 is under the minimum of 16.
    const Bad cases[] = {
        {"tap 1 2"sv, 1, "the time is not a number"},
        {"-1 tap 1 2"sv, 1, "must not be negative"},
        {"1"sv, 1, "a command must follow"},
        {"1 tapp 1 2"sv, 1, "unknown command \"tapp\""},
        {"# ok\n1 tap 1"sv, 2, "usage: TIME tap X Y"},
        {"1 tap 1 2 3"sv, 1, "usage: TIME tap X Y"},
        {"1 tap x 2"sv, 1, "x is not a number"},
        {"1 tap 1 nan"sv, 1, "y is not a number"},
        {"1 tap 1 inf"sv, 1, "y is not a number"},
        {"1 tap 1 1e300"sv, 1, "out of range"},
        {"1 tap @"sv, 1, "object name is missing"},
        {"1 tap @Obj 5"sv, 1, "usage: TIME tap @NAME [DX DY]"},
        {"1 tap @Obj 5 6 7"sv, 1, "usage: TIME tap @NAME [DX DY]"},
        {"1 click"sv, 1, "usage: TIME click"},
        {"1 click PlayBtnClick"sv, 1, "expected Class.Method"},
        {"1 click .Play"sv, 1, "expected Class.Method"},
        {"1 click Home."sv, 1, "expected Class.Method"},
        {"1 drag 0 0 1 1"sv, 1, "usage: TIME drag"},
        {"1 drag 0 0 1 1 -2"sv, 1, "duration must not be negative"},
        {"1 pinch 0 0 0 1"sv, 1, "factor must be above 0"},
        {"1 pinch 0 0 -2 1"sv, 1, "factor must be above 0"},
        {"1 key Nope 1"sv, 1, "unknown key name \"Nope\""},
        {"1 key Delete"sv, 1, "usage: TIME key NAME SECONDS"},
        {"1 screenshot"sv, 1, "usage: TIME screenshot FILE"},
        {"1 dump a b"sv, 1, "usage: TIME dump FILE"},
        {"1 quit now"sv, 1, "usage: TIME quit"},
        {"1 wheel 0 0"sv, 1, "usage: TIME wheel X Y NOTCHES"},
        {"1 hover 0"sv, 1, "usage: TIME hover X Y"},
        {"1 resize 1920"sv, 1, "usage: TIME resize WIDTH HEIGHT"},
        {"1 resize 1920 10"sv, 1, "whole pixels from 16 to 16384"},
        {"1 resize 1920.5 1080"sv, 1, "whole pixels from 16 to 16384"},
        {"1 event"sv, 1, "usage: TIME event NAME"},
        {"1 event LOW_MEMORY now"sv, 1, "usage: TIME event NAME"},
        {"1 event low_memory"sv, 1, "unknown event \"low_memory\""},
        {"1 event SDL_QUIT"sv, 1, "unknown event \"SDL_QUIT\""},
        {"1 wheel 0 0 0"sv, 1, "notches must be between"},
        {"1 wheel 0 0 1000"sv, 1, "notches must be between"},
        {"1 quit\n\n\n2 jump"sv, 4, "unknown command"},
        {"0x10 quit"sv, 1, "the time is not a number"},
        {"1 qu\0it"sv, 1, "NUL character"},
    };
    for (const Bad& b : cases) {
        auto p = script::parse(b.text);
        // Fatal, because the lines below dereference the error.
        ASSERT_TRUE(p.error) << b.text;
        EXPECT_EQ(p.error->line, b.line) << b.text;
        EXPECT_NE(p.error->message.find(b.message), std::string::npos)
            << b.text << " -> " << p.error->message;
        EXPECT_TRUE(p.commands.empty()) << b.text;
        EXPECT_EQ(p.error->text().rfind("line " + std::to_string(b.line) + ": ", 0), 0u);
    }
}

TEST(ScriptParse, ByteOrderMarkAndWindowsLineEndsAreAccepted) {
    // The literal is split because a hex escape takes in every hex digit that follows: "\xBF1"
    // would be read as one escape. The second text needs no split, since # is not a hex digit.
    for (const char* text : {"\xEF\xBB\xBF"
                             "1 quit\r\n",
                             "\xEF\xBB\xBF# c\r\n1 quit", "1 quit\r\n\r\n"}) {
        auto p = script::parse(text);
        EXPECT_FALSE(p.error) << text << ": " << (p.error ? p.error->text() : "");
        // The last text ends in an extra blank line and the second has no final line end. Both
        // still give one command.
        EXPECT_EQ(p.commands.size(), 1u) << text;
    }
    // Only at the very start: elsewhere it is a bad token like any other.
    auto p = script::parse(
        "1 quit\n\xEF\xBB\xBF"
        "2 quit");
    ASSERT_TRUE(p.error);
    // The first line is good, so the error must name the line with the misplaced mark.
    EXPECT_EQ(p.error->line, 2);
}

// A bad token is quoted short and escaped: a script must not be able to flood or forge output.
TEST(ScriptParse, BadInputIsQuotedShortAndEscaped) {
    // 10 MiB is 10485760 digits. The x added below makes the token 10485761 bytes long and stops
    // it from being a number.
    const std::string huge(10 * 1024 * 1024, '7');
    struct Case {
        std::string text;
        std::string quoted;
    };
    // Quotes keep the first 60 characters and then give the full length. Control characters and
    // bytes such as 0xff appear as escapes, and a carriage return inside a line belongs to the
    // token instead of ending the line.
    const std::vector<Case> cases = {
        {huge + "x quit", "\"" + std::string(60, '7') + "... (10485761 bytes)\""},
        {"1 " + std::string(100, 'c') + " 1", "\"" + std::string(60, 'c') + "... (100 bytes)\""},
        {"1 tap \x1b[31mred 2", "\"\\x1b[31mred\""},
        {"1 key \x01\x02\xff 1", "\"\\x01\\x02\\xff\""},
        {"1 click \rforged", "\"\\rforged\""},
    };
    for (const Case& c : cases) {
        // Traces the expected quote and not the script, as the first script would print 10 MiB on
        // failure.
        SCOPED_TRACE(c.quoted);
        auto p = script::parse(c.text);
        ASSERT_TRUE(p.error);
        EXPECT_NE(p.error->message.find(c.quoted), std::string::npos)
            << p.error->message.substr(0, 300);
        // Limits the whole message, so the quote and the reason around it must stay short
        // together, however long the token was.
        EXPECT_LT(p.error->message.size(), 160u);
    }
}

TEST(ScriptParse, EmptyAndCommentOnlyScriptsHaveNoCommands) {
    // Covers no text at all, bare line ends of both kinds, and comments with and without
    // indentation.
    for (const char* text : {"", "\n\n", "# only\n   # indented\n", "\r\n"}) {
        auto p = script::parse(text);
        // A script with nothing to do is valid: an empty command list alone doesn't mean failure,
        // so callers have to look at the error.
        EXPECT_FALSE(p.error) << text;
        EXPECT_TRUE(p.commands.empty()) << text;
    }
}

}  // namespace
