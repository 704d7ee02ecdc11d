#include "platform/net/HttpClient.h"

#include "platform/net/HttpMulti.h"

namespace ts {

HttpClient::HttpClient() : multi_(std::make_shared<detail::HttpMulti>()) {}

HttpClient::~HttpClient() = default;

HttpRequest HttpClient::get(const std::string& url, int timeoutSeconds) {
    return HttpRequest(multi_->start(url, timeoutSeconds));
}

void HttpClient::poll() {
    multi_->poll();
}

std::size_t HttpClient::activeCount() const {
    return multi_->activeCount();
}

}  // namespace ts
