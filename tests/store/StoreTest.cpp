// The stored keys over real SQLite files: restarts, clearing, crashes in the middle of a frame,
// damaged files and folders that cannot be used.
#include "platform/store/Store.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/mount.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <limits>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/log/Log.h"

namespace ts {
namespace {

namespace fs = std::filesystem;
using Values = std::map<std::string, int32_t, std::less<>>;

// The edges of what a key can hold: they must survive a round trip, and larger numbers found in a
// file are cut to them.
constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
constexpr int32_t kMin = std::numeric_limits<int32_t>::min();

// Returns an empty string when the file cannot be opened, which also covers a link that points
// nowhere.
std::string readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Replaces the whole content and closes the file before returning. The parent folder must already
// exist.
void writeFile(const fs::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// A second, plain connection to a store file, for building odd files and holding locks.
class RawDb {
  public:
    // SQLite creates a missing file but not a missing folder, so tests that start with this class
    // create dir_ themselves.
    explicit RawDb(const fs::path& file) { EXPECT_EQ(sqlite3_open(file.c_str(), &db_), SQLITE_OK); }
    // Closing also rolls back a transaction left open, which releases its lock.
    ~RawDb() { sqlite3_close_v2(db_); }
    RawDb(const RawDb&) = delete;
    RawDb& operator=(const RawDb&) = delete;
    // A failing statement is recorded as a test failure with SQLite's message, but the test goes
    // on. SQLite allocates that message, so it is released with sqlite3_free, which accepts null.
    void exec(const std::string& sql) {
        char* message = nullptr;
        EXPECT_EQ(sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, &message), SQLITE_OK)
            << sql << ": " << (message ? message : "");
        sqlite3_free(message);
    }

  private:
    sqlite3* db_ = nullptr;
};

// Gives each test a folder of its own, which SetUp leaves absent so that opening a Store has to
// create it. The usual path is to write through one Store, let it go out of scope, and check the
// file through another, since only a second Store shows what reached the disk.
class StoreTest : public ::testing::Test {
  protected:
    void SetUp() override {
        log::reset();
        log::setStderrEnabled(false);
        std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        // Names of parameterized tests contain a slash, as in "Name/Writing", which would
        // otherwise become a nested folder.
        std::replace(name.begin(), name.end(), '/', '_');
        // The process id keeps test runs going on at the same time out of each other's folders.
        dir_ = fs::temp_directory_path() / ("ts_store_" + std::to_string(::getpid()) + "_" + name);
        fs::remove_all(dir_);
    }
    void TearDown() override {
        fs::remove_all(dir_);
        log::reset();
    }

    fs::path file() const { return dir_ / Store::kFileName; }

    // The files set aside, without their companion logs.
    std::vector<fs::path> badFiles() const {
        // With the error code, a folder that does not exist gives an empty list and not an
        // exception. The result is sorted because directory order is unspecified.
        std::vector<fs::path> found;
        std::error_code ec;
        for (const auto& entry : fs::directory_iterator(dir_, ec))
            if (const auto name = entry.path().filename().string();
                name.starts_with("prefs.sqlite3.bad-") && !name.ends_with("-wal") &&
                !name.ends_with("-shm"))
                found.push_back(entry.path());
        std::sort(found.begin(), found.end());
        return found;
    }

    fs::path dir_;
};

TEST_F(StoreTest, ValuesSurviveARestart) {
    // Covers the int32_t limits, a stored 0, a key outside ASCII, an empty key and one with a
    // quote and SQL in it, which must be kept as plain text.
    const Values written = {{"TipsCount", 5}, {"LCoin0", 3}, {"LCoin119", 0},
                            {"Neg", -7},      {"Max", kMax}, {"Min", kMin},
                            {"关卡", 12},     {"", 1},       {"it's; DROP TABLE prefs; --", 9}};
    {
        Store store(dir_);
        EXPECT_EQ(store.filePath(), file());
        EXPECT_FALSE(store.isInMemory());
        for (const auto& [key, value] : written) store.setInt(key, value);
        store.commit();
        EXPECT_FALSE(store.hasPendingWrites());
    }
    Store reopened(dir_);
    // Comparing the whole map also catches keys that were added or altered, not just lost ones.
    EXPECT_EQ(reopened.values(), written);
    EXPECT_EQ(reopened.getInt("LCoin0"), 3);
    EXPECT_TRUE(reopened.hasKey("LCoin119"));
}

TEST_F(StoreTest, AbsentKeysReadZero) {
    Store store(dir_);
    EXPECT_EQ(store.getInt("TipsCount"), 0);
    EXPECT_FALSE(store.hasKey("TipsCount"));
    store.setInt("TipsCount", 0);
    EXPECT_TRUE(store.hasKey("TipsCount"));  // a written 0 exists, unlike an absent key
    // Key names are case-sensitive.
    EXPECT_FALSE(store.hasKey("tipscount"));
    EXPECT_EQ(store.getInt("tipscount"), 0);
}

TEST_F(StoreTest, WritesAreSeenAtOnceAndPendingUntilCommitted) {
    Store store(dir_);
    EXPECT_FALSE(store.hasPendingWrites());
    store.commit();  // nothing to do
    store.setInt("A", 1);
    EXPECT_EQ(store.getInt("A"), 1);
    EXPECT_TRUE(store.hasPendingWrites());
    store.commit();
    EXPECT_FALSE(store.hasPendingWrites());
    store.setInt("A", 1);  // the same value changes nothing
    EXPECT_FALSE(store.hasPendingWrites());
    // Two writes to one key between commits leave just the last, 3, for the file.
    store.setInt("A", 2);
    store.setInt("A", 3);
    store.commit();
    Store other(dir_);  // a second reader sees only what was committed
    EXPECT_EQ(other.getInt("A"), 3);
}

// The temporary Store is destroyed at the end of its statement without a commit() call, so the
// destructor has to do the saving.
TEST_F(StoreTest, DroppedStoreCommitsWhatWasPending) {
    { Store(dir_).setInt("A", 4); }
    EXPECT_EQ(Store(dir_).getInt("A"), 4);
}

TEST_F(StoreTest, DeleteAllThenWritesThenRestart) {
    {
        Store store(dir_);
        store.setInt("A", 1);
        store.setInt("B", 2);
        store.commit();
        // Memory is emptied at once, while the file still holds A and B until the next commit.
        store.deleteAll();
        EXPECT_TRUE(store.values().empty());
        EXPECT_EQ(store.getInt("A"), 0);
        // These writes share a commit with the clearing and must land after it. B disappears, C is
        // 3, and A comes back as a stored 0, which is not the same as being absent.
        store.setInt("C", 3);
        store.setInt("A", 0);
        store.commit();
    }
    {
        Store store(dir_);
        EXPECT_EQ(store.values(), (Values{{"A", 0}, {"C", 3}}));
        store.deleteAll();
        store.commit();
    }
    Store store(dir_);
    EXPECT_TRUE(store.values().empty());
    store.deleteAll();  // clearing an empty store is no write at all
    EXPECT_FALSE(store.hasPendingWrites());
}

TEST_F(StoreTest, FailedCommitKeepsWritesForTheNext) {
    Store store(dir_);
    store.setInt("A", 1);
    store.commit();

    log::LogCapture capture;
    {
        RawDb other(file());
        // BEGIN IMMEDIATE takes SQLite's write lock straight away, so the commits below cannot
        // write until the ROLLBACK.
        other.exec("BEGIN IMMEDIATE");  // another writer holds the file
        store.setInt("A", 2);
        store.setInt("B", 2);
        store.commit();
        // Fails for the same reason as the one before; the count below checks that it adds no
        // second log line.
        store.commit();
        EXPECT_TRUE(store.hasPendingWrites());
        // The failed commit does not undo the value in memory.
        EXPECT_EQ(store.getInt("A"), 2);
        other.exec("ROLLBACK");
    }
    size_t failures = 0;
    for (const auto& line : capture.lines())
        if (line.find("commit to " + file().string() + " failed") != std::string::npos) ++failures;
    EXPECT_EQ(failures, 1u) << "a commit failing every frame is reported once";

    // No new setInt is needed: the writes kept from the failed commits are tried again.
    store.commit();
    EXPECT_FALSE(store.hasPendingWrites());
    EXPECT_EQ(Store(dir_).values(), (Values{{"A", 2}, {"B", 2}}));
}

TEST_F(StoreTest, OutOfRangeValuesFromElsewhereReadClamped) {
    log::LogCapture capture;
    fs::create_directories(dir_);
    {
        RawDb raw(file());
        // This is the table shape the store accepts. INTEGER is only a preference in SQLite: '12'
        // is converted to the number 12 on insert, while 1.5e300, -3.7 and 'abc' keep their own
        // types.
        raw.exec("CREATE TABLE prefs(key TEXT PRIMARY KEY, value INTEGER NOT NULL)");
        raw.exec(
            "INSERT INTO prefs VALUES ('big', 5000000000), ('small', -5000000000), "
            "('top', 9223372036854775807), ('bottom', -9223372036854775808), "
            "('huge', 1.5e300), ('real', -3.7), ('numtext', '12'), ('text', 'abc'), "
            "('fine', 42)");
    }
    Store store(dir_);
    EXPECT_TRUE(badFiles().empty());
    // Integers beyond the range go to the nearest limit, so 5000000000 reads as kMax. Values that
    // are not integers read 0, even -3.7, which is neither rounded nor cut to -3.
    EXPECT_EQ(store.values(), (Values{{"big", kMax},
                                      {"small", kMin},
                                      {"top", kMax},
                                      {"bottom", kMin},
                                      {"huge", 0},
                                      {"real", 0},
                                      {"numtext", 12},
                                      {"text", 0},
                                      {"fine", 42}}));
    // One line for the values of another type, naming them, and one for those out of range.
    size_t typeLines = 0;
    for (const auto& line : capture.lines())
        if (line.find("not integers") != std::string::npos) {
            ++typeLines;
            EXPECT_NE(line.find("huge"), std::string::npos) << line;
            EXPECT_NE(line.find("text"), std::string::npos) << line;
            EXPECT_EQ(line.find("fine"), std::string::npos) << line;
        }
    EXPECT_EQ(typeLines, 1u);
    EXPECT_TRUE(capture.contains("out of range"));
}

TEST_F(StoreTest, UnusableFilesAreSetAsideAndAFreshStoreStarts) {
    // damage() is given the store's path inside an existing, empty folder and leaves something
    // there that cannot be used as a store.
    struct Case {
        const char* name;
        std::function<void(const fs::path& file)> damage;
    };
    const std::vector<Case> cases = {
        {"garbage", [](const fs::path& f) { writeFile(f, std::string(3000, 'x') + "garbage"); }},
        {"truncated",
         [this](const fs::path& f) {
             {
                 // The inner block closes this store, which commits the 2000 keys, before the file
                 // is measured and cut.
                 Store store(dir_);
                 for (int i = 0; i < 2000; ++i) store.setInt("key" + std::to_string(i), i);
             }
             const auto size = fs::file_size(f);
             // Makes sure the file is large enough for the cut to remove real content.
             ASSERT_GT(size, 8192u);
             fs::resize_file(f, size / 2);
         }},
        {"header only", [](const fs::path& f) { writeFile(f, "SQLite format 3"); }},
        {"wrong table shape",
         [](const fs::path& f) {
             RawDb raw(f);
             raw.exec("CREATE TABLE prefs(name TEXT, amount REAL, extra BLOB)");
             raw.exec("INSERT INTO prefs VALUES ('A', 1.5, NULL)");
         }},
        {"value may be null",
         [](const fs::path& f) {
             // The names and types are right here, but a nullable value column is still refused.
             RawDb raw(f);
             raw.exec("CREATE TABLE prefs(key TEXT PRIMARY KEY, value INTEGER)");
         }},
        {"a folder in its place", [](const fs::path& f) { fs::create_directories(f / "inside"); }},
        {"a link to nowhere",
         [](const fs::path& f) { fs::create_symlink(f.parent_path() / "gone" / "prefs", f); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        c.damage(file());
        // Noted before the store opens, because afterwards a fresh file stands at this path. A
        // folder has no bytes to compare, so only its move is checked.
        const bool wasFolder = fs::is_directory(file());
        const std::string original = wasFolder ? std::string() : readFile(file());

        log::LogCapture capture;
        {
            Store store(dir_);
            EXPECT_EQ(store.filePath(), file());
            EXPECT_TRUE(store.values().empty());
            store.setInt("A", 7);
            store.commit();
        }
        const auto bad = badFiles();
        ASSERT_EQ(bad.size(), 1u);
        if (!wasFolder) {
            // Compared inside EXPECT_TRUE so that a failure does not print the whole binary file.
            EXPECT_TRUE(readFile(bad[0]) == original) << "the file set aside is kept as found";
        }
        EXPECT_TRUE(capture.contains(file().string() + " is unusable")) << capture.lines().size();
        EXPECT_TRUE(capture.contains("set aside as " + bad[0].string()));
        // Opens the replacement again: the 7 must be there, and the next line checks that this
        // open set nothing more aside.
        EXPECT_EQ(Store(dir_).values(), (Values{{"A", 7}}));
        EXPECT_EQ(badFiles().size(), 1u) << "the fresh store is fine";
    }
}

TEST_F(StoreTest, DamagedFileGoesAsideWithItsLog) {
    // A store whose last frames still sit in its write-ahead log, copied while open (as a
    // crash leaves it), with damage in the main file.
    const fs::path source = dir_ / "source";
    fs::create_directories(source);
    std::string mainBytes;
    std::string walBytes;
    {
        RawDb raw(source / Store::kFileName);
        // In this mode commits are appended to a "-wal" file beside the database and copied into
        // the main file later, at a checkpoint.
        raw.exec("PRAGMA journal_mode=WAL");
        raw.exec("CREATE TABLE prefs(key TEXT PRIMARY KEY, value INTEGER NOT NULL)");
        // One transaction around the 3000 inserts spares a separate commit for each row.
        raw.exec("BEGIN");
        for (int i = 0; i < 3000; ++i)
            raw.exec("INSERT INTO prefs VALUES ('a" + std::to_string(10000 + i) + "', 1)");
        raw.exec("COMMIT");
        // Moves the rows into the main file and empties the log, so the row 'z' inserted next is
        // the only change that sits in the log alone.
        raw.exec("PRAGMA wal_checkpoint(TRUNCATE)");
        raw.exec("INSERT INTO prefs VALUES ('z', 2)");
        // Both files are read while the connection is open; closing the last connection would copy
        // the log into the main file and delete it.
        mainBytes = readFile(source / Store::kFileName);
        walBytes = readFile(fs::path(source / Store::kFileName) += "-wal");
    }
    ASSERT_GT(mainBytes.size(), 8u * 4096);
    ASSERT_FALSE(walBytes.empty());
    // Overwrites bytes 12288 to 16383, the fourth block of 4096. The start of the file stays
    // intact, so it still looks like a database and the damage lies deeper inside.
    mainBytes.replace(3 * 4096, 4096, std::string(4096, '\xA5'));
    writeFile(file(), mainBytes);
    writeFile(fs::path(file()) += "-wal", walBytes);

    log::LogCapture capture;
    Store store(dir_);
    EXPECT_TRUE(capture.contains(file().string() + " is unusable"));
    EXPECT_TRUE(store.values().empty());
    const auto bad = badFiles();
    ASSERT_EQ(bad.size(), 1u);
    // The log must move under the same new name. Left behind, it would sit beside a fresh database
    // it does not belong to; separated, its last changes would be lost to any later rescue.
    EXPECT_TRUE(readFile(fs::path(bad[0]) += "-wal") == walBytes);
    store.setInt("A", 1);
    store.commit();
    EXPECT_EQ(Store(dir_).values(), (Values{{"A", 1}}));
}

TEST_F(StoreTest, FolderThatCannotBeCreatedFallsBackToMemory) {
    fs::create_directories(dir_);
    // A plain file where a parent folder is needed makes the creation fail even for root, whom
    // file modes would not stop.
    writeFile(dir_ / "plain_file", "x");
    log::LogCapture capture;
    Store store(dir_ / "plain_file" / "twinsight");
    EXPECT_TRUE(store.isInMemory());
    EXPECT_TRUE(store.filePath().empty());
    EXPECT_TRUE(capture.contains("cannot create the folder " +
                                 (dir_ / "plain_file" / "twinsight").string()));
    EXPECT_TRUE(capture.contains("in memory only"));
    store.setInt("A", 3);
    // Without a file a commit still succeeds and clears the pending state, so callers need no
    // special case.
    store.commit();
    EXPECT_EQ(store.getInt("A"), 3);
    EXPECT_FALSE(store.hasPendingWrites());
}

TEST_F(StoreTest, InMemoryStoreBehavesTheSame) {
    auto store = Store::openInMemory();
    EXPECT_TRUE(store->isInMemory());
    store->setInt("A", 1);
    store->setInt("B", kMin);
    store->commit();
    // Clears A and B after they were committed, so only the later C may remain.
    store->deleteAll();
    store->setInt("C", 2);
    EXPECT_TRUE(store->hasPendingWrites());
    store->commit();
    EXPECT_FALSE(store->hasPendingWrites());
    EXPECT_EQ(store->values(), (Values{{"C", 2}}));
}

// Key K<k> of a frame. Built by appending: GCC 12 at -O3 warns falsely (-Wrestrict) about
// "K" + std::string.
std::string frameKey(int k) {
    return std::string("K").append(std::to_string(k));
}

// The child plays frames until it is killed: every frame writes A, ten more keys and B, all to
// the frame's number, and commits; then reports the number through a pipe. The next frame's
// first writes are the uncommitted ones a kill may catch.
[[noreturn]] void playFramesUntilKilled(const fs::path& dir, int reportFd, bool clearEachFrame) {
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);
    log::setStderrEnabled(false);
    Store store(dir);
    // The exit codes 2 and 3 tell the parent why the child ended by itself. _exit skips
    // destructors and the test framework's cleanup, which belong to the parent.
    if (store.isInMemory()) ::_exit(2);
    // Goes on from the last committed frame, so numbers keep rising from child to child; an empty
    // store reads 0 and starts at frame 1.
    for (int32_t frame = store.getInt("A") + 1; frame < 10'000'000; ++frame) {
        if (clearEachFrame) store.deleteAll();
        store.setInt("A", frame);
        for (int k = 0; k < 10; ++k) store.setInt(frameKey(k), frame);
        store.setInt("B", frame);
        store.commit();
        // Reported only after the commit, so a number in the pipe stands for a frame already in
        // the file. A write this small is atomic on a pipe, so the parent never reads half a
        // number.
        if (::write(reportFd, &frame, sizeof frame) != sizeof frame) ::_exit(3);
    }
    ::_exit(0);
}

// The parameter says whether each frame first clears the store, which adds a deletion that a kill
// may leave half done.
class StoreCrashTest : public StoreTest, public ::testing::WithParamInterface<bool> {};

TEST_P(StoreCrashTest, KillInTheMiddleOfAFrameKeepsTheLastCommittedFrame) {
    const bool clearEachFrame = GetParam();
    // Carried from one kill point to the next, because the children all work on the same folder.
    int32_t lastKnown = 0;
    // Kill points in frames committed by the child; 0 kills it while it is still opening.
    for (int killAfter : {0, 1, 2, 5, 17, 60, 150, 400}) {
        SCOPED_TRACE("kill after " + std::to_string(killAfter) + " frames");
        int fds[2];
        ASSERT_EQ(::pipe(fds), 0);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(fds[0]);
            // Does not return, so the child never runs the rest of the test.
            playFramesUntilKilled(dir_, fds[1], clearEachFrame);
        }
        ::close(fds[1]);
        int32_t frame = 0;
        for (int seen = 0; seen < killAfter; ++seen) {
            // The parent has closed its own write end, so a child that dies early ends this read
            // instead of blocking it.
            if (::read(fds[0], &frame, sizeof frame) != sizeof frame) break;
            lastKnown = frame;
        }
        ::kill(child, SIGKILL);
        int status = 0;
        // Once the child is gone the pipe has no writer, so the loop that reads the remaining
        // reports comes to an end.
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
            << "the child ended by itself, status " << status;
        while (::read(fds[0], &frame, sizeof frame) == sizeof frame) lastKnown = frame;
        ::close(fds[0]);

        Store store(dir_);
        ASSERT_FALSE(store.isInMemory());
        EXPECT_TRUE(badFiles().empty()) << "a crash must not look like damage";
        // If 7 was the last number read, A is 7, or 8 when the kill fell between the commit of
        // frame 8 and its report.
        const int32_t a = store.getInt("A");
        // The child may have committed one frame more than it managed to report.
        EXPECT_TRUE(a == lastKnown || a == lastKnown + 1) << "A=" << a << " last=" << lastKnown;
        // The twelve keys must all carry the same frame number, which proves that a frame is saved
        // whole or not at all. With A at 0 nothing was committed and the store must be empty.
        Values expected;
        if (a > 0) {
            expected = {{"A", a}, {"B", a}};
            for (int k = 0; k < 10; ++k) expected[frameKey(k)] = a;
        }
        EXPECT_EQ(store.values(), expected);
        // Takes the number from the file, which may be one above the last report; the next child
        // continues from there.
        lastKnown = a;
    }
}

INSTANTIATE_TEST_SUITE_P(Frames, StoreCrashTest, ::testing::Values(false, true),
                         [](const auto& info) {
                             // The name becomes part of the test's name, where GoogleTest accepts
                             // only letters, digits and underscores.
                             return info.param ? "ClearingEachFrame" : "Writing";
                         });

// A small tmpfs mounted over a folder for as long as it lives; ok() is false where mounting is
// not allowed (not root, or a container without the right).
class Tmpfs {
  public:
    Tmpfs(const fs::path& at, const char* size) : at_(at) {
        fs::create_directories(at_);
        const std::string options = std::string("size=") + size;
        // Hides whatever the folder held until the unmount; without the right to mount, nothing
        // changes and ok_ stays false.
        ok_ = ::mount("tmpfs", at_.c_str(), "tmpfs", 0, options.c_str()) == 0;
    }
    ~Tmpfs() {
        // Detaching works even while a file on the mount is still open. The folder can be removed
        // only after this, so the object must be gone before the next remove_all(dir_).
        if (ok_) ::umount2(at_.c_str(), MNT_DETACH);
    }
    Tmpfs(const Tmpfs&) = delete;
    Tmpfs& operator=(const Tmpfs&) = delete;
    bool ok() const { return ok_; }
    bool makeReadOnly() {
        // Changes the existing mount in place, so files already on it remain and can be read.
        return ::mount("tmpfs", at_.c_str(), "tmpfs", MS_REMOUNT | MS_RDONLY, nullptr) == 0;
    }

  private:
    fs::path at_;
    bool ok_ = false;
};

// Fills the rest of a file system with one file, so that the next write fails for want of space.
void fillUp(const fs::path& filler) {
    std::FILE* f = std::fopen(filler.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    const std::string block(4096, 'f');
    // fwrite only fills a buffer, so each block is flushed to make a full disk show up at once.
    // The loop ends at the first block that does not fit.
    while (std::fwrite(block.data(), 1, block.size(), f) == block.size() && std::fflush(f) == 0) {
    }
    std::fclose(f);
}

// The largest file this process may write, lowered for as long as it lives: writing past it
// fails with EFBIG, as a full disk fails with ENOSPC.
class FileSizeLimit {
  public:
    explicit FileSizeLimit(rlim_t bytes) {
        ::getrlimit(RLIMIT_FSIZE, &old_);
        // By default SIGXFSZ ends the process; ignored, it lets the write return an error that the
        // store can handle.
        previousHandler_ = std::signal(SIGXFSZ, SIG_IGN);
        rlimit lowered = old_;
        // Only the soft limit is lowered. The hard limit stays, so an ordinary user can raise the
        // soft one again.
        lowered.rlim_cur = bytes;
        active_ = ::setrlimit(RLIMIT_FSIZE, &lowered) == 0;
    }
    ~FileSizeLimit() { lift(); }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;
    void lift() {
        // Makes a second call harmless, since the destructor calls this again after a test has
        // lifted the limit itself.
        if (!active_) return;
        ::setrlimit(RLIMIT_FSIZE, &old_);
        // Put back after the limit is raised, so no write in between can meet the signal's default
        // action.
        std::signal(SIGXFSZ, previousHandler_);
        active_ = false;
    }

  private:
    rlimit old_{};
    void (*previousHandler_)(int) = SIG_DFL;
    bool active_ = false;
};

Values someProgress() {
    Values v;
    // The values run 0, 1, 2, 3 and repeat, so LCoin0 is 0 and LCoin2 is 2. Tests that later set
    // either to 3 make a real change; setting an equal value would leave nothing pending.
    for (int i = 0; i < 40; ++i) v["LCoin" + std::to_string(i)] = i % 4;
    v["TipsCount"] = 17;
    return v;
}

// The store is closed on return, so the caller can read or lock the file without this connection
// in the way. A failed ASSERT leaves only this helper, not the calling test.
void writeProgress(const fs::path& dir, const Values& values) {
    Store store(dir);
    ASSERT_FALSE(store.isInMemory());
    for (const auto& [key, value] : values) store.setInt(key, value);
    store.commit();
    ASSERT_FALSE(store.hasPendingWrites());
}

// No space for the files an open needs: the progress must stay where it is, be read for this
// session, and be written as soon as there is room again.
TEST_F(StoreTest, FullDiskKeepsTheFileAndSavesWhenThereIsRoomAgain) {
    // The tmpfs is really full but needs the right to mount; the size limit works without it, so
    // one of the two is tried in any case.
    for (const bool useTmpfs : {true, false}) {
        SCOPED_TRACE(useTmpfs ? "full tmpfs" : "file size limit");
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        // Declared before the limit and the store, so it is destroyed after them and the disk
        // outlasts the store using it.
        std::optional<Tmpfs> disk;
        if (useTmpfs) {
            disk.emplace(dir_, "256k");
            if (!disk->ok()) {
                std::cerr << "no tmpfs can be mounted here; only the file size limit is tried\n";
                continue;
            }
        }
        const Values progress = someProgress();
        writeProgress(dir_, progress);
        const std::string before = readFile(file());
        // The progress file has to be smaller than the limit set below, so that what fails is the
        // creation of other files and not the size of this one.
        ASSERT_LT(before.size(), 16384u);

        std::optional<FileSizeLimit> limit;
        if (useTmpfs)
            fillUp(dir_ / "filler");
        else
            limit.emplace(16384);  // below the 32 KB of shared memory an open creates

        log::LogCapture capture;
        // Held in an optional so that it can be closed in the middle of the pass, before the file
        // is checked through a new store.
        std::optional<Store> store(std::in_place, dir_);
        EXPECT_TRUE(badFiles().empty());
        // A full disk must not be treated as damage: setting the file aside here would make the
        // player's progress vanish.
        EXPECT_TRUE(readFile(file()) == before) << "the file is left as it was";
        EXPECT_TRUE(capture.contains(file().string() + " cannot be used now")) << [&] {
            std::string all;
            for (const auto& l : capture.lines()) all += l + "\n";
            return all;
        }();
        EXPECT_FALSE(capture.contains("is unusable"));
        EXPECT_EQ(store->values(), progress) << "this session starts from the progress";

        store->setInt("LCoin0", 3);
        store->setInt("Won", 1);
        store->commit();
        // Both writes wait in memory, and so does the knowledge that they are unsaved.
        EXPECT_TRUE(store->hasPendingWrites());

        if (useTmpfs)
            fs::remove(dir_ / "filler");
        else
            limit->lift();
        // The same Store object recovers without being reopened, and it saves what was set while
        // the disk was full.
        store->commit();  // the file is tried again
        EXPECT_FALSE(store->hasPendingWrites());
        EXPECT_TRUE(capture.contains("saved to " + file().string() + " again"));
        store.reset();

        Values expected = progress;
        expected["LCoin0"] = 3;
        expected["Won"] = 1;
        // The file holds the old progress with the two changes merged in, so the recovery did not
        // replace it with the new keys alone.
        EXPECT_EQ(Store(dir_).values(), expected);
        EXPECT_TRUE(badFiles().empty());
    }
}

TEST_F(StoreTest, ReadOnlyFileIsReportedAtOpenAndItsWritesAtExit) {
    // Root ignores file modes and others usually cannot mount, so each kind of user is left with
    // the variant that works for it.
    for (const bool readOnlyDisk : {false, true}) {
        SCOPED_TRACE(readOnlyDisk ? "read-only file system" : "read-only file");
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        std::optional<Tmpfs> disk;
        if (readOnlyDisk) {
            disk.emplace(dir_, "1m");
            if (!disk->ok()) {
                std::cerr << "no tmpfs can be mounted here; the read-only disk is not tried\n";
                continue;
            }
        } else if (::geteuid() == 0) {
            continue;  // file modes do not stop root; the read-only disk stands in
        }
        const Values progress = someProgress();
        writeProgress(dir_, progress);
        if (readOnlyDisk) {
            ASSERT_TRUE(disk->makeReadOnly());
        } else {
            fs::permissions(file(), fs::perms::owner_read | fs::perms::group_read);
            // The folder loses its write permission as well, because SQLite needs to create its
            // log files there.
            fs::permissions(dir_, fs::perms::owner_read | fs::perms::owner_exec);
        }

        log::LogCapture capture;
        {
            Store store(dir_);
            // Reported at open, before anything is written, while the progress can still be read.
            EXPECT_TRUE(capture.contains(file().string() + " is read-only"));
            EXPECT_EQ(store.values(), progress);
            store.setInt("Won", 1);
            store.setInt("LCoin2", 3);
            // One key is new and LCoin2 goes from 2 to 3, so flush() returns false and the log
            // speaks of 2 keys.
            EXPECT_FALSE(store.flush());
            EXPECT_TRUE(capture.contains("2 keys not saved to " + file().string()));
        }
        // Files in a folder without write permission cannot be removed, so the cleanup needs this
        // back.
        if (!readOnlyDisk) fs::permissions(dir_, fs::perms::owner_all);
        EXPECT_TRUE(badFiles().empty());
        EXPECT_EQ(Store(dir_).values(), progress);
    }
}

TEST_F(StoreTest, LockedDatabaseIsWaitedForAtExitAndReportedWhenItStaysLocked) {
    Store store(dir_);
    store.setInt("A", 1);
    store.commit();

    // Held for a moment only: the last commit waits for it.
    {
        RawDb other(file());
        other.exec("BEGIN IMMEDIATE");
        store.setInt("A", 2);
        // Lets go of the lock after 300 ms, while the main thread is already inside flush().
        std::thread release([&] {
            std::this_thread::sleep_for(std::chrono::milliseconds(300));
            other.exec("ROLLBACK");
        });
        // Succeeds only if flush() waits longer than the 300 ms; a single attempt would meet the
        // lock and fail.
        EXPECT_TRUE(store.flush());
        // The thread uses `other` by reference, so it must finish before the block destroys the
        // connection.
        release.join();
    }
    EXPECT_EQ(Store(dir_).getInt("A"), 2);

    // Held for good: the keys are named as lost.
    log::LogCapture capture;
    RawDb other(file());
    other.exec("BEGIN IMMEDIATE");
    store.setInt("A", 3);
    store.setInt("B", 3);
    store.setInt("C", 3);
    // Nobody releases the lock this time, so the wait has to end by itself and return false.
    EXPECT_FALSE(store.flush());
    EXPECT_TRUE(capture.contains("3 keys not saved to " + file().string()));
    // Frees the file before `store`, declared first and so destroyed last, closes.
    other.exec("ROLLBACK");
}

}  // namespace
}  // namespace ts

namespace ts {
namespace {

// Two stores on one folder, each writing from what it read at its start: the second is told
// of the first, and every commit merges its own changes into the file's values by the rules.
TEST_F(StoreTest, TwoStoresOnOneFolderMergeTheirChangesByKey) {
    // The rules are static and hold for every Store in the process. The first function chooses how
    // a key is merged; the second recomputes a value that depends on merged ones, so "Total" is
    // never merged by itself.
    Store::setMergeRules(
        {[](std::string_view key) {
             if (key.starts_with("Count")) return Store::Merge::Add;
             if (key.starts_with("Best")) return Store::Merge::Max;
             return Store::Merge::Replace;
         },
         [](Store::Values& values) { values["Total"] = values["Best1"] + values["Best2"]; }});
    {
        // No commit() here: leaving the block saves the values that both stores below start from.
        Store seed(dir_);
        seed.setInt("Count", 10);
        seed.setInt("Best1", 2);
        seed.setInt("Plain", 1);
    }
    log::LogCapture capture;
    // The order matters: the first to open finds the folder free, and only the second learns that
    // it is shared.
    Store first(dir_);
    Store second(dir_);
    EXPECT_FALSE(first.sharedWithAnotherCopy());
    EXPECT_TRUE(second.sharedWithAnotherCopy());
    EXPECT_EQ(second.notice(), "Twinsight is already running with this progress");
    EXPECT_TRUE(capture.contains("another copy of the game uses " + dir_.string()));

    struct Write {
        Store& store;
        const char* key;
        int32_t value;
    };
    // Both stores began with Count 10. The first writes 13, a change of +3, and the second 9, a
    // change of -1, so the file ends at 10 + 3 - 1 = 12. Each pair of writes is committed one
    // after the other, so the second commit always meets a file changed since its store read it.
    for (const Write& w : std::vector<Write>{
             {first, "Count", 13},
             {second, "Count", 9},  // +3 and -1
             {first, "Best1", 5},
             {second, "Best1", 3},  // a best of 5 stays
             {first, "Plain", 7},
             {second, "Plain", 8},  // the last writer wins
             {second, "Best2", 4},  // a key the other never saw
         }) {
        w.store.setInt(w.key, w.value);
        w.store.commit();
        ASSERT_FALSE(w.store.hasPendingWrites());
    }
    // A fresh install's value does not take the place of one already known or in the file.
    second.setDefault("Count", 100);
    EXPECT_FALSE(second.hasPendingWrites());
    // This key is in neither the store nor the file, so here the default is a real write.
    first.setDefault("Fresh", 1);
    first.commit();
    // Total is 5 + 4 = 9, computed from the merged bests.
    const Values expected{{"Best1", 5}, {"Best2", 4}, {"Count", 12},
                          {"Fresh", 1}, {"Plain", 8}, {"Total", 9}};
    // The first store never set Best2, yet it holds 4: a commit also brings the other store's
    // changes into memory.
    EXPECT_EQ(first.values(), expected);
    // 12 is the merged count, not the 13 this store wrote itself; pending changes are now measured
    // against the merged value.
    first.setInt("Count", 12);  // no change: nothing to write
    EXPECT_FALSE(first.hasPendingWrites());
    // Put back because the rules would otherwise reach into later tests. The file is then read
    // without them, so the values below are what was really saved.
    Store::setMergeRules({});
    const Values onDisk = Store(dir_).values();
    EXPECT_EQ(onDisk, expected);
}

}  // namespace
}  // namespace ts
