// A tiny TCP server on 127.0.0.1 for HTTP client tests: each accepted connection is handed to
// a scripted behaviour on the server's own thread. It stops when destroyed or when its lifetime
// runs out, so a test that goes wrong cannot leave it running.
#pragma once

#include <atomic>
#include <chrono>
#include <functional>
#include <string>
#include <string_view>
#include <thread>

namespace ts::testing {

class LoopbackServer {
  public:
    class Connection {
      public:
        Connection(int fd, const LoopbackServer& server) : fd_(fd), server_(server) {}
        // Reads up to the end of the request head; false when the peer went away first.
        bool readRequest();
        void send(std::string_view data);
        // Waits until the client closes its end (true) or the server stops (false).
        bool waitForPeerClose();
        // Sleeps in small steps; false once the server is stopping.
        bool pause(std::chrono::milliseconds duration);
        // Closes with a TCP reset instead of an orderly shutdown.
        void reset();
        bool stopping() const;
        const std::string& request() const { return request_; }

      private:
        int fd_;
        const LoopbackServer& server_;
        std::string request_;
    };
    using Behaviour = std::function<void(Connection&)>;

    explicit LoopbackServer(Behaviour behaviour,
                            std::chrono::milliseconds lifetime = std::chrono::seconds(15));
    ~LoopbackServer();
    LoopbackServer(const LoopbackServer&) = delete;
    LoopbackServer& operator=(const LoopbackServer&) = delete;

    int port() const { return port_; }
    std::string url(std::string_view path = "/") const;
    int connectionCount() const { return connections_.load(); }

    // "HTTP/1.1 <status> ..." with the body, Content-Length and Connection: close.
    static std::string response(int status, std::string_view body,
                                std::string_view extraHeaders = {});

    // A port on 127.0.0.1 where nothing listens (bound and released at once).
    static int closedPort();

    // Behaviours the client tests share: answer every request with `status` and `body`; read
    // the request and then say nothing until the client leaves; promise a 100,000-byte body
    // and send it one byte every 100 ms.
    static Behaviour answer(int status, std::string body, std::string extraHeaders = {});
    static void silent(Connection& c);
    static void trickle(Connection& c);

  private:
    void run();

    Behaviour behaviour_;
    std::chrono::steady_clock::time_point deadline_;
    int listenFd_ = -1;
    int port_ = 0;
    std::atomic<bool> stop_{false};
    std::atomic<int> connections_{0};
    std::thread thread_;
};

}  // namespace ts::testing
