// The player as a separate process for the end-to-end tests: start it, wait for it, read its
// screenshots and dumps; and an X server of its own for windowed runs.
#pragma once

#include <SDL.h>
#include <SDL_image.h>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fstream>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>
#include <thread>

#include "PlayerRun.h"
#include "platform/testing/Harness.h"

extern char** environ;

namespace player_e2e {

namespace fs = std::filesystem;
using Json = nlohmann::json;

inline const fs::path kContent = fs::path(TS_FIXTURES_DIR) / "player";
using e2e::kRealContent;

using Outcome = e2e::PlayerRun;

// Starts the player with these arguments (and environment, when given); 0 when it cannot start.
inline pid_t startPlayer(const std::vector<std::string>& args, const fs::path& outFile,
                         const std::vector<std::string>* env = nullptr) {
    return e2e::startProgram(TWINSIGHT_EXE, args, outFile, env);
}

// Waits (bounded) for the player to end and collects its exit code and output.
inline Outcome finishPlayer(pid_t pid, const fs::path& outFile) {
    return e2e::finishProgram(pid, outFile);
}

inline Outcome runPlayer(const std::vector<std::string>& args, const fs::path& outFile,
                         const std::vector<std::string>* env = nullptr) {
    return finishPlayer(startPlayer(args, outFile, env), outFile);
}

struct Rgb {
    int r, g, b;
    friend bool operator==(const Rgb&, const Rgb&) = default;
};
inline std::ostream& operator<<(std::ostream& o, const Rgb& c) {
    return o << "(" << c.r << "," << c.g << "," << c.b << ")";
}

// A screenshot, read with SDL_image; pixels by top-left coordinates.
class Shot {
  public:
    explicit Shot(const fs::path& file) {
        SDL_Surface* raw = IMG_Load(file.c_str());
        if (raw != nullptr) {
            surface_ = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_ABGR8888, 0);
            SDL_FreeSurface(raw);
        }
    }
    ~Shot() { SDL_FreeSurface(surface_); }
    Shot(const Shot&) = delete;
    Shot& operator=(const Shot&) = delete;
    bool ok() const { return surface_ != nullptr; }
    int width() const { return surface_->w; }
    int height() const { return surface_->h; }
    Rgb at(int x, int y) const {
        const auto* p = static_cast<const uint8_t*>(surface_->pixels) + y * surface_->pitch + x * 4;
        return {p[0], p[1], p[2]};
    }
    // A layout point of the 540 x 960 canvas (origin at its centre, y up).
    Rgb layout(float x, float y) const {
        return at(static_cast<int>(width() / 2 + x * 0.5f),
                  static_cast<int>(height() / 2 - y * 0.5f));
    }

  private:
    SDL_Surface* surface_ = nullptr;
};

inline bool near(Rgb a, Rgb b, int tolerance = 3) {
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance &&
           std::abs(a.b - b.b) <= tolerance;
}

inline Json readJson(const fs::path& file) {
    std::ifstream in(file);
    if (!in) return Json();
    return Json::parse(in, nullptr, false);
}

inline bool hasActive(const Json& dump, const std::string& path) {
    for (const auto& p : dump["active"])
        if (p == path) return true;
    return false;
}

class PlayerE2e : public ::testing::Test {
  protected:
    fs::path file(const std::string& name) const { return dir_.path() / name; }
    fs::path writeScript(const std::string& text) {
        fs::path p = file("script.txt");
        std::ofstream(p) << text;
        return p;
    }
    // Headless (the fixture content unless told), frames back to back at a fixed step.
    Outcome play(std::vector<std::string> extra, const fs::path& content = kContent) {
        std::vector<std::string> args{
            "--headless", "--fast",         "--fixed-dt", "0.0166667",
            "--content",  content.string(), "--data-dir", file("data").string()};
        args.insert(args.end(), extra.begin(), extra.end());
        return runPlayer(args, file("output.txt"));
    }
    ts::TempDir dir_;
};

// An X server of our own for the windowed player: Xvfb picks a free display and tells its
// number through a pipe. The display stays empty when Xvfb is missing or does not start.
class VirtualDisplay {
  public:
    VirtualDisplay() {
        if (!fs::exists("/usr/bin/Xvfb")) return;
        int fds[2];
        if (pipe(fds) != 0) return;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, fds[1], 3);
        posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
        std::vector<std::string> args{"/usr/bin/Xvfb", "-displayfd", "3",  "-screen", "0",
                                      "1280x1200x24",  "-nolisten",  "tcp"};
        std::vector<char*> argv;
        for (auto& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        if (posix_spawn(&pid_, argv[0], &actions, nullptr, argv.data(), environ) != 0) pid_ = 0;
        posix_spawn_file_actions_destroy(&actions);
        close(fds[1]);
        std::string number;
        pollfd p{fds[0], POLLIN, 0};
        char c = 0;
        while (pid_ != 0 && poll(&p, 1, 20000) == 1 && read(fds[0], &c, 1) == 1 && c != '\n')
            number += c;
        close(fds[0]);
        if (!number.empty()) display_ = ":" + number;
    }
    ~VirtualDisplay() {
        if (pid_ == 0) return;
        kill(pid_, SIGTERM);
        waitpid(pid_, nullptr, 0);
    }
    VirtualDisplay(const VirtualDisplay&) = delete;
    VirtualDisplay& operator=(const VirtualDisplay&) = delete;
    const std::string& display() const { return display_; }

  private:
    pid_t pid_ = 0;
    std::string display_;
};

// A windowed player's session bus. A test machine has none, and D-Bus then starts one by
// forking the player inside SDL_Init; under AddressSanitizer that child can hang for good on an
// allocator lock another thread held at the fork. An address that leads nowhere makes SDL go on
// without the bus, as on a desktop whose bus is down. A bus the machine has is kept.
inline void withoutStartingASessionBus(std::vector<std::string>& env) {
    if (std::getenv("DBUS_SESSION_BUS_ADDRESS") == nullptr)
        env.push_back("DBUS_SESSION_BUS_ADDRESS=unix:path=/nonexistent/session-bus");
}

}  // namespace player_e2e
