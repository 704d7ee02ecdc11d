// Runs the desktop player as a child process (no shell) and reads what it left in its store.
#pragma once

#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "tests/Emulator.h"

namespace reliability {

struct Exit {
    bool exited = false;  // false: killed, or still running at the limit
    int code = -1;
};

inline pid_t startPlayer(const std::vector<std::string>& args) {
    std::vector<std::string> copy{TS_PLAYER};
    copy.insert(copy.end(), args.begin(), args.end());
    copy = ts::testing::withEmulator(std::move(copy));
    std::vector<char*> argv;
    for (auto& a : copy) argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = fork();
    if (pid == 0) {
        execv(argv[0], argv.data());
        _exit(127);
    }
    return pid;
}

inline Exit waitPlayer(pid_t pid, std::chrono::milliseconds limit) {
    auto end = std::chrono::steady_clock::now() + limit * ts::testing::emulatorSlowdown();
    int status = 0;
    while (std::chrono::steady_clock::now() < end) {
        if (waitpid(pid, &status, WNOHANG) == pid)
            return {WIFEXITED(status), WIFEXITED(status) ? WEXITSTATUS(status) : -1};
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    kill(pid, SIGKILL);
    waitpid(pid, &status, 0);
    return {};
}

// Every key of the store file, read with SQLite itself; empty with `error` set when the file
// does not open or fails its integrity check.
inline std::map<std::string, long long> readStore(const std::filesystem::path& file,
                                                  std::string& error) {
    std::map<std::string, long long> values;
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        error = std::string("cannot open: ") + sqlite3_errmsg(db);
        sqlite3_close(db);
        return values;
    }
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &st, nullptr) == SQLITE_OK &&
        sqlite3_step(st) == SQLITE_ROW) {
        std::string verdict = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
        if (verdict != "ok") error = "integrity: " + verdict;
    }
    sqlite3_finalize(st);
    if (sqlite3_prepare_v2(db, "SELECT key, value FROM prefs", -1, &st, nullptr) == SQLITE_OK) {
        while (sqlite3_step(st) == SQLITE_ROW)
            values[reinterpret_cast<const char*>(sqlite3_column_text(st, 0))] =
                sqlite3_column_int64(st, 1);
    } else {
        error = std::string("cannot read: ") + sqlite3_errmsg(db);
    }
    sqlite3_finalize(st);
    sqlite3_close(db);
    return values;
}

}  // namespace reliability
