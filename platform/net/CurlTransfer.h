// Internal: one transfer on curl's multi interface, shared by HttpRequest (the owner) and
// HttpMulti (which drives it while it is in flight).
#pragma once

#include <curl/curl.h>

#include <memory>

#include "platform/net/HttpTransfer.h"

namespace ts::detail {

class HttpMulti;

struct EasyHandleDeleter {
    void operator()(CURL* easy) const;
};
using EasyHandle = std::unique_ptr<CURL, EasyHandleDeleter>;

struct CurlTransfer : HttpTransfer {
    // Aborts the transfer if it is still in flight.
    ~CurlTransfer() override;

    // Present only while the transfer is in flight inside `multi`.
    EasyHandle easy;
    std::weak_ptr<HttpMulti> multi;
    char errorText[CURL_ERROR_SIZE] = {};
};

}  // namespace ts::detail
