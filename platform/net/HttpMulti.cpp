/*
 * Runs GETs on one curl multi handle, moved along only by poll(). start() sets up an easy handle
 * and lists the transfer in active_; poll() lets curl deliver bytes to appendBody and passes each
 * completed transfer to finish(). The caller owns the transfer while active_ and curl hold plain
 * pointers to it, so it must leave both before it is destroyed. A set easy handle marks a transfer
 * as in flight.
 */
#include "platform/net/HttpMulti.h"

#include <algorithm>

#include "platform/log/Log.h"
#include "platform/net/CurlLibrary.h"
#include "platform/net/HttpClient.h"

namespace ts::detail {

namespace {

// Returning any count other than the one received makes curl stop. With 1,048,000 bytes held and
// 1,000 arriving, room is 576: those are kept, the body is marked truncated and 0 is returned. A
// chunk that exactly fills the room is still accepted.
size_t appendBody(char* data, size_t size, size_t count, void* userData) {
    auto& transfer = *static_cast<CurlTransfer*>(userData);
    std::string& body = transfer.result.body;
    const size_t bytes = size * count;
    const size_t room =
        HttpClient::kMaxBodyBytes - std::min(body.size(), HttpClient::kMaxBodyBytes);
    if (bytes > room) {
        body.append(data, room);
        transfer.result.bodyTruncated = true;
        return 0;  // curl ends the transfer with CURLE_WRITE_ERROR
    }
    body.append(data, bytes);
    return bytes;
}

// For transfers that never joined the multi handle: freeing the easy handle here keeps the
// destructor from trying to detach them.
void failAtOnce(CurlTransfer& transfer, const std::string& why) {
    transfer.result.networkError = true;
    transfer.result.error = why;
    transfer.done = true;
    transfer.easy.reset();
}

}  // namespace

CurlTransfer::~CurlTransfer() {
    if (!easy) return;
    // The lock fails once the client is gone, so a request may outlive it.
    if (auto owner = multi.lock()) owner->abandon(*this);
}

void EasyHandleDeleter::operator()(CURL* easy) const {
    CurlLibrary::get()->easy_cleanup(easy);
}

void HttpMulti::MultiHandleDeleter::operator()(CURLM* multi) const {
    CurlLibrary::get()->multi_cleanup(multi);
}

// libcurl is opened by the first request, not here: the client is made as the game starts.
HttpMulti::HttpMulti() = default;

// Easy handles must come off before multi_ is destroyed with the members. Clearing each one also
// tells the request's own destructor, which may run later, that nothing is left to abandon.
HttpMulti::~HttpMulti() {
    for (CurlTransfer* transfer : active_) {
        curl_->multi_remove_handle(multi_.get(), transfer->easy.get());
        transfer->easy.reset();
        transfer->result.networkError = true;
        transfer->result.error = "request cancelled: the HTTP client was shut down";
        transfer->done = true;
    }
    active_.clear();
}

std::unique_ptr<HttpTransfer> HttpMulti::start(const std::string& url, int timeoutSeconds) {
    auto transfer = std::make_unique<CurlTransfer>();
    transfer->url = url;
    transfer->multi = weak_from_this();
    if (curl_ == nullptr && (curl_ = CurlLibrary::get()) != nullptr)
        multi_.reset(curl_->multi_init());
    if (curl_ == nullptr) {
        failAtOnce(*transfer, "HTTP is unavailable: " + CurlLibrary::error());
        return transfer;
    }
    transfer->easy.reset(curl_->easy_init());
    if (!multi_ || !transfer->easy) {
        failAtOnce(*transfer, "could not create a curl handle");
        return transfer;
    }

    // A time-out of 0 or -5 becomes 1000 ms.
    const long timeoutMs = std::max(timeoutSeconds, 1) * 1000L;
    CURL* easy = transfer->easy.get();
    curl_->easy_setopt(easy, CURLOPT_URL, url.c_str());
    // The way back from curl's handle to the transfer, read again in poll().
    curl_->easy_setopt(easy, CURLOPT_PRIVATE, transfer.get());
    // curl keeps this pointer, so the buffer lives in the transfer, which outlasts the handle.
    curl_->easy_setopt(easy, CURLOPT_ERRORBUFFER, transfer->errorText);
    curl_->easy_setopt(easy, CURLOPT_WRITEFUNCTION, appendBody);
    curl_->easy_setopt(easy, CURLOPT_WRITEDATA, transfer.get());
    curl_->easy_setopt(easy, CURLOPT_TIMEOUT_MS, timeoutMs);
    // Set to the same limit so that curl's own default for connecting does not apply.
    curl_->easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, timeoutMs);
    curl_->easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl_->easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
    curl_->easy_setopt(easy, CURLOPT_MAXREDIRS, HttpClient::kMaxRedirects);
    curl_->easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_->easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_->easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_->easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
    curl_->easy_setopt(easy, CURLOPT_ACCEPT_ENCODING, "");
    curl_->easy_setopt(easy, CURLOPT_USERAGENT, "Twinsight");
#if LIBCURL_VERSION_NUM >= 0x075700
    // Dropping a request during a name lookup must not wait for the resolver thread.
    curl_->easy_setopt(easy, CURLOPT_QUICK_EXIT, 1L);
#endif

    if (curl_->multi_add_handle(multi_.get(), easy) != CURLM_OK) {
        failAtOnce(*transfer, "could not start the transfer");
        return transfer;
    }
    // The plain pointer stays valid when the unique_ptr is moved to the caller, since the transfer
    // itself does not move.
    active_.push_back(transfer.get());
    return transfer;
}

void HttpMulti::poll() {
    if (active_.empty()) return;
    int running = 0;
    curl_->multi_perform(multi_.get(), &running);

    int queued = 0;
    // One perform can complete several transfers, so the queue is drained.
    while (CURLMsg* message = curl_->multi_info_read(multi_.get(), &queued)) {
        if (message->msg != CURLMSG_DONE) continue;
        // The message dies with the handle's removal, so take what we need first.
        CURL* easy = message->easy_handle;
        const CURLcode code = message->data.result;
        CurlTransfer* transfer = nullptr;
        curl_->easy_getinfo(easy, CURLINFO_PRIVATE, &transfer);
        if (transfer) finish(*transfer, code);
    }
}

// An HTTP error status is not a network error: a 404 arrives with CURLE_OK and only sets the
// status. A body cut at the cap also counts as a result, keeping its status and first bytes. The
// status must be read before detach() frees the handle.
void HttpMulti::finish(CurlTransfer& transfer, CURLcode code) {
    HttpResult& result = transfer.result;
    curl_->easy_getinfo(transfer.easy.get(), CURLINFO_RESPONSE_CODE, &result.status);
    const bool cutByUs = code == CURLE_WRITE_ERROR && result.bodyTruncated;
    if (cutByUs) {
        log::warning("HTTP body from " + transfer.url + " cut at " +
                     std::to_string(HttpClient::kMaxBodyBytes) + " bytes");
    } else if (code != CURLE_OK) {
        result.networkError = true;
        // The buffer holds curl's detailed message when there is one; otherwise the general text
        // for the code serves.
        result.error = transfer.errorText[0] ? transfer.errorText : curl_->easy_strerror(code);
    }
    detach(transfer);
    transfer.done = true;
}

void HttpMulti::abandon(CurlTransfer& transfer) {
    detach(transfer);
}

// The handle leaves the multi before it is freed, as curl requires.
void HttpMulti::detach(CurlTransfer& transfer) {
    curl_->multi_remove_handle(multi_.get(), transfer.easy.get());
    transfer.easy.reset();
    active_.erase(std::remove(active_.begin(), active_.end(), &transfer), active_.end());
}

}  // namespace ts::detail
