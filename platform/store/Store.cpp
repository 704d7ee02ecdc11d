#include "platform/store/Store.h"

#include <sqlite3.h>

#include <algorithm>
#include <cctype>
#include <ctime>
#include <limits>
#include <optional>
#include <system_error>
#include <vector>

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

// Why an open failed, and whether the file itself is to blame. A file that is merely busy
// belongs to another running copy of the game and must not be moved away.
struct OpenFailure {
    std::string reason;
    bool fileAtFault = true;
};

int32_t clampToInt32(sqlite3_stmt* row, int column) {
    if (sqlite3_column_type(row, column) == SQLITE_FLOAT) {
        const double d = sqlite3_column_double(row, column);
        if (!(d == d)) return 0;
        if (d >= 2147483647.0) return std::numeric_limits<int32_t>::max();
        if (d <= -2147483648.0) return std::numeric_limits<int32_t>::min();
        return static_cast<int32_t>(d);
    }
    const sqlite3_int64 v = sqlite3_column_int64(row, column);
    return static_cast<int32_t>(std::clamp<sqlite3_int64>(v, std::numeric_limits<int32_t>::min(),
                                                          std::numeric_limits<int32_t>::max()));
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
    StatementPtr begin, commit, rollback, upsert, clear;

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

bool isBusy(sqlite3* db) {
    const int rc = sqlite3_errcode(db) & 0xff;
    return rc == SQLITE_BUSY || rc == SQLITE_LOCKED;
}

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
    return c.begin && c.commit && c.rollback && c.upsert && c.clear;
}

bool loadRows(Store::Connection& c, std::map<std::string, int32_t, std::less<>>& values) {
    StatementPtr select = c.prepare("SELECT key, value FROM prefs");
    if (!select) return false;
    int rc;
    while ((rc = sqlite3_step(select.get())) == SQLITE_ROW) {
        if (sqlite3_column_type(select.get(), 0) == SQLITE_NULL) continue;
        values.insert_or_assign(columnText(select.get(), 0), clampToInt32(select.get(), 1));
    }
    return rc == SQLITE_DONE;
}

// Opens, checks and reads one database; on failure says why and whether to move the file away.
std::unique_ptr<Store::Connection> openDatabase(const std::string& location, bool isFile,
                                                std::map<std::string, int32_t, std::less<>>& values,
                                                OpenFailure& failure) {
    auto c = std::make_unique<Store::Connection>();
    sqlite3* raw = nullptr;
    const int rc = sqlite3_open_v2(location.c_str(), &raw,
                                   SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    c->db.reset(raw);
    if (rc != SQLITE_OK) {
        failure.reason = raw ? sqlite3_errmsg(raw) : sqlite3_errstr(rc);
        return nullptr;
    }
    sqlite3_extended_result_codes(raw, 1);
    sqlite3_busy_timeout(raw, 1000);
    // Until the file has passed every check, closing must not fold its log into it: a file
    // that fails is set aside as it was found, log included.
    sqlite3_db_config(raw, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);

    auto fail = [&](std::string what) -> std::unique_ptr<Store::Connection> {
        failure.fileAtFault = !isBusy(raw);
        failure.reason = what + ": " + c->lastError();
        return nullptr;
    };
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
    if (!loadRows(*c, values)) {
        values.clear();
        return fail("read");
    }
    // From now on a busy database fails the commit at once, to be retried next frame, rather
    // than stalling a frame.
    sqlite3_busy_timeout(raw, 0);
    sqlite3_db_config(raw, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
    return c;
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

Store::~Store() {
    commit();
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
    const fs::path file = directory / kFileName;
    OpenFailure failure;
    connection_ = openDatabase(file.string(), true, values_, failure);
    if (connection_) {
        filePath_ = file;
        return;
    }
    if (!fs::exists(fs::symlink_status(file, ec))) {
        // Nothing to set aside: the folder does not let us create the file.
        log::error("Store: cannot create " + file.string() + " (" + failure.reason +
                   "); settings are kept in memory only");
        openMemory();
        return;
    }
    if (!failure.fileAtFault) {
        log::error("Store: " + file.string() + " is in use (" + failure.reason +
                   "); settings are kept in memory only");
        openMemory();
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
    connection_ = openDatabase(file.string(), true, values_, second);
    if (connection_) {
        filePath_ = file;
        return;
    }
    log::error("Store: a fresh " + file.string() + " failed too (" + second.reason +
               "); settings are kept in memory only");
    openMemory();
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
    if (it != values_.end()) {
        if (it->second == value) return;
        it->second = value;
    } else {
        values_.emplace(std::string(key), value);
    }
    if (dirtyKeys_.find(key) == dirtyKeys_.end()) dirtyKeys_.emplace(key);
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

void Store::commit() {
    if (!hasPendingWrites()) return;
    Connection* c = connection_.get();
    if (!c) {
        clearPending_ = false;
        dirtyKeys_.clear();
        return;
    }
    bool ok = c->run(c->begin.get());
    if (ok && clearPending_) ok = c->run(c->clear.get());
    for (auto key = dirtyKeys_.begin(); ok && key != dirtyKeys_.end(); ++key) {
        sqlite3_stmt* upsert = c->upsert.get();
        sqlite3_bind_text(upsert, 1, key->data(), static_cast<int>(key->size()), SQLITE_STATIC);
        sqlite3_bind_int64(upsert, 2, getInt(*key));
        ok = c->run(upsert);
        sqlite3_clear_bindings(upsert);
    }
    if (ok) ok = c->run(c->commit.get());
    if (!ok) {
        const std::string reason = c->lastError();
        if (!sqlite3_get_autocommit(c->db.get())) c->run(c->rollback.get());
        if (!commitFailureLogged_)
            log::error("Store: commit to " + filePath_.string() + " failed (" + reason +
                       "); the writes stay pending for the next commit");
        commitFailureLogged_ = true;
        return;
    }
    if (commitFailureLogged_) log::info("Store: commits to " + filePath_.string() + " work again");
    commitFailureLogged_ = false;
    clearPending_ = false;
    dirtyKeys_.clear();
}

fs::path Store::filePath() const {
    return filePath_;
}

}  // namespace ts
