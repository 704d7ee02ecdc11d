// Internal: the curl backend, one curl multi handle and the transfers in flight on it. HttpClient
// owns it through a shared pointer so that requests can tell whether their client still exists.
#pragma once

#include <curl/curl.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/net/CurlTransfer.h"
#include "platform/net/HttpBackend.h"

namespace ts::detail {

struct CurlLibrary;

class HttpMulti : public HttpBackend, public std::enable_shared_from_this<HttpMulti> {
  public:
    HttpMulti();
    ~HttpMulti() override;
    HttpMulti(const HttpMulti&) = delete;
    HttpMulti& operator=(const HttpMulti&) = delete;

    std::unique_ptr<HttpTransfer> start(const std::string& url, int timeoutSeconds) override;
    void poll() override;
    // Called by a transfer that is destroyed while still in flight.
    void abandon(CurlTransfer& transfer);
    size_t activeCount() const override { return active_.size(); }

  private:
    struct MultiHandleDeleter {
        void operator()(CURLM* multi) const;
    };

    void finish(CurlTransfer& transfer, CURLcode code);
    void detach(CurlTransfer& transfer);

    const CurlLibrary* curl_ = nullptr;  // set by the first request
    std::unique_ptr<CURLM, MultiHandleDeleter> multi_;
    std::vector<CurlTransfer*> active_;
};

}  // namespace ts::detail
