/*
 * Passes every call on to one backend, picked by the build or handed in by the caller. get() wraps
 * the transfer the backend starts in an HttpRequest, and poll() lets the backend advance the ones
 * in flight. Failures to start travel the same way, as transfers already done.
 */
#include "platform/net/HttpClient.h"

#include "platform/net/HttpBackend.h"

#ifndef TS_NET_WITHOUT_CURL
#include "platform/net/CurlLibrary.h"
#include "platform/net/HttpMulti.h"
#endif

namespace ts {

#ifdef TS_NET_WITHOUT_CURL
namespace {

// Where the build has no curl (Android) every request fails until the platform's own client
// takes over (Engine::setHttp).
class NoHttpBackend : public detail::HttpBackend {
  public:
    std::unique_ptr<detail::HttpTransfer> start(const std::string& url, int) override {
        auto transfer = std::make_unique<detail::HttpTransfer>();
        transfer->url = url;
        transfer->result.networkError = true;
        transfer->result.error = "no HTTP client on this platform";
        transfer->done = true;
        return transfer;
    }
    void poll() override {}
    std::size_t activeCount() const override { return 0; }
};

}  // namespace

HttpClient::HttpClient() : backend_(std::make_shared<NoHttpBackend>()) {}
#else
// Shared ownership is required here: HttpMulti gives each transfer a weak pointer to itself, which
// only a shared_ptr owner makes usable.
HttpClient::HttpClient() : backend_(std::make_shared<detail::HttpMulti>()) {}
#endif

HttpClient::HttpClient(std::shared_ptr<detail::HttpBackend> backend)
    : backend_(std::move(backend)) {}

HttpClient::~HttpClient() = default;

void HttpClient::prepare() {
#ifndef TS_NET_WITHOUT_CURL
    // The result can be dropped because a failed opening is remembered, and each later request
    // then reports it.
    detail::CurlLibrary::get();
#endif
}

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
