#include "platform/store/Store.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <ctime>
#include <limits>
#include <optional>
#include <system_error>
#include <vector>

#include "platform/log/FileKind.h"
#include "platform/log/Log.h"

namespace ts {
namespace fs = std::filesystem;

namespace {

struct DbCloser {
    void operator()(sqlite3* db) const { sqlite3_close_v2(db); }
};
struct StatementFinalizer {
    void operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }
};
using DbPtr = std::unique_ptr<sqlite3, DbCloser>;
using StatementPtr = std::unique_ptr<sqlite3_stmt, StatementFinalizer>;

// Why an open failed, and what that says about the file. Only a file that could be read and
// proved damaged is set aside; one that is busy (another running copy of the game), or that
// cannot be read or written just now (full disk, permissions, read-only), keeps its progress.
struct OpenFailure {
    enum class Kind { Damaged, Busy, Unavailable };
    std::string reason;
    Kind kind = Kind::Damaged;
    bool readOnly = false;
};

OpenFailure::Kind kindOf(int code) {
    switch (code & 0xff) {
        case SQLITE_CORRUPT:
        case SQLITE_NOTADB:
        case SQLITE_FORMAT:
        case SQLITE_SCHEMA:
        case SQLITE_MISMATCH:
        case SQLITE_CONSTRAINT:
            return OpenFailure::Kind::Damaged;
        case SQLITE_BUSY:
        case SQLITE_LOCKED:
            return OpenFailure::Kind::Busy;
        default:
            return OpenFailure::Kind::Unavailable;
    }
}

// What a load found that is not a plain 32-bit integer, reported in one line each.
struct OddValues {
    std::vector<std::string> notIntegers;
    std::vector<std::string> outOfRange;
};

int32_t readInt32(sqlite3_stmt* row, int column, const std::string& key, OddValues& odd) {
    if (sqlite3_column_type(row, column) != SQLITE_INTEGER) {
        odd.notIntegers.push_back(key);
        return 0;
    }
    const sqlite3_int64 v = sqlite3_column_int64(row, column);
    const auto clamped = std::clamp<sqlite3_int64>(v, std::numeric_limits<int32_t>::min(),
                                                   std::numeric_limits<int32_t>::max());
    if (clamped != v) odd.outOfRange.push_back(key);
    return static_cast<int32_t>(clamped);
}

std::string someNames(const std::vector<std::string>& names) {
    constexpr size_t kShown = 5;
    std::string text;
    for (size_t i = 0; i < names.size() && i < kShown; ++i)
        text += (i == 0 ? "\"" : ", \"") + names[i] + "\"";
    if (names.size() > kShown) text += " and " + std::to_string(names.size() - kShown) + " more";
    return text;
}

void reportOddValues(const OddValues& odd, const std::string& location) {
    if (!odd.notIntegers.empty())
        log::warning("Store: " + std::to_string(odd.notIntegers.size()) + " values in " + location +
                     " are not integers and read as 0: " + someNames(odd.notIntegers));
    if (!odd.outOfRange.empty())
        log::warning(
            "Store: " + std::to_string(odd.outOfRange.size()) + " values in " + location +
            " are out of range and read as the nearest 32-bit value: " + someNames(odd.outOfRange));
}

bool equalsIgnoringCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

std::string columnText(sqlite3_stmt* row, int column) {
    const auto* text = sqlite3_column_text(row, column);
    if (!text) return {};
    return std::string(reinterpret_cast<const char*>(text),
                       static_cast<size_t>(sqlite3_column_bytes(row, column)));
}

}  // namespace

struct Store::Connection {
    DbPtr db;
    StatementPtr begin, commit, rollback, upsert, clear, version;

    std::string lastError() const { return db ? sqlite3_errmsg(db.get()) : "no database"; }

    StatementPtr prepare(const char* sql) {
        sqlite3_stmt* statement = nullptr;
        if (sqlite3_prepare_v3(db.get(), sql, -1, SQLITE_PREPARE_PERSISTENT, &statement, nullptr) !=
            SQLITE_OK)
            return nullptr;
        return StatementPtr(statement);
    }

    // Runs a statement that returns no rows of interest, ready to be run again.
    bool run(sqlite3_stmt* statement) {
        const int rc = sqlite3_step(statement);
        sqlite3_reset(statement);
        return rc == SQLITE_DONE || rc == SQLITE_ROW;
    }

    bool exec(const char* sql) {
        return sqlite3_exec(db.get(), sql, nullptr, nullptr, nullptr) == SQLITE_OK;
    }

    // The first column of the first row of a one-off query, or nullopt on an error.
    std::optional<std::string> queryText(const char* sql) {
        StatementPtr statement = prepare(sql);
        if (!statement) return std::nullopt;
        const int rc = sqlite3_step(statement.get());
        if (rc == SQLITE_ROW) return columnText(statement.get(), 0);
        if (rc == SQLITE_DONE) return std::string();
        return std::nullopt;
    }
};

namespace {

// The table must be exactly what this code writes; anything else came from elsewhere.
bool hasExpectedShape(Store::Connection& c) {
    StatementPtr info = c.prepare("PRAGMA table_info(prefs)");
    if (!info) return false;
    int columns = 0;
    bool keyOk = false;
    bool valueOk = false;
    while (sqlite3_step(info.get()) == SQLITE_ROW) {
        ++columns;
        const std::string name = columnText(info.get(), 1);
        const std::string type = columnText(info.get(), 2);
        const bool notNull = sqlite3_column_int(info.get(), 3) != 0;
        const bool primaryKey = sqlite3_column_int(info.get(), 5) != 0;
        if (name == "key") keyOk = equalsIgnoringCase(type, "TEXT") && primaryKey;
        if (name == "value") valueOk = equalsIgnoringCase(type, "INTEGER") && notNull;
    }
    return columns == 2 && keyOk && valueOk;
}

bool prepareStatements(Store::Connection& c) {
    c.begin = c.prepare("BEGIN IMMEDIATE");
    c.commit = c.prepare("COMMIT");
    c.rollback = c.prepare("ROLLBACK");
    c.upsert = c.prepare(
        "INSERT INTO prefs(key, value) VALUES(?1, ?2) "
        "ON CONFLICT(key) DO UPDATE SET value = excluded.value");
    c.clear = c.prepare("DELETE FROM prefs");
    c.version = c.prepare("PRAGMA data_version");
    return c.begin && c.commit && c.rollback && c.upsert && c.clear && c.version;
}

// Changes whenever another connection commits to the file; the same between this one's own.
std::optional<int64_t> dataVersion(Store::Connection& c) {
    if (!c.version) return std::nullopt;
    std::optional<int64_t> version;
    if (sqlite3_step(c.version.get()) == SQLITE_ROW)
        version = sqlite3_column_int64(c.version.get(), 0);
    sqlite3_reset(c.version.get());
    return version;
}

bool loadRows(Store::Connection& c, std::map<std::string, int32_t, std::less<>>& values,
              OddValues& odd) {
    StatementPtr select = c.prepare("SELECT key, value FROM prefs");
    if (!select) return false;
    int rc;
    while ((rc = sqlite3_step(select.get())) == SQLITE_ROW) {
        if (sqlite3_column_type(select.get(), 0) == SQLITE_NULL) continue;
        std::string key = columnText(select.get(), 0);
        const int32_t value = readInt32(select.get(), 1, key, odd);
        values.insert_or_assign(std::move(key), value);
    }
    return rc == SQLITE_DONE;
}

// The busy time-out of every commit: another process's short write is waited for, a long one
// fails the commit, which is tried again next frame.
constexpr int kCommitBusyMs = 50;
// The last commit of a run has no next frame, so it waits longer.
constexpr int kLastCommitBusyMs = 2000;

// How long the start waits for a file another program holds locked before it reads what it can
// and goes on.
constexpr int kOpenBusyMs = 1000;
// A file that could not be had at start is tried again this often while nothing is pending.
constexpr auto kRetryEvery = std::chrono::milliseconds(500);

Store::MergeRules& mergeRules() {
    static Store::MergeRules rules;
    return rules;
}

// Opens, checks and reads one database; on failure says why and whether to move the file away.
std::unique_ptr<Store::Connection> openDatabase(const std::string& location, bool isFile,
                                                std::map<std::string, int32_t, std::less<>>& values,
                                                OpenFailure& failure, int busyMs = kOpenBusyMs,
                                                int64_t* version = nullptr) {
    auto c = std::make_unique<Store::Connection>();
    sqlite3* raw = nullptr;
    const int rc = sqlite3_open_v2(
        location.c_str(), &raw,
        SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | (isFile ? SQLITE_OPEN_NOFOLLOW : 0), nullptr);
    c->db.reset(raw);
    if (rc != SQLITE_OK) {
        failure.reason = raw ? sqlite3_errmsg(raw) : sqlite3_errstr(rc);
        return nullptr;
    }
    sqlite3_extended_result_codes(raw, 1);
    sqlite3_busy_timeout(raw, busyMs);
    // Until the file has passed every check, closing must not fold its log into it: a file
    // that fails is set aside as it was found, log included.
    sqlite3_db_config(raw, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);

    auto fail = [&](std::string what) -> std::unique_ptr<Store::Connection> {
        failure.kind = kindOf(sqlite3_extended_errcode(raw));
        failure.reason = what + ": " + c->lastError();
        return nullptr;
    };
    if (isFile && sqlite3_db_readonly(raw, "main") == 1) {
        // SQLite quietly falls back to reading; the first commit would be the first to notice.
        failure.kind = OpenFailure::Kind::Unavailable;
        failure.readOnly = true;
        failure.reason = "the file or its folder cannot be written";
        return nullptr;
    }
    if (isFile) {
        // Checked before anything is written, so that a file set aside is left as it was found.
        const auto check = c->queryText("PRAGMA quick_check");
        if (!check) return fail("integrity check");
        if (*check != "ok") {
            failure.reason = "integrity check: " + *check;
            return nullptr;
        }
        const auto existing = c->queryText(
            "SELECT count(*) FROM sqlite_master WHERE type = 'table' AND name = 'prefs'");
        if (!existing) return fail("schema");
        if (*existing != "0" && !hasExpectedShape(*c)) {
            failure.reason = "table prefs has an unexpected shape";
            return nullptr;
        }
        const auto mode = c->queryText("PRAGMA journal_mode=WAL");
        if (!mode) return fail("journal mode");
        if (*mode != "wal")
            log::warning("Store: " + location + " runs without WAL (" + *mode + ")");
        // NORMAL keeps every commit atomic and survives the app being killed; only a power
        // cut may lose the last few frames. A full sync per frame would cost far more.
        if (!c->exec("PRAGMA synchronous=NORMAL")) return fail("synchronous");
    }
    if (!c->exec("CREATE TABLE IF NOT EXISTS prefs(key TEXT PRIMARY KEY, value INTEGER NOT NULL)"))
        return fail("create table");
    if (!prepareStatements(*c)) return fail("prepare");
    // Taken before the rows: a commit by another copy in between shows as a change later.
    if (version) *version = dataVersion(*c).value_or(0);
    OddValues odd;
    if (!loadRows(*c, values, odd)) {
        values.clear();
        return fail("read");
    }
    reportOddValues(odd, location);
    sqlite3_busy_timeout(raw, kCommitBusyMs);
    sqlite3_db_config(raw, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
    return c;
}

// The values of a file that cannot be opened for writing, read from its main file alone without
// creating anything next to it; false when even that fails.
bool readSnapshot(const fs::path& file, std::map<std::string, int32_t, std::less<>>& values,
                  std::string& reason) {
    std::string uri = "file:";
    for (const char ch : file.string()) {
        if (ch == '%' || ch == '?' || ch == '#') {
            char escaped[4];
            std::snprintf(escaped, sizeof escaped, "%%%02X", static_cast<unsigned char>(ch));
            uri += escaped;
        } else {
            uri += ch;
        }
    }
    uri += "?immutable=1";
    Store::Connection c;
    sqlite3* raw = nullptr;
    const int rc =
        sqlite3_open_v2(uri.c_str(), &raw, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr);
    c.db.reset(raw);
    if (rc != SQLITE_OK) {
        reason = raw ? sqlite3_errmsg(raw) : sqlite3_errstr(rc);
        return false;
    }
    const auto check = c.queryText("PRAGMA quick_check");
    if (!check || *check != "ok") {
        reason = check ? "integrity check: " + *check : c.lastError();
        return false;
    }
    if (!hasExpectedShape(c)) {
        reason = "table prefs has an unexpected shape";
        return false;
    }
    OddValues odd;
    if (!loadRows(c, values, odd)) {
        values.clear();
        reason = c.lastError();
        return false;
    }
    reportOddValues(odd, file.string());
    return true;
}

fs::path withSuffix(const fs::path& path, std::string_view suffix) {
    fs::path result = path;
    result += std::string(suffix);
    return result;
}

// Moves the file and its companions aside under one free name; nullopt if that failed.
std::optional<fs::path> setAside(const fs::path& file, std::string& reason) {
    std::error_code ec;
    fs::path aside = withSuffix(file, ".bad-" + std::to_string(std::time(nullptr)));
    for (int n = 1; fs::exists(fs::symlink_status(aside, ec)); ++n)
        aside = withSuffix(file,
                           ".bad-" + std::to_string(std::time(nullptr)) + "." + std::to_string(n));
    if (fs::exists(fs::symlink_status(file, ec))) {
        fs::rename(file, aside, ec);
        if (ec) {
            reason = ec.message();
            return std::nullopt;
        }
    }
    // A leftover log next to a fresh file would be replayed into it, so what cannot be moved
    // must at least go.
    for (const char* companion : {"-wal", "-shm", "-journal"}) {
        const fs::path from = withSuffix(file, companion);
        if (!fs::exists(fs::symlink_status(from, ec))) continue;
        fs::rename(from, withSuffix(aside, companion), ec);
        if (ec) fs::remove_all(from, ec);
        if (ec) {
            reason = from.string() + ": " + ec.message();
            return std::nullopt;
        }
    }
    return aside;
}

}  // namespace

Store::Store(const fs::path& directory) {
    openFile(directory);
}

Store::Store(InMemoryTag) {
    openMemory();
}

std::unique_ptr<Store> Store::openInMemory() {
    return std::make_unique<Store>(InMemoryTag{});
}

void Store::setMergeRules(MergeRules rules) {
    mergeRules() = std::move(rules);
}

Store::~Store() {
    if (hasPendingWrites()) flush();
    if (lockFd_ >= 0) ::close(lockFd_);
}

void Store::takeLock(const fs::path& directory) {
    if (lockFd_ >= 0) ::close(lockFd_);
    lockFd_ = -1;
    sharedWithAnotherCopy_ = false;
    lockFolder_ = directory;
    const fs::path file = directory / kLockFileName;
    const int fd =
        ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK, 0600);
    struct stat st {};
    if (fd < 0 || ::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        log::warning("Store: " + file.string() +
                     (fd < 0 ? " cannot be opened (" + std::string(std::strerror(errno)) + ")"
                             : std::string(" is not a regular file")) +
                     "; a second copy of the game on this folder would go unnoticed");
        if (fd >= 0) ::close(fd);
        return;
    }
    lockFd_ = fd;
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0) return;
    sharedWithAnotherCopy_ = true;
    log::warning("Store: another copy of the game uses " + directory.string() +
                 "; both save, each commit adding what this copy changed to the file's values");
}

void Store::openFile(const fs::path& directory) {
    std::error_code ec;
    fs::create_directories(directory, ec);
    if (!fs::is_directory(directory)) {
        log::error("Store: cannot create the folder " + directory.string() + " (" +
                   (ec ? ec.message() : std::string("not a folder")) +
                   "); settings are kept in memory only");
        openMemory();
        return;
    }
    takeLock(directory);
    const fs::path file = directory / kFileName;
    OpenFailure failure;
    // Not opened at all unless a plain file: a FIFO would not even hold a database.
    if (const std::string kind = unusualFileKind(file, true); !kind.empty())
        failure.reason = "it is " + kind + ", not a regular file";
    else
        connection_ =
            openDatabase(file.string(), true, values_, failure, kOpenBusyMs, &dataVersion_);
    if (connection_) {
        filePath_ = file;
        noteIdentity();
        return;
    }
    if (!fs::exists(fs::symlink_status(file, ec))) {
        // Nothing to set aside: the folder does not let us create the file.
        log::error("Store: cannot create " + file.string() + " (" + failure.reason +
                   "); settings are kept in memory only");
        openMemory();
        return;
    }
    if (failure.kind == OpenFailure::Kind::Busy) {
        openFallback(file, " is in use by another program", failure.reason, true);
        return;
    }
    if (failure.kind == OpenFailure::Kind::Unavailable &&
        fs::is_regular_file(fs::symlink_status(file, ec))) {
        openFallback(file, failure.readOnly ? " is read-only" : " cannot be used now",
                     failure.reason, false);
        return;
    }
    std::string asideFailure;
    const auto aside = setAside(file, asideFailure);
    if (!aside) {
        log::error("Store: " + file.string() + " is unusable (" + failure.reason +
                   ") and cannot be set aside (" + asideFailure +
                   "); settings are kept in memory only");
        openMemory();
        return;
    }
    log::error("Store: " + file.string() + " is unusable (" + failure.reason + "); set aside as " +
               aside->string() + ", starting a fresh store");
    OpenFailure second;
    connection_ = openDatabase(file.string(), true, values_, second, kOpenBusyMs, &dataVersion_);
    if (connection_) {
        filePath_ = file;
        noteIdentity();
        return;
    }
    log::error("Store: a fresh " + file.string() + " failed too (" + second.reason +
               "); settings are kept in memory only");
    openMemory();
}

void Store::openFallback(const fs::path& file, const std::string& what, const std::string& reason,
                         bool busy) {
    openMemory();
    std::string snapshotFailure;
    const bool read = readSnapshot(file, values_, snapshotFailure);
    if (busy) {
        // The file is this game's, only held: it is tried again until it is free, and what
        // this session does meanwhile is merged into it then.
        busyAtStart_ = true;
        retryFile_ = true;
        log::error("Store: " + file.string() + what + " (" + reason + "); " +
                   (read ? "this session starts from its progress as it stands on disk"
                         : "its progress cannot be read yet (" + snapshotFailure + ")") +
                   ", runs in memory and saves to it as soon as it is free");
    } else if (read) {
        // The session goes on from the file's progress, so its writes may go over the file.
        retryFile_ = true;
        log::error("Store: " + file.string() + what + " (" + reason +
                   "); it is kept as it is, this session runs in memory and its changes are "
                   "saved to it as soon as it can be written");
    } else {
        log::error("Store: " + file.string() + what + " (" + reason +
                   ") and cannot be read either (" + snapshotFailure +
                   "); it is kept as it is for the next start, this session starts empty and "
                   "runs in memory");
    }
    fallbackFile_ = file;
    lastFailure_ = reason;
}

namespace {

int32_t merged(Store::Merge rule, int32_t file, int32_t base, int32_t mine) {
    switch (rule) {
        case Store::Merge::Add: {
            const int64_t sum = int64_t{file} + (int64_t{mine} - base);
            return static_cast<int32_t>(std::clamp<int64_t>(
                sum, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
        }
        case Store::Merge::Max:
            return std::max(file, mine);
        case Store::Merge::Replace:
            break;
    }
    return mine;
}

}  // namespace

// The file's values, newer than this copy's, with this copy's pending writes merged in; the
// writes stay pending, now as changes against those values.
void Store::rebase(const Values& file) {
    const MergeRules& rules = mergeRules();
    Values result = file;
    for (auto& [key, pending] : dirtyKeys_) {
        const int32_t mine = getInt(key);
        const auto found = file.find(key);
        if (found == file.end()) {
            result.insert_or_assign(key, mine);
            if (!pending.fromDefault) pending.base = 0;
            continue;
        }
        const Merge rule = rules.rule ? rules.rule(key) : Merge::Replace;
        result.insert_or_assign(key, pending.fromDefault
                                         ? found->second
                                         : merged(rule, found->second, pending.base, mine));
        pending.base = found->second;
        pending.fromDefault = false;
    }
    if (rules.derive) rules.derive(result);
    values_ = std::move(result);
}

void Store::noteIdentity() {
    struct stat st {};
    if (::stat(filePath_.c_str(), &st) != 0) return;
    device_ = st.st_dev;
    inode_ = st.st_ino;
}

bool Store::fileReplaced() {
    if (filePath_.empty() || !connection_) return false;
    struct stat st {};
    if (::stat(filePath_.c_str(), &st) != 0) return errno == ENOENT || errno == ENOTDIR;
    return st.st_dev != device_ || st.st_ino != inode_;
}

// The file at the store's path is no longer the one this session opened (deleted, with its
// folder or alone, or replaced): the old one is let go and the path opened again, to be given
// everything this session knows at this commit.
bool Store::reopenReplaced() {
    const fs::path file = filePath_;
    std::error_code ec;
    const bool gone = !fs::exists(fs::symlink_status(file, ec));
    connection_.reset();
    fs::create_directories(file.parent_path(), ec);
    if (lockFolder_ == file.parent_path() &&
        !fs::exists(fs::symlink_status(lockFolder_ / kLockFileName, ec)))
        takeLock(lockFolder_);
    Values fileValues;
    OpenFailure failure;
    connection_ =
        openDatabase(file.string(), true, fileValues, failure, kCommitBusyMs, &dataVersion_);
    rewriteAll_ = true;
    if (!connection_) {
        log::error("Store: " + file.string() + (gone ? " was deleted" : " was replaced") +
                   " while the game ran and cannot be opened again (" + failure.reason +
                   "); this session's progress is kept in memory and tried again at the "
                   "next commit");
        filePath_.clear();
        fallbackFile_ = file;
        retryFile_ = true;
        lastFailure_ = failure.reason;
        return false;
    }
    noteIdentity();
    log::error("Store: " + file.string() + (gone ? " was deleted" : " was replaced") +
               " while the game ran; it is written again with everything this session knows");
    return true;
}

// Writes every value that differs from the file's.
bool Store::writeChanged(const Values& file) {
    Connection* c = connection_.get();
    for (const auto& [key, value] : values_) {
        const auto found = file.find(key);
        if (found != file.end() && found->second == value) continue;
        sqlite3_stmt* upsert = c->upsert.get();
        sqlite3_bind_text(upsert, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
        sqlite3_bind_int64(upsert, 2, value);
        const bool ok = c->run(upsert);
        sqlite3_clear_bindings(upsert);
        if (!ok) return false;
    }
    return true;
}

// The file of a session that runs in memory, tried again at a commit: on success its current
// values are taken, with this session's writes merged in, and commits go to it from now on.
bool Store::reconnect() {
    Values fileValues;
    OpenFailure failure;
    // A file busy since the start is tried between frames without waiting for it; the last
    // commit waits as long as it does for a connected file.
    const int waitMs = lastCommit_ ? kLastCommitBusyMs : busyAtStart_ ? 0 : kCommitBusyMs;
    int64_t version = 0;
    auto c = openDatabase(fallbackFile_.string(), true, fileValues, failure, waitMs, &version);
    if (!c) {
        lastFailure_ = failure.reason;
        return false;
    }
    connection_ = std::move(c);
    dataVersion_ = version;
    filePath_ = fallbackFile_;
    fallbackFile_.clear();
    retryFile_ = false;
    if (!clearPending_ && !rewriteAll_) rebase(fileValues);
    noteIdentity();
    if (busyAtStart_)
        log::info("Store: " + filePath_.string() +
                  " is free; this session goes on from its progress and saves to it");
    busyAtStart_ = false;
    return true;
}

void Store::openMemory() {
    values_.clear();
    filePath_.clear();
    OpenFailure failure;
    connection_ = openDatabase(":memory:", false, values_, failure);
    if (!connection_) log::error("Store: no in-memory database (" + failure.reason + ")");
}

int32_t Store::getInt(std::string_view key) const {
    const auto it = values_.find(key);
    return it == values_.end() ? 0 : it->second;
}

void Store::setInt(std::string_view key, int32_t value) {
    const auto it = values_.find(key);
    int32_t base = 0;
    if (it != values_.end()) {
        if (it->second == value) {
            if (auto p = dirtyKeys_.find(key); p != dirtyKeys_.end()) p->second.fromDefault = false;
            return;
        }
        base = it->second;
        it->second = value;
    } else {
        values_.emplace(std::string(key), value);
    }
    if (auto p = dirtyKeys_.find(key); p != dirtyKeys_.end())
        p->second.fromDefault = false;
    else
        dirtyKeys_.emplace(std::string(key), Pending{base, false});
}

void Store::setDefault(std::string_view key, int32_t value) {
    if (hasKey(key)) return;
    values_.emplace(std::string(key), value);
    dirtyKeys_.insert_or_assign(std::string(key), Pending{value, true});
}

bool Store::hasKey(std::string_view key) const {
    return values_.find(key) != values_.end();
}

void Store::deleteAll() {
    // The memory copy mirrors the file after every commit, so an empty copy means there is
    // nothing to delete (the home screen clears the store every frame while a key is held).
    if (values_.empty()) return;
    values_.clear();
    dirtyKeys_.clear();
    clearPending_ = true;
}

bool Store::hasPendingWrites() const {
    return clearPending_ || !dirtyKeys_.empty();
}

// Between commits, now and then: the other copy's lock looked at again, and a file that was
// busy at start tried again even with nothing to write, so that its progress shows.
void Store::retryLater() {
    const auto now = std::chrono::steady_clock::now();
    if (now < nextRetry_) return;
    nextRetry_ = now + kRetryEvery;
    if (sharedWithAnotherCopy_ && lockFd_ >= 0 && ::flock(lockFd_, LOCK_EX | LOCK_NB) == 0) {
        sharedWithAnotherCopy_ = false;
        log::info("Store: the other copy of the game on " + lockFolder_.string() + " has ended");
    }
    if (busyAtStart_ && !fallbackFile_.empty()) reconnect();
}

std::string Store::notice() const {
    if (sharedWithAnotherCopy_) return "Twinsight is already running with this progress";
    if (!fallbackFile_.empty() && retryFile_)
        return busyAtStart_ ? "Progress is not saved yet: another program holds the save file"
                            : "Progress is not saved yet: the save file cannot be written";
    return {};
}

void Store::commit() {
    retryLater();
    if (!hasPendingWrites()) return;
    if (!fallbackFile_.empty()) {
        // Nothing is committed to the stand-in: what is pending is exactly what the file lacks.
        if (!retryFile_ || (busyAtStart_ && !lastCommit_) || !reconnect()) {
            if (!commitFailureLogged_ && retryFile_)
                log::error("Store: " + fallbackFile_.string() + " still cannot be written (" +
                           lastFailure_ + "); the writes stay pending for the next commit");
            commitFailureLogged_ = true;
            return;
        }
        commitFailureLogged_ = true;  // so that success is reported below
        lastFailure_.clear();
    }
    if (fileReplaced() && !reopenReplaced()) return;
    Connection* c = connection_.get();
    if (!c) {
        clearPending_ = false;
        dirtyKeys_.clear();
        return;
    }
    bool ok = c->run(c->begin.get());
    if (ok && clearPending_) ok = c->run(c->clear.get());
    // Another copy (or program) wrote to the file since this one last did: its values are read
    // inside this transaction and this copy's changes merged into them.
    std::optional<int64_t> version;
    if (ok && !filePath_.empty()) version = dataVersion(*c);
    const bool merge =
        ok && !clearPending_ && (rewriteAll_ || (version && *version != dataVersion_));
    if (merge) {
        Values fileValues;
        OddValues odd;
        ok = loadRows(*c, fileValues, odd);
        if (ok) {
            if (rewriteAll_) {
                for (const auto& [key, value] : fileValues) values_.try_emplace(key, value);
                if (mergeRules().derive) mergeRules().derive(values_);
            } else {
                rebase(fileValues);
            }
            if (version) dataVersion_ = *version;
            ok = writeChanged(fileValues);
        }
    }
    for (auto key = dirtyKeys_.begin(); ok && !merge && key != dirtyKeys_.end(); ++key) {
        sqlite3_stmt* upsert = c->upsert.get();
        sqlite3_bind_text(upsert, 1, key->first.data(), static_cast<int>(key->first.size()),
                          SQLITE_STATIC);
        sqlite3_bind_int64(upsert, 2, getInt(key->first));
        ok = c->run(upsert);
        sqlite3_clear_bindings(upsert);
    }
    if (ok) ok = c->run(c->commit.get());
    if (!ok) {
        const std::string reason = c->lastError();
        lastFailure_ = reason;
        if (!sqlite3_get_autocommit(c->db.get())) c->run(c->rollback.get());
        if (!commitFailureLogged_)
            log::error("Store: commit to " + filePath_.string() + " failed (" + reason +
                       "); the writes stay pending for the next commit");
        commitFailureLogged_ = true;
        return;
    }
    if (commitFailureLogged_)
        log::info("Store: commits to " + filePath_.string() + " work again; progress is saved to " +
                  filePath_.string() + " again");
    if (version) dataVersion_ = *version;
    commitFailureLogged_ = false;
    clearPending_ = false;
    rewriteAll_ = false;
    dirtyKeys_.clear();
}

bool Store::flush() {
    if (!hasPendingWrites()) return true;
    if (connection_ && connection_->db)
        sqlite3_busy_timeout(connection_->db.get(), kLastCommitBusyMs);
    lastCommit_ = true;
    commit();
    lastCommit_ = false;
    if (connection_ && connection_->db) sqlite3_busy_timeout(connection_->db.get(), kCommitBusyMs);
    if (!hasPendingWrites()) return true;
    const size_t keys = dirtyKeys_.size();
    std::string what = std::to_string(keys) + (keys == 1 ? " key" : " keys");
    if (clearPending_) what = keys == 0 ? "the clearing of all keys" : what + " and a clearing";
    const fs::path target = filePath_.empty() ? fallbackFile_ : filePath_;
    log::error("Store: " + what + " not saved to " + target.string() + " (" +
               (lastFailure_.empty() ? std::string("unknown reason") : lastFailure_) +
               "); this session's changes are lost");
    return false;
}

fs::path Store::filePath() const {
    return filePath_;
}

}  // namespace ts
