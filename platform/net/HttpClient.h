// Asynchronous HTTP GET. The main loop calls poll() once a frame; nothing here ever waits on the
// network. By default requests go over libcurl's multi interface and no thread of our own is
// started; a platform with an HTTP stack of its own supplies a backend instead (the Java one on
// Android). A client and its requests belong to one thread (the main thread).
#pragma once

#include <cstddef>
#include <memory>
#include <string>

#include "platform/net/HttpRequest.h"

namespace ts {

namespace detail {
class HttpBackend;
}

class HttpClient {
  public:
    // Responses are cut here: a probe or a small JSON answer never comes near it, and a
    // misbehaving server cannot make the game hold an unbounded body.
    static constexpr std::size_t kMaxBodyBytes = 1024 * 1024;
    static constexpr long kMaxRedirects = 5;

    // Over curl, which the first request opens (see prepare()).
    HttpClient();
    explicit HttpClient(std::shared_ptr<detail::HttpBackend> backend);
    // Requests still in flight end as network errors; their handles stay valid.
    ~HttpClient();
    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;

    // Starts a GET. The time-out bounds the whole request, connection to last byte; values
    // below 1 second are raised to 1 (curl would read 0 as "no limit"). TLS peer and host
    // names are verified against the system's CA store; redirects are followed up to
    // kMaxRedirects, over http and https only.
    HttpRequest get(const std::string& url, int timeoutSeconds);

    // Advances every transfer without blocking; completions become visible through
    // HttpRequest::done() during this call.
    void poll();

    // Transfers in flight (started and neither done nor abandoned).
    std::size_t activeCount() const;

    // Opens curl now, so that the first request does not wait for it; the player calls it
    // once the first frame is up. Nothing where curl is not the client.
    static void prepare();

  private:
    std::shared_ptr<detail::HttpBackend> backend_;
};

}  // namespace ts
