// What the screens' probe tests share: a one-line HTTP server on 127.0.0.1 (every connection
// gets the same status and body, then is closed; it stops when destroyed), stepping frames until
// the network has answered, and counting log lines.
#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <thread>

#include "platform/log/Log.h"
#include "platform/testing/Harness.h"

namespace screens_test {

// Serves HTTP from a background thread, so that a test can step frames on its own thread while a
// real socket answers. The constructor opens the socket and starts the thread, which takes one
// connection at a time, reads the request head and writes the reply. After that start the two
// threads share only the atomic stop flag and counter as changing state; status, body and
// descriptor stay as they were until the join. The functions after the class let a test wait for
// the answer frame by frame and count what was logged meanwhile.
class AnsweringServer {
  public:
    AnsweringServer(int status, std::string body) : status_(status), body_(std::move(body)) {
        listenFd_ = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        // The port in the address is zero, so bind picks a free one; getsockname writes that
        // choice back for port_ to read.
        if (listenFd_ < 0 || bind(listenFd_, reinterpret_cast<sockaddr*>(&address), length) != 0 ||
            getsockname(listenFd_, reinterpret_cast<sockaddr*>(&address), &length) != 0 ||
            listen(listenFd_, 16) != 0)
            throw std::runtime_error("cannot listen on 127.0.0.1");
        port_ = ntohs(address.sin_port);
        // Started last, once the socket listens and the port is known.
        thread_ = std::thread([this] { run(); });
    }
    ~AnsweringServer() {
        // The flag goes up before the join, or the join would never end; the descriptor is closed
        // after it, so the thread cannot poll a closed one.
        stop_ = true;
        thread_.join();
        close(listenFd_);
    }
    AnsweringServer(const AnsweringServer&) = delete;
    AnsweringServer& operator=(const AnsweringServer&) = delete;

    std::string url(const std::string& path) const {
        return "http://127.0.0.1:" + std::to_string(port_) + path;
    }
    int requests() const { return requests_.load(); }

    // A port on 127.0.0.1 where nothing listens: a request there is refused at once.
    static int closedPort() {
        int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        bind(fd, reinterpret_cast<sockaddr*>(&address), length);
        getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
        close(fd);
        return ntohs(address.sin_port);
    }

  private:
    static bool readable(int fd) {
        pollfd entry{fd, POLLIN, 0};
        // Waits at most 20 ms, which is how often the loops get to look at stop_ while nothing
        // arrives.
        return ::poll(&entry, 1, 20) > 0;
    }

    void run() {
        while (!stop_) {
            if (!readable(listenFd_)) continue;
            int fd = accept4(listenFd_, nullptr, nullptr, SOCK_CLOEXEC);
            if (fd < 0) continue;
            answer(fd);
            close(fd);
        }
    }

    void answer(int fd) {
        std::string head;
        char buffer[2048];
        // The search covers the whole head, not the last piece, because the blank line may be
        // split between two reads.
        while (head.find("\r\n\r\n") == std::string::npos && !stop_) {
            if (!readable(fd)) continue;
            ssize_t got = recv(fd, buffer, sizeof buffer, 0);
            // A client that closes or fails before its head is complete is neither counted nor
            // answered.
            if (got <= 0) return;
            head.append(buffer, static_cast<size_t>(got));
        }
        ++requests_;
        std::string reply = "HTTP/1.1 " + std::to_string(status_) +
                            " Answer\r\nContent-Length: " + std::to_string(body_.size()) +
                            "\r\nConnection: close\r\n\r\n" + body_;
        ::send(fd, reply.data(), reply.size(), MSG_NOSIGNAL);
    }

    int status_;
    std::string body_;
    int listenFd_ = -1;
    int port_ = 0;
    std::atomic<bool> stop_{false};
    std::atomic<int> requests_{0};
    std::thread thread_;
};

// Steps frames, a millisecond of real time apart, until `done` holds: the network answers in
// real time, however fast the frames run. False after `wallSeconds`.
inline bool stepUntil(ts::Harness& h, const std::function<bool()>& done, double wallSeconds = 5.0) {
    const auto end = std::chrono::steady_clock::now() +
                     std::chrono::milliseconds(static_cast<int>(wallSeconds * 1000));
    // The condition is tested before the first step, so one that already holds costs no frame.
    while (!done()) {
        if (std::chrono::steady_clock::now() > end) return false;
        h.step();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

inline size_t linesContaining(const ts::log::LogCapture& cap, std::string_view text) {
    auto lines = cap.lines();
    // Counts lines, not occurrences: a line with the text in it twice adds one.
    return static_cast<size_t>(std::count_if(lines.begin(), lines.end(), [&](const auto& l) {
        return l.find(text) != std::string::npos;
    }));
}

}  // namespace screens_test
