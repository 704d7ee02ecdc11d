/*
 * Runs each GET through a static Java method and matches its answer to a transfer by a numeric id.
 * start() hands the transfer to the caller and keeps only a raw pointer in active_. poll() takes
 * the mailbox's messages, parses each one, moves the outcome into the transfer and marks it done.
 * A transfer destroyed before that takes its own entry out through abandon(), so the pointers in
 * active_ stay valid.
 */
#include "platform/net/JavaHttpBackend.h"

#include <algorithm>
#include <charconv>
#include <exception>

#include "platform/java/JavaError.h"
#include "platform/java/JniCalls.h"
#include "platform/java/LocalFrame.h"
#include "platform/log/Log.h"

namespace ts {

namespace {

constexpr const char* kHttpClass = "com.twinsight.engine.GameHttp";
constexpr const char* kDoneMethod = "HttpDone";

// The body comes as ISO-8859-1 characters, one per byte, and the message path hands them over as
// UTF-8: two bytes for each character above 0x7f.
std::string latin1Bytes(std::string_view utf8) {
    std::string bytes;
    bytes.reserve(utf8.size());
    for (std::size_t i = 0; i < utf8.size(); ++i) {
        const auto c = static_cast<unsigned char>(utf8[i]);
        // For example C3 A9 folds to (0x03 << 6) | 0x29 = 0xE9. A lead byte at the very end has no
        // partner and is copied as it is.
        if ((c & 0xe0) == 0xc0 && i + 1 < utf8.size()) {
            const auto next = static_cast<unsigned char>(utf8[++i]);
            bytes.push_back(static_cast<char>(((c & 0x1f) << 6) | (next & 0x3f)));
        } else {
            bytes.push_back(static_cast<char>(c));
        }
    }
    return bytes;
}

// "<id> <status> <networkError> <truncated>\n<error>\n<body>"
bool parseOutcome(const std::string& text, std::int64_t& id, HttpResult& result) {
    // Only the first two line breaks divide the message, so the body may contain more. "7 200 0
    // 0\n\nhi" gives id 7, status 200, no error and the body "hi".
    const std::size_t headEnd = text.find('\n');
    if (headEnd == std::string::npos) return false;
    const std::size_t errorEnd = text.find('\n', headEnd + 1);
    if (errorEnd == std::string::npos) return false;
    const char* p = text.data();
    const char* end = text.data() + headEnd;
    long long fields[4] = {};
    // from_chars does not skip blanks itself, and it reports an error at the end of the line, so
    // fewer than four numbers reject the message before id or result is touched.
    for (long long& field : fields) {
        while (p < end && *p == ' ') ++p;
        auto [next, ec] = std::from_chars(p, end, field);
        if (ec != std::errc()) return false;
        p = next;
    }
    id = fields[0];
    result.status = static_cast<long>(fields[1]);
    result.networkError = fields[2] != 0;
    result.bodyTruncated = fields[3] != 0;
    result.error = text.substr(headEnd + 1, errorEnd - headEnd - 1);
    result.body = latin1Bytes(std::string_view(text).substr(errorEnd + 1));
    return true;
}

}  // namespace

struct JavaHttpBackend::Transfer : detail::HttpTransfer {
    ~Transfer() override {
        if (done) return;
        // The weak pointer no longer locks once the backend is being destroyed, so a request that
        // outlives its client calls nothing.
        if (auto backend = owner.lock()) backend->abandon(id);
    }
    std::int64_t id = 0;
    std::weak_ptr<JavaHttpBackend> owner;
};

JavaHttpBackend::JavaHttpBackend() : mailbox_("http") {}

JavaHttpBackend::~JavaHttpBackend() {
    // The transfers belong to their requests and live on. Marking them done gives their holders a
    // final answer and keeps their destructors from calling abandon().
    for (auto& [id, transfer] : active_) {
        transfer->result.networkError = true;
        transfer->result.error = "request cancelled: the HTTP client was shut down";
        transfer->done = true;
        cancelInJava(id);
    }
    active_.clear();
}

std::unique_ptr<detail::HttpTransfer> JavaHttpBackend::start(const std::string& url,
                                                             int timeoutSeconds) {
    auto transfer = std::make_unique<Transfer>();
    transfer->url = url;
    transfer->id = nextId_++;
    // Needs the backend to be held by a shared_ptr already; otherwise owner stays empty and a
    // dropped request is never cancelled.
    transfer->owner = weak_from_this();
    try {
        java::LocalFrame frame;
        java::LocalRef<jclass> cls = java::findClass(kHttpClass);
        java::callStaticVoidMethod(cls, "get", "(Ljava/lang/String;JLjava/lang/String;I)V",
                                   java::newString(mailbox_.name()),
                                   static_cast<jlong>(transfer->id), java::newString(url),
                                   static_cast<jint>(std::max(timeoutSeconds, 1)));
    } catch (const std::exception& error) {
        // A request that never reached Java is returned already done and is not entered in
        // active_, as no message will come for it.
        transfer->result.networkError = true;
        transfer->result.error =
            std::string("could not start the request in Java: ") + error.what();
        transfer->done = true;
        return transfer;
    }
    // Entering it after the Java call loses no quick answer, since ids are looked up only in
    // poll().
    active_[transfer->id] = transfer.get();
    return transfer;
}

void JavaHttpBackend::poll() {
    for (const java::JavaMessage& message : mailbox_.take()) {
        std::int64_t id = 0;
        HttpResult result;
        if (message.method != kDoneMethod || !parseOutcome(message.text, id, result)) {
            log::warning("http: unreadable message " + message.method + " from Java");
            continue;
        }
        auto it = active_.find(id);
        if (it == active_.end()) continue;  // abandoned while Java finished it
        Transfer& transfer = *it->second;
        // The entry goes before done is set, because a done transfer no longer removes itself.
        active_.erase(it);
        if (result.bodyTruncated) {
            log::warning("HTTP body from " + transfer.url + " cut at " +
                         std::to_string(HttpClient::kMaxBodyBytes) + " bytes");
        }
        transfer.result = std::move(result);
        transfer.done = true;
    }
}

void JavaHttpBackend::abandon(std::int64_t id) {
    if (active_.erase(id) == 0) return;
    cancelInJava(id);
}

void JavaHttpBackend::cancelInJava(std::int64_t id) {
    try {
        java::LocalFrame frame;
        java::LocalRef<jclass> cls = java::findClass(kHttpClass);
        java::callStaticVoidMethod(cls, "cancel", "(Ljava/lang/String;J)V",
                                   java::newString(mailbox_.name()), static_cast<jlong>(id));
    } catch (const std::exception& error) {
        // Logged and not passed on, since this runs inside destructors.
        log::warning(std::string("http: could not cancel a request in Java: ") + error.what());
    }
}

std::unique_ptr<HttpClient> makeJavaHttpClient() {
    return std::make_unique<HttpClient>(std::make_shared<JavaHttpBackend>());
}

}  // namespace ts
