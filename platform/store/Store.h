// The game's stored keys: named signed 32-bit integers kept in SQLite. Reads come from memory;
// writes are gathered and committed together, once a frame, so a crash never keeps half a frame.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>

namespace ts {

class Store {
    struct InMemoryTag {
        explicit InMemoryTag() = default;
    };

  public:
    static constexpr std::string_view kFileName = "prefs.sqlite3";
    // Held (an advisory lock the system drops when the process dies) by the copy of the game
    // that uses this folder; a second copy finds it taken.
    static constexpr std::string_view kLockFileName = "prefs.lock";
    using Values = std::map<std::string, int32_t, std::less<>>;

    // Two copies of the game may share one file. A commit that finds the file changed by
    // someone else since this copy last read it merges: it writes what this copy changed as a
    // change against the file's value, key by key.
    enum class Merge {
        Replace,  // the last writer wins
        Add,      // a counter: this copy's increments are added to the file's value
        Max,      // a best-of: the larger value stays
    };
    struct MergeRules {
        std::function<Merge(std::string_view key)> rule;  // unset: every key is Replace
        // Keys computed from others (a total), set again from the merged values.
        std::function<void(Values&)> derive;
    };
    // The game's rules, for every store of the process.
    static void setMergeRules(MergeRules rules);

    // Opens or creates directory/prefs.sqlite3. A damaged file is set aside as
    // prefs.sqlite3.bad-<unix time> and a fresh one started; a file that cannot be written just
    // now (full disk, read-only) stays put and the session runs in memory from its values,
    // trying the file again at every commit. Every such case is logged; it never throws.
    // A file that another program holds locked is waited for a moment, then read as it stands
    // on disk if it can be, and tried again until it is free. A file deleted or replaced while
    // the game runs is noticed at the next commit and written again with everything this
    // session knows.
    explicit Store(const std::filesystem::path& directory);
    static std::unique_ptr<Store> openInMemory();
    explicit Store(InMemoryTag);  // use openInMemory()
    ~Store();                     // commits what is still pending
    Store(const Store&) = delete;
    Store& operator=(const Store&) = delete;

    int32_t getInt(std::string_view key) const;  // absent: 0
    void setInt(std::string_view key, int32_t value);
    // Sets an absent key to a fresh install's value, which a value already in the file (from
    // another copy, or a file read late) takes the place of.
    void setDefault(std::string_view key, int32_t value);
    bool hasKey(std::string_view key) const;
    void deleteAll();

    // Writes everything changed since the last commit in one transaction. A failed commit is
    // logged and its writes stay pending, to be tried again by the next one.
    void commit();
    bool hasPendingWrites() const;
    // The last commit of a run: waits longer for a database another process holds, and when
    // writes still cannot be saved, logs an error that says how many keys are lost. False then.
    bool flush();

    const Values& values() const { return values_; }
    std::filesystem::path filePath() const;  // empty when the store lives in memory only
    bool isInMemory() const { return filePath_.empty(); }
    // Another copy of the game uses this folder (its lock was taken at start, and still is at
    // the last look).
    bool sharedWithAnotherCopy() const { return sharedWithAnotherCopy_; }
    // What the player has to be told about their progress just now; empty when all is well.
    std::string notice() const;

    struct Connection;  // the SQLite handles, defined next to the code that uses them

  private:
    // A key written since the last commit, and the file's value it was written over.
    struct Pending {
        int32_t base = 0;          // the file's value as this copy last knew it (0: absent)
        bool fromDefault = false;  // set by setDefault and not written since
    };
    using PendingKeys = std::map<std::string, Pending, std::less<>>;

    void openFile(const std::filesystem::path& directory);
    void openMemory();
    void openFallback(const std::filesystem::path& file, const std::string& what,
                      const std::string& reason, bool busy);
    bool reconnect();
    void takeLock(const std::filesystem::path& directory);
    void retryLater();
    bool fileReplaced();
    bool reopenReplaced();
    void rebase(const Values& file);
    void noteIdentity();
    bool writeChanged(const Values& file);

    std::unique_ptr<Connection> connection_;  // null only when not even SQLite could start
    std::filesystem::path filePath_;
    Values values_;
    PendingKeys dirtyKeys_;
    bool clearPending_ = false;
    bool commitFailureLogged_ = false;
    // A file kept where it is while this session runs in memory (full disk, read-only...), and
    // whether the session's writes may go to it once it can be written.
    std::filesystem::path fallbackFile_;
    bool retryFile_ = false;
    bool busyAtStart_ = false;  // the file was locked by another program when the game started
    bool lastCommit_ = false;   // in flush()
    std::string lastFailure_;
    // Whether another connection changed the file since this one last read or wrote it.
    int64_t dataVersion_ = 0;
    // The file's identity when it was opened, to notice it deleted or replaced.
    dev_t device_ = 0;
    ino_t inode_ = 0;
    bool rewriteAll_ = false;  // the file was replaced: everything this session knows goes in
    int lockFd_ = -1;
    bool sharedWithAnotherCopy_ = false;
    std::filesystem::path lockFolder_;
    std::chrono::steady_clock::time_point nextRetry_{};
};

}  // namespace ts
