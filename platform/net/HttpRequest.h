// Handle on one HTTP request made by HttpClient. Move-only; destroying (or reset()) it aborts a
// transfer still in flight and frees it. It stays usable when its client is destroyed first.
#pragma once

#include <memory>
#include <string>

#include "platform/net/HttpResult.h"

namespace ts {

namespace detail {
struct HttpTransfer;
}

class HttpRequest {
  public:
    // An empty handle: reads as done with a network error.
    HttpRequest();
    ~HttpRequest();
    HttpRequest(HttpRequest&&) noexcept;
    HttpRequest& operator=(HttpRequest&&) noexcept;
    HttpRequest(const HttpRequest&) = delete;
    HttpRequest& operator=(const HttpRequest&) = delete;

    // False for a default-constructed, moved-from or reset handle.
    explicit operator bool() const { return transfer_ != nullptr; }

    // True once the request has an answer or has failed; set only by HttpClient::poll() (or the
    // client's destruction).
    bool done() const;
    // Meaningful once done(); before that it is an empty result.
    const HttpResult& result() const;
    const std::string& url() const;

    // Aborts the transfer if it is in flight and empties the handle.
    void reset();

  private:
    friend class HttpClient;
    explicit HttpRequest(std::unique_ptr<detail::HttpTransfer> transfer);

    std::unique_ptr<detail::HttpTransfer> transfer_;
};

}  // namespace ts
