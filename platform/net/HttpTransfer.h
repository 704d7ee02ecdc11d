// Internal: the state of one transfer that HttpRequest (the owner) reads, whatever drives it. A
// backend derives its own transfer from it and sets `done` only on the main thread.
#pragma once

#include <string>

#include "platform/net/HttpResult.h"

namespace ts::detail {

struct HttpTransfer {
    HttpTransfer() = default;
    HttpTransfer(const HttpTransfer&) = delete;
    HttpTransfer& operator=(const HttpTransfer&) = delete;
    // A backend's transfer aborts itself here when it is still in flight.
    virtual ~HttpTransfer() = default;

    std::string url;
    HttpResult result;
    bool done = false;
};

}  // namespace ts::detail
