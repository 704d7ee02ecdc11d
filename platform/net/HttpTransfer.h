// Internal: the state of one transfer, shared by HttpRequest (the owner) and HttpMulti (which
// drives it while it is in flight). Not part of the public net API.
#pragma once

#include <curl/curl.h>

#include <memory>
#include <string>

#include "platform/net/HttpResult.h"

namespace ts::detail {

class HttpMulti;

struct EasyHandleDeleter {
    void operator()(CURL* easy) const { curl_easy_cleanup(easy); }
};
using EasyHandle = std::unique_ptr<CURL, EasyHandleDeleter>;

struct HttpTransfer {
    HttpTransfer() = default;
    HttpTransfer(const HttpTransfer&) = delete;
    HttpTransfer& operator=(const HttpTransfer&) = delete;
    // Aborts the transfer if it is still in flight.
    ~HttpTransfer();

    std::string url;
    HttpResult result;
    bool done = false;
    // Present only while the transfer is in flight inside `multi`.
    EasyHandle easy;
    std::weak_ptr<HttpMulti> multi;
    char errorText[CURL_ERROR_SIZE] = {};
};

}  // namespace ts::detail
