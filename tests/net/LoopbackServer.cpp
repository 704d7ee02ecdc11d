/*
 * Runs scripted TCP conversations for client tests. The constructor binds and listens, then starts
 * a thread where run() accepts one connection at a time, passes it to the behaviour and closes its
 * socket afterwards. The helpers that wait do so in short polls or sleeps and recheck stopping(),
 * which combines the atomic stop flag with a deadline fixed at construction. That lets the
 * destructor set the flag and join without waiting for a silent client to leave.
 */
#include "LoopbackServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <stdexcept>

namespace ts::testing {

namespace {

using namespace std::chrono_literals;

// Port 0 lets the kernel pick a free port, which getsockname() then reports in network byte order.
// The socket is bound but not yet listening: the constructor adds listen(), closedPort() does not.
int listenOnLoopback(int& port) {
    const int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) throw std::runtime_error("socket() failed");
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = 0;
    socklen_t length = sizeof address;
    if (bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        close(fd);
        throw std::runtime_error("bind() on 127.0.0.1 failed");
    }
    port = ntohs(address.sin_port);
    return fd;
}

// Also true on a hang-up or socket error, so the recv() that follows reports it; a timeout gives
// false.
bool readable(int fd, std::chrono::milliseconds wait) {
    pollfd entry{fd, POLLIN, 0};
    return ::poll(&entry, 1, static_cast<int>(wait.count())) > 0;
}

}  // namespace

bool LoopbackServer::Connection::readRequest() {
    char buffer[4096];
    // The blank line can be split between two reads, so the search covers everything received so
    // far.
    while (request_.find("\r\n\r\n") == std::string::npos) {
        if (stopping()) return false;
        if (!readable(fd_, 20ms)) continue;
        const ssize_t got = recv(fd_, buffer, sizeof buffer, 0);
        if (got <= 0) return false;
        request_.append(buffer, static_cast<size_t>(got));
    }
    return true;
}

void LoopbackServer::Connection::send(std::string_view data) {
    while (!data.empty() && !stopping()) {
        // Without MSG_NOSIGNAL, writing to a closed connection would raise SIGPIPE and by default
        // end the test process.
        const ssize_t sent = ::send(fd_, data.data(), data.size(), MSG_NOSIGNAL);
        if (sent <= 0) return;  // the client went away; that is its business
        data.remove_prefix(static_cast<size_t>(sent));
    }
}

bool LoopbackServer::Connection::waitForPeerClose() {
    char buffer[4096];
    while (!stopping()) {
        if (!readable(fd_, 20ms)) continue;
        if (recv(fd_, buffer, sizeof buffer, 0) <= 0) return true;
    }
    return false;
}

bool LoopbackServer::Connection::pause(std::chrono::milliseconds duration) {
    const auto until = std::chrono::steady_clock::now() + duration;
    while (std::chrono::steady_clock::now() < until) {
        if (stopping()) return false;
        std::this_thread::sleep_for(std::min<std::chrono::milliseconds>(duration, 10ms));
    }
    return !stopping();
}

void LoopbackServer::Connection::reset() {
    // On with a zero timeout: the close() in run() then sends the reset, so a behaviour calls this
    // before it returns.
    linger abortive{1, 0};
    setsockopt(fd_, SOL_SOCKET, SO_LINGER, &abortive, sizeof abortive);
}

bool LoopbackServer::Connection::stopping() const {
    return server_.stop_.load() || std::chrono::steady_clock::now() >= server_.deadline_;
}

LoopbackServer::LoopbackServer(Behaviour behaviour, std::chrono::milliseconds lifetime)
    : behaviour_(std::move(behaviour)), deadline_(std::chrono::steady_clock::now() + lifetime) {
    listenFd_ = listenOnLoopback(port_);
    if (listen(listenFd_, 16) != 0) {
        close(listenFd_);
        throw std::runtime_error("listen() failed");
    }
    thread_ = std::thread([this] { run(); });
}

LoopbackServer::~LoopbackServer() {
    stop_.store(true);
    thread_.join();
    close(listenFd_);
}

std::string LoopbackServer::url(std::string_view path) const {
    return "http://127.0.0.1:" + std::to_string(port_) + std::string(path);
}

LoopbackServer::Behaviour LoopbackServer::answer(int status, std::string body,
                                                 std::string extraHeaders) {
    return [=](Connection& c) {
        if (c.readRequest()) c.send(response(status, body, extraHeaders));
    };
}

void LoopbackServer::silent(Connection& c) {
    c.readRequest();
    c.waitForPeerClose();
}

void LoopbackServer::trickle(Connection& c) {
    using namespace std::chrono_literals;
    if (!c.readRequest()) return;
    // At one byte per 100 ms the promised body would take 10,000 seconds, so the default lifetime
    // of 15 seconds ends first.
    c.send("HTTP/1.1 200 OK\r\nContent-Length: 100000\r\n\r\n");
    while (c.pause(100ms)) c.send("x");
}

std::string LoopbackServer::response(int status, std::string_view body,
                                     std::string_view extraHeaders) {
    // Each extra header must bring its own CRLF, because the one added after them is the blank
    // line that ends the head.
    return "HTTP/1.1 " + std::to_string(status) +
           " Scripted\r\nContent-Length: " + std::to_string(body.size()) +
           "\r\nConnection: close\r\n" + std::string(extraHeaders) + "\r\n" + std::string(body);
}

int LoopbackServer::closedPort() {
    int port = 0;
    close(listenOnLoopback(port));
    return port;
}

void LoopbackServer::run() {
    while (!stop_.load() && std::chrono::steady_clock::now() < deadline_) {
        if (!readable(listenFd_, 20ms)) continue;
        const int fd = accept4(listenFd_, nullptr, nullptr, SOCK_CLOEXEC);
        if (fd < 0) continue;
        connections_.fetch_add(1);
        Connection connection(fd, *this);
        behaviour_(connection);
        close(fd);
    }
}

}  // namespace ts::testing
