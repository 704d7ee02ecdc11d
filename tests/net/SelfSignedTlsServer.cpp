/*
 * Makes a throwaway key and certificate with the openssl command, then serves them from an openssl
 * s_server child on a port the kernel picks. The constructor works in order: temporary folder,
 * certificate, pipe, server. It then reads the pipe until the port is announced, so url() is valid
 * once it returns. The object owns the child process, the read end of the pipe and the folder, and
 * the destructor releases them in that order.
 */
#include "SelfSignedTlsServer.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <stdexcept>
#include <thread>
#include <vector>

extern char** environ;

namespace ts::testing {

namespace {

using Clock = std::chrono::steady_clock;

// Starts `args` (no shell) with stdin and stderr on /dev/null and stdout on `stdoutFd`
// (or /dev/null when it is -1).
pid_t spawn(const std::vector<std::string>& args, int stdoutFd) {
    std::vector<char*> argv;
    for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    if (stdoutFd >= 0) {
        posix_spawn_file_actions_adddup2(&actions, stdoutFd, 1);
    } else {
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    }
    pid_t pid = -1;
    const int failed = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (failed != 0) throw std::runtime_error("cannot start " + args[0]);
    return pid;
}

// Ends and reaps the child. A pid of -1 means none was started, and kill() would take it as every
// process it may signal. If the first waitpid() already collects an ended child, no signal is
// sent, as its pid could by then belong to another process.
void stop(pid_t pid) {
    if (pid <= 0) return;
    if (waitpid(pid, nullptr, WNOHANG) == 0) {
        kill(pid, SIGTERM);
        waitpid(pid, nullptr, 0);
    }
}

// Polls rather than blocks, so a hung command is stopped after 20 seconds. The messages use
// args[1], so args needs at least two items.
void runToCompletion(const std::vector<std::string>& args) {
    const pid_t pid = spawn(args, -1);
    const auto deadline = Clock::now() + std::chrono::seconds(20);
    int status = 0;
    while (waitpid(pid, &status, WNOHANG) == 0) {
        if (Clock::now() > deadline) {
            stop(pid);
            throw std::runtime_error(args[0] + " " + args[1] + " did not finish");
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        throw std::runtime_error(args[0] + " " + args[1] + " failed");
    }
}

}  // namespace

SelfSignedTlsServer::SelfSignedTlsServer() {
    std::string pattern = (std::filesystem::temp_directory_path() / "ts-tls-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
    folder_ = pattern;
    const std::string key = (folder_ / "key.pem").string();
    const std::string cert = (folder_ / "cert.pem").string();

    try {
        runToCompletion({"openssl", "req", "-x509", "-newkey", "ec", "-pkeyopt",
                         "ec_paramgen_curve:prime256v1", "-nodes", "-keyout", key, "-out", cert,
                         "-days", "1", "-subj", "/CN=127.0.0.1", "-addext",
                         "subjectAltName=IP:127.0.0.1"});

        int pipeFds[2];
        if (pipe2(pipeFds, O_CLOEXEC) != 0) throw std::runtime_error("pipe failed");
        output_ = pipeFds[0];
        server_ = spawn({"openssl", "s_server", "-accept", "127.0.0.1:0", "-cert", cert, "-key",
                         key, "-naccept", "1", "-www"},
                        pipeFds[1]);
        // With the parent's write end closed, read() below sees end of file once s_server exits,
        // which ends the wait before the deadline.
        close(pipeFds[1]);

        // s_server announces the port it got: "ACCEPT 127.0.0.1:40123".
        std::string said;
        const auto deadline = Clock::now() + std::chrono::seconds(20);
        const std::string marker = "ACCEPT 127.0.0.1:";
        while (said.find(marker) == std::string::npos ||
               said.find('\n', said.find(marker)) == std::string::npos) {
            if (Clock::now() > deadline) throw std::runtime_error("s_server announced no port");
            pollfd entry{output_, POLLIN, 0};
            if (::poll(&entry, 1, 50) <= 0) continue;
            char buffer[256];
            const ssize_t got = read(output_, buffer, sizeof buffer);
            if (got <= 0) throw std::runtime_error("s_server ended: " + said);
            said.append(buffer, static_cast<size_t>(got));
        }
        port_ = std::stoi(said.substr(said.find(marker) + marker.size()));
    } catch (...) {
        // A constructor that throws gets no destructor call, so what was made so far is released
        // here.
        stop(server_);
        if (output_ >= 0) close(output_);
        std::filesystem::remove_all(folder_);
        throw;
    }
}

SelfSignedTlsServer::~SelfSignedTlsServer() {
    stop(server_);
    close(output_);
    std::error_code ignored;
    // The error_code overload reports a failed removal without throwing, which a destructor must
    // not do.
    std::filesystem::remove_all(folder_, ignored);
}

}  // namespace ts::testing
