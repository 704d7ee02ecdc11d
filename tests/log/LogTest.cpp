// The log's line format, its file sink, level filter, captures and use from several threads.
#include "platform/log/Log.h"

#include <gtest/gtest.h>

#include <unistd.h>
#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <thread>
#include <vector>

namespace ts::log {
namespace {

namespace fs = std::filesystem;

// A file that does not exist or cannot be opened gives an empty list, not an error, so callers
// check the number of lines before they index into it. getline drops the newline, and a final
// newline adds no extra empty line.
std::vector<std::string> readLines(const fs::path& path) {
    std::ifstream in(path);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// The log is one state for the whole process, so each test starts and ends with a reset().
// MinLevelFiltersSinksButNotCaptures, for example, leaves the level at Warning, while other tests
// expect their info lines in the file.
class LogTest : public ::testing::Test {
  protected:
    void SetUp() override {
        reset();
        setStderrEnabled(false);
        // The process id and the test name keep tests that run in parallel from sharing a folder.
        // The folder is not created here: most tests hand setFile() a path whose folder does not
        // exist yet.
        dir_ = fs::temp_directory_path() /
               ("ts_log_" + std::to_string(::getpid()) + "_" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir_);
    }
    void TearDown() override {
        reset();
        fs::remove_all(dir_);
    }
    fs::path dir_;
};

TEST_F(LogTest, FileLinesCarryTimestampLevelAndMessage) {
    // None of these folders exists, so the test passes only if setFile() creates the whole chain.
    const fs::path file = dir_ / "nested" / "folders" / "game.log";
    // After a reset the level is above Debug, as AConsoleTakesTheLinesStderrWouldHave shows, so
    // without this call the first expected line would be missing.
    setMinLevel(LogLevel::Debug);
    setFile(file);
    debug("d message");
    info("i message");
    warning("w message");
    error("e message");
    // An empty message still makes a line: timestamp, level and the space after the bracket, with
    // nothing behind it.
    write(LogLevel::Error, "");

    // regex_match needs the whole line to fit, so stray text before or after fails. Group 1 is the
    // level and group 2 the message, which may be empty.
    const std::regex lineShape(
        R"(\d{4}-\d{2}-\d{2} \d{2}:\d{2}:\d{2}\.\d{3} \[(debug|info|warning|error)\] (.*))");
    const std::vector<std::pair<std::string, std::string>> expected = {{"debug", "d message"},
                                                                       {"info", "i message"},
                                                                       {"warning", "w message"},
                                                                       {"error", "e message"},
                                                                       {"error", ""}};
    // The file is still the log's sink here, so lines have to reach it as they are logged and not
    // only when it is closed.
    const auto lines = readLines(file);
    ASSERT_EQ(lines.size(), expected.size());
    for (size_t i = 0; i < lines.size(); ++i) {
        std::smatch m;
        ASSERT_TRUE(std::regex_match(lines[i], m, lineShape)) << lines[i];
        EXPECT_EQ(m[1], expected[i].first);
        EXPECT_EQ(m[2], expected[i].second);
    }
}

// The player opens its window and starts decoding before it knows its folders: what was said
// by then reaches the file too, at its start, and only once.
TEST_F(LogTest, LinesFromBeforeTheFileWasKnownAreWrittenToItFirst) {
    // Without a file the log keeps the first 64 lines, so 70 are enough to overflow it: early 0 to
    // early 63 stay, early 64 to early 69 are dropped.
    for (int i = 0; i < 70; ++i) info("early " + std::to_string(i));
    const fs::path file = dir_ / "game.log";
    setFile(file);
    info("later");
    // Closing and opening the same file again would show a second replay of the kept lines: the
    // file would then have 129 lines instead of 65.
    setFile({});
    setFile(file);
    setFile({});

    const auto lines = readLines(file);
    ASSERT_EQ(lines.size(), 65u) << "the first 64 early lines, then the later one";
    EXPECT_NE(lines.front().find("[info] early 0"), std::string::npos) << lines.front();
    // Index 63 is the last replayed line. Finding early 63 there proves that the oldest lines are
    // kept in order and that the newest are the ones given up.
    EXPECT_NE(lines[63].find("[info] early 63"), std::string::npos) << lines[63];
    EXPECT_NE(lines.back().find("[info] later"), std::string::npos) << lines.back();
}

TEST_F(LogTest, FileIsAppendedAcrossRunsAndEmptyPathClosesIt) {
    const fs::path file = dir_ / "game.log";
    setFile(file);
    info("first run");
    setFile({});
    // A line logged after a file was closed is lost to the file. It is not kept for the next
    // setFile(), unlike the lines logged before the first one.
    info("not in the file");
    setFile(file);
    info("second run");
    setFile({});

    const auto lines = readLines(file);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_TRUE(lines[0].ends_with("first run"));
    EXPECT_TRUE(lines[1].ends_with("second run"));
}

TEST_F(LogTest, UnopenableFileIsReportedOnceAndLoggingGoesOn) {
    // The log would create this folder itself, but the plain file inside it has to exist first,
    // and ofstream creates no folders.
    fs::create_directories(dir_);
    std::ofstream(dir_ / "plain_file") << "x";
    const fs::path file = dir_ / "plain_file" / "game.log";  // a folder that cannot exist

    // The capture starts before setFile(), so it sees the report whether it comes from opening the
    // file or from the first line written.
    LogCapture capture;
    ::testing::internal::CaptureStderr();
    setFile(file);
    info("still logged");
    info("still logged");
    const std::string err = ::testing::internal::GetCapturedStderr();

    // LogCapture::count() compares whole lines, and the report also holds the path, so the lines
    // are searched for a part of it here.
    size_t reports = 0;
    for (const auto& line : capture.lines())
        if (line.find("cannot open log file") != std::string::npos) ++reports;
    EXPECT_EQ(reports, 1u);
    // The fixture has switched stderr off, yet the report has to appear there: a log file that
    // fails must not fail silently.
    EXPECT_NE(err.find("cannot open log file"), std::string::npos);
    EXPECT_NE(err.find(file.string()), std::string::npos);
    EXPECT_EQ(capture.count("still logged"), 2u);
}

TEST_F(LogTest, MinLevelFiltersSinksButNotCaptures) {
    const fs::path file = dir_ / "game.log";
    setFile(file);
    // The level is checked on the way to the sinks. Warning itself passes, debug and info do not,
    // and a capture still gets all four, so tests can check quiet lines without changing the
    // level.
    setMinLevel(LogLevel::Warning);
    LogCapture capture;
    debug("quiet debug");
    info("quiet info");
    warning("loud warning");
    error("loud error");
    setFile({});

    const auto lines = readLines(file);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_TRUE(lines[0].ends_with("[warning] loud warning"));
    EXPECT_TRUE(lines[1].ends_with("[error] loud error"));
    // Captured lines are the bare messages, without the timestamp and level that the file lines
    // carry.
    EXPECT_EQ(capture.lines(), (std::vector<std::string>{"quiet debug", "quiet info",
                                                         "loud warning", "loud error"}));
}

TEST_F(LogTest, StderrCanBeSwitchedOff) {
    setStderrEnabled(true);
    ::testing::internal::CaptureStderr();
    info("to stderr");
    setStderrEnabled(false);
    info("nowhere");
    const std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_TRUE(std::regex_search(err, std::regex(R"(\.\d{3} \[info\] to stderr\n$)"))) << err;
    EXPECT_EQ(err.find("nowhere"), std::string::npos);
}

// A phone's log is the system's: every line goes to the console instead of stderr, whole and
// with its level, and to the file as before.
TEST_F(LogTest, AConsoleTakesTheLinesStderrWouldHave) {
    // Stderr has to be on, or the empty stderr text below would prove nothing about the console
    // taking its place.
    setStderrEnabled(true);
    std::vector<std::pair<LogLevel, std::string>> seen;
    log::setConsole([&](LogLevel level, std::string_view line) {
        // The line arrives as a view, so it is copied into a string that can outlive the call.
        seen.emplace_back(level, std::string(line));
    });
    log::setFile(dir_ / "t.log");
    testing::internal::CaptureStderr();
    log::info("to the system log");
    log::error("and an error");
    log::debug("below the level");
    std::string err = testing::internal::GetCapturedStderr();
    // The callback refers to the local vector, so it is removed while that vector still exists;
    // TearDown would come too late.
    log::setConsole(nullptr);
    log::setFile({});
    EXPECT_EQ(err, "");
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0].first, LogLevel::Info);
    EXPECT_TRUE(seen[0].second.ends_with("[info] to the system log")) << seen[0].second;
    EXPECT_EQ(seen[1].first, LogLevel::Error);
    // The console gets the line without a newline, while the file has the same text, timestamp
    // included, followed by one.
    EXPECT_EQ(seen[1].second.find('\n'), std::string::npos);
    std::ifstream in(dir_ / "t.log");
    std::string text((std::istreambuf_iterator<char>(in)), {});
    EXPECT_NE(text.find(seen[0].second + "\n"), std::string::npos) << "the same line";
}

TEST_F(LogTest, CapturesNestAndRecordRawText) {
    // Every live capture gets each line, so the outer one also records what is logged while the
    // inner one exists.
    LogCapture outer;
    info("before inner");
    {
        LogCapture inner;
        warning("during inner");
        warning("during inner");
        EXPECT_EQ(inner.lines(), (std::vector<std::string>{"during inner", "during inner"}));
        EXPECT_EQ(inner.count("during inner"), 2u);
        EXPECT_EQ(inner.count("during"), 0u);  // count is for whole lines
        EXPECT_TRUE(inner.contains("ring inn"));
        EXPECT_FALSE(inner.contains("before"));
        // Clearing empties this capture alone: the outer one still lists both warnings at the end.
        inner.clear();
        EXPECT_TRUE(inner.lines().empty());
        error("after clear");
        EXPECT_EQ(inner.lines(), std::vector<std::string>{"after clear"});
    }
    info("after inner");
    EXPECT_EQ(outer.lines(),
              (std::vector<std::string>{"before inner", "during inner", "during inner",
                                        "after clear", "after inner"}));
}

TEST_F(LogTest, LinesFromManyThreadsStayWhole) {
    // Thread numbers must stay a single digit, because the pattern below accepts just one, so this
    // can go up to 10.
    constexpr int kThreads = 8;
    constexpr int kLinesEach = 200;
    const fs::path file = dir_ / "threads.log";
    setFile(file);
    LogCapture capture;
    {
        // A jthread joins when it is destroyed, so the end of this block waits for all threads
        // before the file is closed and read.
        std::vector<std::jthread> threads;
        for (int t = 0; t < kThreads; ++t)
            threads.emplace_back([t] {
                for (int i = 0; i < kLinesEach; ++i)
                    info("thread " + std::to_string(t) + " line " + std::to_string(i));
            });
    }
    setFile({});

    // The 23 characters are the timestamp: 10 for the date, a space and 12 for the time with
    // milliseconds. Two lines mixed together would not fit the pattern.
    const std::regex lineShape(R"(.{23} \[info\] thread \d line \d+)");
    const auto lines = readLines(file);
    ASSERT_EQ(lines.size(), static_cast<size_t>(kThreads * kLinesEach));
    for (const auto& line : lines) ASSERT_TRUE(std::regex_match(line, lineShape)) << line;
    EXPECT_EQ(capture.lines().size(), static_cast<size_t>(kThreads * kLinesEach));
    EXPECT_EQ(capture.count("thread 3 line 199"), 1u);
}

// The file never grows past about its limit: the full file becomes the one old file, and every
// line stays whole in one of the two.
TEST_F(LogTest, FileRotatesAtItsLimitKeepingOneOldFile) {
    const fs::path file = dir_ / "twinsight.log";
    const fs::path old = dir_ / "twinsight.log.1";
    setFile(file);
    const std::string filler(200, 'x');
    size_t written = 0;
    int n = 0;
    // The 40 bytes per line are a rough allowance for timestamp, level and newline, which really
    // take 32. With messages of some 209 bytes, about 2.9 limits are written, enough to fill the
    // file twice, so an old file also has to be replaced.
    while (written < 3 * kFileLimit) {
        const std::string message = "line " + std::to_string(n++) + " " + filler;
        info(message);
        written += message.size() + 40;
    }
    info("the last line");
    const auto fileSize = fs::file_size(file);
    ASSERT_TRUE(fs::exists(old));
    EXPECT_LE(fileSize, kFileLimit);
    // The line that reaches the limit is still written whole, so the old file may exceed it by
    // less than one line, here some 240 bytes.
    EXPECT_LE(fs::file_size(old), kFileLimit + 300);
    EXPECT_GE(fs::file_size(old), kFileLimit);
    EXPECT_FALSE(fs::exists(dir_ / "twinsight.log.2"));
    const auto lines = readLines(file);
    ASSERT_FALSE(lines.empty());
    EXPECT_NE(lines.back().find("the last line"), std::string::npos);
    // The old file ends where the current one starts.
    const auto oldLines = readLines(old);
    ASSERT_FALSE(oldLines.empty());
    const std::regex numbered(R"(.*\[info\] line (\d+) x+)");
    std::smatch lastOld, firstNew;
    ASSERT_TRUE(std::regex_match(oldLines.back(), lastOld, numbered)) << oldLines.back();
    ASSERT_TRUE(std::regex_match(lines.front(), firstNew, numbered)) << lines.front();
    // Consecutive numbers on both sides of the switch show that no line was lost or written twice.
    EXPECT_EQ(std::stoi(firstNew[1]), std::stoi(lastOld[1]) + 1);

    // A file already past the limit at start is moved aside before the first line.
    setFile({});
    { std::ofstream(file, std::ios::app) << std::string(kFileLimit + 10, 'y') << "\n"; }
    setFile(file);
    info("after a restart");
    // Only the new line is left, so the oversized file was moved aside and took the place of the
    // earlier old file.
    EXPECT_EQ(readLines(file).size(), 1u);
    EXPECT_GT(fs::file_size(old), kFileLimit);
}

// No fixture is needed, since escaped() is checked purely by its return value.
TEST(LogEscaped, OutsideTextBecomesOneSafeLine) {
    struct Case {
        std::string text;
        size_t limit;
        Cut unit;
        std::string expected;
    };
    const std::string big(5242880, 'a');
    // A backslash is doubled, so a real newline and a typed \n stay distinct. Invalid UTF-8 and C1
    // controls are escaped byte by byte. The limit counts bytes or characters, but the note always
    // gives the full size in bytes. Each Chinese character here takes 3 bytes: a limit of 4 bytes
    // keeps one, as two need 6, and a limit of 2 characters keeps two. A text exactly at the limit
    // gets no note.
    const std::vector<Case> cases = {
        {"plain text", 200, Cut::Bytes, "plain text"},
        {"two\nlines\r\tand a bell\a", 200, Cut::Bytes, "two\\nlines\\r\\tand a bell\\x07"},
        {"a \\ stays visible", 200, Cut::Bytes, "a \\\\ stays visible"},
        {std::string("nul\0in", 6), 200, Cut::Bytes, "nul\\x00in"},
        {"\x1b[2J\x7f", 200, Cut::Bytes, "\\x1b[2J\\x7f"},
        {"中文 ok", 200, Cut::Bytes, "中文 ok"},
        {"\xff\xfe broken \xe4\xb8", 200, Cut::Bytes, "\\xff\\xfe broken \\xe4\\xb8"},
        {"\xc2\x9b C1 control", 200, Cut::Bytes, "\\xc2\\x9b C1 control"},
        {big, 200, Cut::Bytes, std::string(200, 'a') + "... (5242880 bytes)"},
        {"中文中文", 2, Cut::Characters, "中文... (12 bytes)"},
        {"中文中文", 4, Cut::Bytes, "中... (12 bytes)"},  // never half a character
        {std::string(60, 'b'), 60, Cut::Characters, std::string(60, 'b')},
        {std::string(61, 'b'), 60, Cut::Characters, std::string(60, 'b') + "... (61 bytes)"},
    };
    for (const Case& c : cases) {
        // The trace shows only the first 40 bytes, or a failure in the long case would print 5 MB.
        SCOPED_TRACE(c.text.substr(0, 40));
        EXPECT_EQ(escaped(c.text, c.limit, c.unit), c.expected);
    }
}

}  // namespace
}  // namespace ts::log
