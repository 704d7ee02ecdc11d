// The progress file through the real player when something else has it too: a second copy of
// the game on the same folder, another program holding SQLite's lock, the file removed or
// replaced while the game runs.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <fstream>
#include <iterator>
#include <map>
#include <thread>

#include "platform/testing/Harness.h"
#include "tests/e2e/PlayerProcess.h"

namespace {

using namespace player_e2e;
using Values = std::map<std::string, long long>;

using e2e::readStore;

long long levelStarSum(const Values& values) {
    long long sum = 0;
    for (const auto& [key, value] : values)
        if (key.rfind("LCoin", 0) == 0) sum += value;
    return sum;
}

// Another program with the store file locked, the way SQLite locks it: nobody else may read
// or write it until release().
class LockHolder {
  public:
    explicit LockHolder(const fs::path& file) {
        sqlite3_open(file.c_str(), &db_);
        ok_ = exec("PRAGMA locking_mode=EXCLUSIVE") && exec("BEGIN EXCLUSIVE") &&
              exec("UPDATE prefs SET value = value WHERE key = 'StatWins'");
    }
    ~LockHolder() { release(); }
    LockHolder(const LockHolder&) = delete;
    LockHolder& operator=(const LockHolder&) = delete;
    bool ok() const { return ok_; }
    void release() {
        if (db_ == nullptr) return;
        exec("ROLLBACK");
        sqlite3_close(db_);
        db_ = nullptr;
    }

  private:
    bool exec(const char* sql) {
        return sqlite3_exec(db_, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
    }
    sqlite3* db_ = nullptr;
    bool ok_ = false;
};

class SharedStoreE2e : public ::testing::Test {
  protected:
    fs::path file(const std::string& name) const { return dir_.path() / name; }
    fs::path store() const { return file("data") / "prefs.sqlite3"; }
    // Frames back to back, or (not fast) paced in real time.
    std::vector<std::string> args(std::vector<std::string> extra, bool fast = true) const {
        std::vector<std::string> all{
            "--headless", "--fixed-dt",         fast ? "0.05" : "0.0166667",
            "--offline",  "--content",          kRealContent.string(),
            "--data-dir", file("data").string()};
        if (fast) all.push_back("--fast");
        all.insert(all.end(), extra.begin(), extra.end());
        return all;
    }
    pid_t start(const std::vector<std::string>& extra, const std::string& out, bool fast = true) {
        return startPlayer(args(extra, fast), file(out));
    }
    Outcome run(const std::vector<std::string>& extra, const std::string& out) {
        return finishPlayer(start(extra, out), file(out));
    }
    fs::path writeScript(const std::string& text) const {
        fs::path p = file("script.txt");
        std::ofstream(p) << text;
        return p;
    }
    // Waits (bounded) until the store file says at least `wins` levels were won.
    bool waitForWins(long long wins) const {
        for (int i = 0; i < 3000; ++i) {
            auto values = readStore(store());
            if (values.count("StatWins") && values["StatWins"] >= wins) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return false;
    }
    // Waits (bounded, a minute) until `done` holds.
    template <typename Done>
    static bool waitFor(Done done) {
        for (int i = 0; i < 6000; ++i) {
            if (done()) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return false;
    }
    ts::TempDir dir_;
};

// Two copies at once on one folder: the second is told so, and every win of both is kept.
TEST_F(SharedStoreE2e, TwoCopiesAtOnceKeepTheProgressOfBoth) {
    pid_t first = start({"--autoplay", "4"}, "first.txt");
    pid_t second = start({"--autoplay", "4"}, "second.txt");
    Outcome a = finishPlayer(first, file("first.txt"));
    Outcome b = finishPlayer(second, file("second.txt"));
    ASSERT_EQ(a.code, 0) << a.output;
    ASSERT_EQ(b.code, 0) << b.output;
    const std::string told = "another copy of the game uses";
    EXPECT_TRUE(a.output.find(told) != std::string::npos ||
                b.output.find(told) != std::string::npos)
        << a.output << b.output;

    Values values = readStore(store());
    EXPECT_EQ(values["StatWins"], 8);
    EXPECT_EQ(values["StarCount"], levelStarSum(values));
    for (int level = 0; level < 4; ++level)
        EXPECT_EQ(values["LCoin" + std::to_string(level)], 5) << level;
}

// A copy that loses level 1 with three finds, after the other copy won it with five, leaves
// the five stars as they are.
TEST_F(SharedStoreE2e, ALossInOneCopyKeepsTheStarsTheOtherWon) {
    auto areas = e2e::levelAreas(kRealContent, 1);
    ASSERT_EQ(areas.size(), 5u);
    std::vector<std::pair<int, int>> misses = e2e::missPoints(areas, 3);
    ASSERT_EQ(misses.size(), 3u);
    constexpr int kOriginalY = 372;
    std::string script =
        "6 click HomeManagerScript.PlayBtnClick\n8 click LevelSelectionManager.StartBtnClick\n";
    double t = 17;
    for (int i = 0; i < 3; ++i, t += 0.5)
        script += std::to_string(t) + " tap " + std::to_string(areas[i].x) + " " +
                  std::to_string(kOriginalY + areas[i].y) + "\n";
    for (auto [x, y] : misses) {
        script += std::to_string(t) + " tap " + std::to_string(x) + " " +
                  std::to_string(kOriginalY + y) + "\n";
        t += 0.5;
    }
    // The lose panel comes 2 s after the last miss.
    script += std::to_string(t + 3) + " dump " + file("lost.json").string() + "\n" +
              std::to_string(t + 3.1) + " quit\n";
    // The losing copy plays in real time; the other wins level 1 while it is in the level.
    pid_t loser = start({"--script", writeScript(script).string()}, "loser.txt", false);
    // Once the loser is in the level, well before its taps.
    bool inLevel = false;
    for (int i = 0; i < 3000 && !inLevel; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        std::ifstream in(file("loser.txt"));
        std::stringstream text;
        text << in.rdbuf();
        inLevel = text.str().find("player: scene 3") != std::string::npos;
    }
    ASSERT_TRUE(inLevel);
    Outcome winner =
        run({"--autoplay", "1", "--screenshot", "3:" + file("winner.png").string()}, "winner.txt");
    ASSERT_EQ(winner.code, 0) << winner.output;
    ASSERT_EQ(readStore(store())["LCoin0"], 5);
    Outcome lost = finishPlayer(loser, file("loser.txt"));
    ASSERT_EQ(lost.code, 0) << lost.output;
    ASSERT_TRUE(e2e::isActive(readJson(file("lost.json")), "Canvas/LoseCan")) << lost.output;

    Values values = readStore(store());
    EXPECT_EQ(values["LCoin0"], 5);
    EXPECT_EQ(values["StarCount"], 5);
    EXPECT_EQ(values["StatWins"], 1);
    // The copy that found the other running said so on screen, in the band across the top.
    Shot shot(file("winner.png"));
    ASSERT_TRUE(shot.ok());
    EXPECT_TRUE(near(shot.layout(-500, 870), {140, 20, 20}, 30)) << shot.layout(-500, 870);
}

// A store that another program holds locked at start: the game shows its progress as read
// from disk, saves everything once the lock goes, and fails its exit when it never does.
TEST_F(SharedStoreE2e, AStoreLockedByAnotherProgramIsWaitedForAndNothingIsLost) {
    for (const bool released : {true, false}) {
        SCOPED_TRACE(released ? "released during the run" : "held to the end");
        fs::remove_all(file("data"));
        ASSERT_EQ(run({"--autoplay", "1"}, "before.txt").code, 0);
        ASSERT_EQ(readStore(store())["StarCount"], 5);

        LockHolder other(store());
        ASSERT_TRUE(other.ok());
        const std::string script = "1 dump " + file("early.json").string() + "\n";
        pid_t pid = start({"--autoplay", "4", "--script", writeScript(script).string(),
                           "--screenshot", "2:" + file("busy.png").string()},
                          "busy.txt");
        if (released) {
            // Let go only once the game has met the lock and drawn its busy frame: a fixed
            // wait can end before a slow machine's game has even opened the store.
            ASSERT_TRUE(waitFor([&] {
                std::ifstream in(file("busy.txt"));
                const std::string out((std::istreambuf_iterator<char>(in)),
                                      std::istreambuf_iterator<char>());
                return out.find("is in use by another program") != std::string::npos &&
                       fs::exists(file("busy.png"));
            }));
            other.release();
        }
        Outcome busy = finishPlayer(pid, file("busy.txt"));
        other.release();
        EXPECT_EQ(readJson(file("early.json"))["store"]["StarCount"], 5) << busy.output;
        Shot shot(file("busy.png"));
        ASSERT_TRUE(shot.ok());
        EXPECT_TRUE(near(shot.layout(-500, 870), {140, 20, 20}, 30)) << shot.layout(-500, 870);

        Values values = readStore(store());
        if (released) {
            EXPECT_EQ(busy.code, 0) << busy.output;
            EXPECT_EQ(values["StatWins"], 5) << busy.output;
            EXPECT_EQ(values["StarCount"], 20);
        } else {
            EXPECT_EQ(busy.code, 4) << busy.output;
            EXPECT_NE(busy.output.find("this session's changes are lost"), std::string::npos)
                << busy.output;
            EXPECT_EQ(values["StatWins"], 1);
        }
    }
}

// The store taken away under a running game, with its folder or alone, or replaced by an old
// copy: the next commit notices and writes everything the session knows.
TEST_F(SharedStoreE2e, AStoreDeletedOrReplacedWhileRunningIsWrittenAgain) {
    enum class Way { Folder, Files, OldCopy };
    for (const Way way : {Way::Folder, Way::Files, Way::OldCopy}) {
        SCOPED_TRACE(static_cast<int>(way));
        fs::remove_all(file("data"));
        pid_t pid = start({"--autoplay", "6"}, "run.txt");
        ASSERT_TRUE(waitForWins(1));
        if (way == Way::Folder) {
            fs::remove_all(file("data"));
        } else if (way == Way::Files) {
            for (const char* suffix : {"", "-wal", "-shm"}) fs::remove(store().string() + suffix);
        } else {
            // An old copy of the file (as a backup tool would restore it) put in its place.
            sqlite3* db = nullptr;
            sqlite3_open(store().c_str(), &db);
            sqlite3_exec(db, ("VACUUM INTO '" + file("old.sqlite3").string() + "'").c_str(),
                         nullptr, nullptr, nullptr);
            sqlite3_close(db);
            fs::rename(file("old.sqlite3"), store());
        }
        Outcome outcome = finishPlayer(pid, file("run.txt"));
        EXPECT_EQ(outcome.code, 0) << outcome.output;
        EXPECT_NE(outcome.output.find(way == Way::OldCopy ? "was replaced while the game ran"
                                                          : "was deleted while the game ran"),
                  std::string::npos)
            << outcome.output;
        Values values = readStore(store());
        EXPECT_EQ(values["StatWins"], 6) << outcome.output;
        EXPECT_EQ(values["StarCount"], 30);
    }
}

}  // namespace
