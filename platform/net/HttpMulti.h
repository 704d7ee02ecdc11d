// Internal: one curl multi handle and the transfers in flight on it. HttpClient owns it through
// a shared pointer so that requests can tell whether their client still exists.
#pragma once

#include <curl/curl.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/net/HttpTransfer.h"

namespace ts::detail {

class HttpMulti : public std::enable_shared_from_this<HttpMulti> {
  public:
    HttpMulti();
    ~HttpMulti();
    HttpMulti(const HttpMulti&) = delete;
    HttpMulti& operator=(const HttpMulti&) = delete;

    std::unique_ptr<HttpTransfer> start(const std::string& url, int timeoutSeconds);
    void poll();
    // Called by a transfer that is destroyed while still in flight.
    void abandon(HttpTransfer& transfer);
    size_t activeCount() const { return active_.size(); }

  private:
    struct MultiHandleDeleter {
        void operator()(CURLM* multi) const { curl_multi_cleanup(multi); }
    };

    void finish(HttpTransfer& transfer, CURLcode code);
    void detach(HttpTransfer& transfer);

    std::unique_ptr<CURLM, MultiHandleDeleter> multi_;
    std::vector<HttpTransfer*> active_;
};

}  // namespace ts::detail
