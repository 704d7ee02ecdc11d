// Lets a timed task wait for an HTTP request: `co_await request;` resumes in a later frame once
// the request is done. Destroying the task destroys the request with it.
#pragma once

#include "platform/core/Task.h"
#include "platform/net/HttpRequest.h"

namespace ts {

inline WaitAwaiter operator co_await(HttpRequest& request) {
    return waitUntil([&request] { return request.done(); });
}

}  // namespace ts
