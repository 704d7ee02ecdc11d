// The outcome of one HTTP request: either it failed below HTTP (no connection, time-out, TLS,
// redirect loop...) or the server answered with some status and body.
#pragma once

#include <string>

namespace ts {

struct HttpResult {
    // True when no complete HTTP answer arrived; any status the server sent (404 and 500
    // included) is not a network error.
    bool networkError = false;
    // curl's description of the failure; empty on success.
    std::string error;
    // The HTTP status of the last response (after redirects); 0 when none arrived.
    long status = 0;
    // The response body. On a network error it holds whatever arrived before the failure.
    std::string body;
    // True when the body was longer than HttpClient::kMaxBodyBytes and was cut there; the
    // transfer then stops early and still counts as an answer.
    bool bodyTruncated = false;
};

}  // namespace ts
