/*
 * Answers from the transfer the handle owns, or with fixed values when it owns none: done, a
 * network error and an empty URL.
 */
#include "platform/net/HttpRequest.h"

#include "platform/net/HttpTransfer.h"

namespace ts {

namespace {

const HttpResult& emptyHandleResult() {
    static const HttpResult result{true, "empty HTTP request handle", 0, {}, false};
    return result;
}

}  // namespace

HttpRequest::HttpRequest() = default;
HttpRequest::HttpRequest(std::unique_ptr<detail::HttpTransfer> transfer)
    : transfer_(std::move(transfer)) {}
// Defaulted here and not in the header, where HttpTransfer is only declared: deleting it through
// unique_ptr needs the complete type.
HttpRequest::~HttpRequest() = default;
HttpRequest::HttpRequest(HttpRequest&&) noexcept = default;
HttpRequest& HttpRequest::operator=(HttpRequest&&) noexcept = default;

bool HttpRequest::done() const {
    return transfer_ == nullptr || transfer_->done;
}

const HttpResult& HttpRequest::result() const {
    return transfer_ ? transfer_->result : emptyHandleResult();
}

const std::string& HttpRequest::url() const {
    static const std::string kNoUrl;
    return transfer_ ? transfer_->url : kNoUrl;
}

void HttpRequest::reset() {
    transfer_.reset();
}

}  // namespace ts
