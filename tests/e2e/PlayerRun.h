// Runs the desktop player as a child process (no shell), headless and at a fixed step, and
// reads the JSON dumps its scripts write.
#pragma once

#include <SDL.h>
#include <SDL_image.h>
#include <fcntl.h>
#include <spawn.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "tests/Emulator.h"

extern char** environ;

namespace e2e {

// The shipped content; its levels' original picture is centred this far above the canvas's
// middle.
inline const std::filesystem::path kRealContent = TS_CONTENT_DIR;
inline constexpr int kOriginalY = 372;
// Script lines from the home screen to level one's play screen.
inline constexpr const char* kToLevelOne =
    "6 click HomeManagerScript.PlayBtnClick\n"
    "8 click LevelSelectionManager.StartBtnClick\n";

struct PlayerRun {
    int code = -1;
    std::string output;  // stdout and stderr together
};

// Starts `exe` with `args` (no shell), its output into `outFile`, with `env` as its whole
// environment when given, else this process's; 0 when it cannot start.
inline pid_t startProgram(const std::string& exe, const std::vector<std::string>& args,
                          const std::filesystem::path& outFile,
                          const std::vector<std::string>* env = nullptr) {
    std::vector<std::string> all{exe};
    all.insert(all.end(), args.begin(), args.end());
    all = ts::testing::withEmulator(std::move(all));
    std::vector<char*> argv;
    for (auto& a : all) argv.push_back(a.data());
    argv.push_back(nullptr);
    std::vector<std::string> envCopy = env != nullptr ? *env : std::vector<std::string>{};
    std::vector<char*> envp;
    for (auto& e : envCopy) envp.push_back(e.data());
    envp.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, outFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0644);
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    // The player gets the signals a player started from a desktop has, whatever the tests were
    // started with: a shell's background job ignores the interrupt, and its children would
    // inherit that, so an interrupt sent by a test would never reach the player.
    posix_spawnattr_t attr;
    posix_spawnattr_init(&attr);
    sigset_t defaults;
    sigemptyset(&defaults);
    for (int sig : {SIGINT, SIGTERM, SIGQUIT, SIGHUP}) sigaddset(&defaults, sig);
    posix_spawnattr_setsigdefault(&attr, &defaults);
    sigset_t none;
    sigemptyset(&none);
    posix_spawnattr_setsigmask(&attr, &none);
    posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK);
    pid_t pid = 0;
    int rc = posix_spawn(&pid, argv[0], &actions, &attr, argv.data(),
                         env != nullptr ? envp.data() : environ);
    posix_spawnattr_destroy(&attr);
    posix_spawn_file_actions_destroy(&actions);
    return rc == 0 ? pid : 0;
}

// Waits for a started program, killing it after `limit`, and collects its exit code and output.
inline PlayerRun finishProgram(pid_t pid, const std::filesystem::path& outFile,
                               std::chrono::seconds limit = std::chrono::seconds(120)) {
    PlayerRun run;
    if (pid == 0) return run;
    int status = 0;
    auto deadline = std::chrono::steady_clock::now() + limit * ts::testing::emulatorSlowdown();
    while (waitpid(pid, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > deadline) {
            kill(pid, SIGKILL);
            waitpid(pid, &status, 0);
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    run.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    std::ifstream in(outFile);
    std::stringstream s;
    s << in.rdbuf();
    run.output = s.str();
    return run;
}

// Runs `exe` with `args`, its output into `outFile`, for at most `limit`.
inline PlayerRun runProgram(const std::string& exe, const std::vector<std::string>& args,
                            const std::filesystem::path& outFile,
                            std::chrono::seconds limit = std::chrono::seconds(120)) {
    return finishProgram(startProgram(exe, args, outFile), outFile, limit);
}

// Two PNG files of the same size and the same pixels, byte for byte.
inline bool samePicture(const std::filesystem::path& a, const std::filesystem::path& b) {
    SDL_Surface* x = IMG_Load(a.c_str());
    SDL_Surface* y = IMG_Load(b.c_str());
    bool same = x != nullptr && y != nullptr && x->w == y->w && x->h == y->h &&
                x->format->format == y->format->format;
    for (int row = 0; same && row < x->h; ++row)
        same = std::memcmp(static_cast<uint8_t*>(x->pixels) + row * x->pitch,
                           static_cast<uint8_t*>(y->pixels) + row * y->pitch,
                           static_cast<size_t>(x->w * x->format->BytesPerPixel)) == 0;
    SDL_FreeSurface(x);
    SDL_FreeSurface(y);
    return same;
}

inline nlohmann::json readJson(const std::filesystem::path& file) {
    std::ifstream in(file);
    if (!in) return nlohmann::json();
    return nlohmann::json::parse(in, nullptr, false);
}

inline bool isActive(const nlohmann::json& dump, const std::string& path) {
    for (const auto& p : dump["active"])
        if (p == path) return true;
    return false;
}

// The names of the active children of `parent` (a path) whose names start with `prefix`.
inline std::vector<std::string> activeChildren(const nlohmann::json& dump,
                                               const std::string& parent,
                                               const std::string& prefix) {
    std::vector<std::string> names;
    std::string head = parent + "/" + prefix;
    for (const auto& p : dump["active"]) {
        std::string s = p.get<std::string>();
        if (s.starts_with(head) && s.find('/', parent.size() + 1) == std::string::npos)
            names.push_back(s.substr(parent.size() + 1));
    }
    return names;
}

// The first line of a content folder's level file: where level 1's differences are.
struct Area {
    int x, y, w, h;
};
inline std::vector<Area> levelAreas(const std::filesystem::path& content, int level) {
    std::ifstream in(content / "LevelInfo");
    std::string line;
    for (int i = 0; i < level && std::getline(in, line); ++i) {
    }
    std::vector<Area> out;
    auto j = nlohmann::json::parse(line, nullptr, false);
    if (!j.is_object()) return out;
    for (const auto& e : j["pos"])
        out.push_back({e.value("x", 0), e.value("y", 0), e.value("w", 0), e.value("h", 0)});
    return out;
}

// A point of a 1042 x 763 picture that lies well away from every area.
inline bool clearOf(const std::vector<Area>& areas, int x, int y) {
    for (const Area& a : areas) {
        int hw = std::max(a.w, 120) / 2 + 30, hh = std::max(a.h, 120) / 2 + 30;
        if (std::abs(x - a.x) < hw && std::abs(y - a.y) < hh) return false;
    }
    return true;
}

// The first `count` points of the picture clear of every area (see clearOf), row by row from
// its top left: where a tap misses.
inline std::vector<std::pair<int, int>> missPoints(const std::vector<Area>& areas, size_t count) {
    std::vector<std::pair<int, int>> out;
    for (int y = 340; y >= -340 && out.size() < count; y -= 40)
        for (int x = -480; x <= 480 && out.size() < count; x += 40)
            if (clearOf(areas, x, y)) out.push_back({x, y});
    return out;
}

// Every key of a store file; empty when it cannot be read.
inline std::map<std::string, long long> readStore(const std::filesystem::path& file) {
    std::map<std::string, long long> values;
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_busy_timeout(db, 2000);
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(db, "SELECT key, value FROM prefs", -1, &st, nullptr) == SQLITE_OK)
            while (sqlite3_step(st) == SQLITE_ROW)
                values[reinterpret_cast<const char*>(sqlite3_column_text(st, 0))] =
                    sqlite3_column_int64(st, 1);
        sqlite3_finalize(st);
    }
    sqlite3_close(db);
    return values;
}

}  // namespace e2e
