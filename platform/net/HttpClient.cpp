#include "platform/net/HttpClient.h"

#include "platform/net/HttpMulti.h"

namespace ts {

HttpClient::HttpClient() : backend_(std::make_shared<detail::HttpMulti>()) {}

HttpClient::HttpClient(std::shared_ptr<detail::HttpBackend> backend)
    : backend_(std::move(backend)) {}

HttpClient::~HttpClient() = default;

HttpRequest HttpClient::get(const std::string& url, int timeoutSeconds) {
    return HttpRequest(backend_->start(url, timeoutSeconds));
}

void HttpClient::poll() {
    backend_->poll();
}

std::size_t HttpClient::activeCount() const {
    return backend_->activeCount();
}

}  // namespace ts
