// HttpClient's requests over the platform's Java HTTP stack (com.twinsight.engine.GameHttp): each
// GET runs on a Java thread and its outcome comes back as a Java message to a mailbox of this
// backend, which poll() reads on the main thread. Same time-out, body cap and result form as the
// curl backend.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "platform/java/JavaMailbox.h"
#include "platform/net/HttpBackend.h"
#include "platform/net/HttpClient.h"

namespace ts {

class JavaHttpBackend : public detail::HttpBackend,
                        public std::enable_shared_from_this<JavaHttpBackend> {
  public:
    JavaHttpBackend();
    // Requests in flight end as network errors, and Java drops them.
    ~JavaHttpBackend() override;
    JavaHttpBackend(const JavaHttpBackend&) = delete;
    JavaHttpBackend& operator=(const JavaHttpBackend&) = delete;

    std::unique_ptr<detail::HttpTransfer> start(const std::string& url,
                                                int timeoutSeconds) override;
    void poll() override;
    std::size_t activeCount() const override { return active_.size(); }

    // Called by a transfer destroyed while still in flight.
    void abandon(std::int64_t id);

  private:
    struct Transfer;
    void cancelInJava(std::int64_t id);

    java::JavaMailbox mailbox_;
    std::int64_t nextId_ = 1;
    std::map<std::int64_t, Transfer*> active_;
};

// An HttpClient over the Java backend. Needs the bridge attached (attachVm) and the natives of
// GameMessages registered; requests that cannot reach Java end at once as network errors.
std::unique_ptr<HttpClient> makeJavaHttpClient();

}  // namespace ts
