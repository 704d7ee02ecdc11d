// A TLS server on 127.0.0.1 with a certificate made for the test and signed by itself, run as the
// `openssl s_server` command. No CA vouches for it, so a verifying client must refuse it.
#pragma once

#include <sys/types.h>

#include <filesystem>
#include <string>

namespace ts::testing {

class SelfSignedTlsServer {
  public:
    // Throws std::runtime_error when the key, certificate or server cannot be made.
    SelfSignedTlsServer();
    ~SelfSignedTlsServer();
    SelfSignedTlsServer(const SelfSignedTlsServer&) = delete;
    SelfSignedTlsServer& operator=(const SelfSignedTlsServer&) = delete;

    std::string url() const { return "https://127.0.0.1:" + std::to_string(port_) + "/"; }

  private:
    std::filesystem::path folder_;
    pid_t server_ = -1;
    int output_ = -1;
    int port_ = 0;
};

}  // namespace ts::testing
