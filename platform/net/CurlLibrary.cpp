#include "platform/net/CurlLibrary.h"

#include <mutex>

#include "platform/base/SharedLibrary.h"
#include "platform/log/Log.h"

namespace ts::detail {

namespace {

std::string gError;

const CurlLibrary* open() {
    // The OpenSSL build first, as the game is built against; the GnuTLS one has the same ABI.
    SharedLibrary lib({"libcurl.so.4", "libcurl-gnutls.so.4"}, "libcurl", gError);
    static CurlLibrary curl;
    bool ok = lib.opened() && lib.lookUp("curl_global_init", curl.global_init) &&
              lib.lookUp("curl_easy_init", curl.easy_init) &&
              lib.lookUp("curl_easy_setopt", curl.easy_setopt) &&
              lib.lookUp("curl_easy_getinfo", curl.easy_getinfo) &&
              lib.lookUp("curl_easy_strerror", curl.easy_strerror) &&
              lib.lookUp("curl_easy_cleanup", curl.easy_cleanup) &&
              lib.lookUp("curl_multi_init", curl.multi_init) &&
              lib.lookUp("curl_multi_add_handle", curl.multi_add_handle) &&
              lib.lookUp("curl_multi_remove_handle", curl.multi_remove_handle) &&
              lib.lookUp("curl_multi_perform", curl.multi_perform) &&
              lib.lookUp("curl_multi_info_read", curl.multi_info_read) &&
              lib.lookUp("curl_multi_cleanup", curl.multi_cleanup);
    if (!ok) {
        log::error("http: " + gError + "; every request fails");
        return nullptr;
    }
    // Kept open for the rest of the process: handles may outlive any one client.
    curl.global_init(CURL_GLOBAL_DEFAULT);
    return &curl;
}

}  // namespace

const CurlLibrary* CurlLibrary::get() {
    static std::once_flag once;
    static const CurlLibrary* library = nullptr;
    std::call_once(once, [] { library = open(); });
    return library;
}

const std::string& CurlLibrary::error() {
    get();
    return gError;
}

}  // namespace ts::detail
