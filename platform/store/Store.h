// The game's stored keys: named signed 32-bit integers kept in SQLite. Reads come from memory;
// writes are gathered and committed together, once a frame, so a crash never keeps half a frame.
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>

namespace ts {

class Store {
    struct InMemoryTag {
        explicit InMemoryTag() = default;
    };

  public:
    static constexpr std::string_view kFileName = "prefs.sqlite3";

    // Opens or creates directory/prefs.sqlite3. A damaged file is set aside as
    // prefs.sqlite3.bad-<unix time> and a fresh one started; a file that cannot be written just
    // now (full disk, read-only) stays put and the session runs in memory from its values,
    // trying the file again at every commit. Every such case is logged; it never throws.
    explicit Store(const std::filesystem::path& directory);
    static std::unique_ptr<Store> openInMemory();
    explicit Store(InMemoryTag);  // use openInMemory()
    ~Store();                     // commits what is still pending
    Store(const Store&) = delete;
    Store& operator=(const Store&) = delete;

    int32_t getInt(std::string_view key) const;  // absent: 0
    void setInt(std::string_view key, int32_t value);
    bool hasKey(std::string_view key) const;
    void deleteAll();

    // Writes everything changed since the last commit in one transaction. A failed commit is
    // logged and its writes stay pending, to be tried again by the next one.
    void commit();
    bool hasPendingWrites() const;
    // The last commit of a run: waits longer for a database another process holds, and when
    // writes still cannot be saved, logs an error that says how many keys are lost. False then.
    bool flush();

    const std::map<std::string, int32_t, std::less<>>& values() const { return values_; }
    std::filesystem::path filePath() const;  // empty when the store lives in memory only
    bool isInMemory() const { return filePath_.empty(); }

    struct Connection;  // the SQLite handles, defined next to the code that uses them

  private:
    void openFile(const std::filesystem::path& directory);
    void openMemory();
    void openFallback(const std::filesystem::path& file, const std::string& what,
                      const std::string& reason);
    bool reconnect();

    std::unique_ptr<Connection> connection_;  // null only when not even SQLite could start
    std::filesystem::path filePath_;
    std::map<std::string, int32_t, std::less<>> values_;
    std::set<std::string, std::less<>> dirtyKeys_;
    bool clearPending_ = false;
    bool commitFailureLogged_ = false;
    // A file kept where it is while this session runs in memory (full disk, read-only...), and
    // whether the session's writes may go to it once it can be written.
    std::filesystem::path fallbackFile_;
    bool retryFile_ = false;
    std::string lastFailure_;
};

}  // namespace ts
