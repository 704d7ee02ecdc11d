#include "platform/net/CurlLibrary.h"

#include <dlfcn.h>

#include <mutex>
#include <type_traits>

#include "platform/log/Log.h"

namespace ts::detail {

namespace {

std::string gError;

bool lookUp(void* lib, const char* name, auto& function) {
    void* symbol = dlsym(lib, name);
    if (symbol == nullptr) {
        gError = std::string("libcurl has no ") + name;
        return false;
    }
    function = reinterpret_cast<std::remove_reference_t<decltype(function)>>(symbol);
    return true;
}

const CurlLibrary* open() {
    // The OpenSSL build first, as the game is built against; the GnuTLS one has the same ABI.
    void* lib = nullptr;
    for (const char* name : {"libcurl.so.4", "libcurl-gnutls.so.4"})
        if ((lib = dlopen(name, RTLD_NOW | RTLD_LOCAL)) != nullptr) break;
    if (lib == nullptr) {
        const char* why = dlerror();
        gError = std::string("libcurl cannot be opened (") + (why ? why : "not found") + ")";
        log::error("http: " + gError + "; every request fails");
        return nullptr;
    }
    static CurlLibrary curl;
    bool ok = lookUp(lib, "curl_global_init", curl.global_init) &&
              lookUp(lib, "curl_easy_init", curl.easy_init) &&
              lookUp(lib, "curl_easy_setopt", curl.easy_setopt) &&
              lookUp(lib, "curl_easy_getinfo", curl.easy_getinfo) &&
              lookUp(lib, "curl_easy_strerror", curl.easy_strerror) &&
              lookUp(lib, "curl_easy_cleanup", curl.easy_cleanup) &&
              lookUp(lib, "curl_multi_init", curl.multi_init) &&
              lookUp(lib, "curl_multi_add_handle", curl.multi_add_handle) &&
              lookUp(lib, "curl_multi_remove_handle", curl.multi_remove_handle) &&
              lookUp(lib, "curl_multi_perform", curl.multi_perform) &&
              lookUp(lib, "curl_multi_info_read", curl.multi_info_read) &&
              lookUp(lib, "curl_multi_cleanup", curl.multi_cleanup);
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
