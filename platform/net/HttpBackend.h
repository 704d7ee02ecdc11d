// Internal: what carries HttpClient's requests (curl here, the platform's own HTTP stack where
// there is one). Every call comes from the client's thread (the main thread).
#pragma once

#include <cstddef>
#include <memory>
#include <string>

#include "platform/net/HttpTransfer.h"

namespace ts::detail {

class HttpBackend {
  public:
    virtual ~HttpBackend() = default;
    // Starts a GET. The time-out bounds the whole request and is at least 1 second; the result
    // follows HttpClient's rules (body cap, redirects, http and https only). A request that
    // cannot start comes back already done, as a network error.
    virtual std::unique_ptr<HttpTransfer> start(const std::string& url, int timeoutSeconds) = 0;
    // Marks finished transfers done; never waits.
    virtual void poll() = 0;
    virtual std::size_t activeCount() const = 0;
};

}  // namespace ts::detail
