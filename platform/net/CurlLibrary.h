// Internal: libcurl, opened when HTTP is first needed instead of when the game starts. Linked
// directly it brings some thirty libraries (TLS, Kerberos, LDAP, ...) that the loader maps and
// relocates before main(), about 5 ms of every start; the first request of a session comes
// seconds later, on the home screen.
#pragma once

#include <curl/curl.h>

#include <string>

namespace ts::detail {

struct CurlLibrary {
    CURLcode (*global_init)(long flags);
    CURL* (*easy_init)();
    CURLcode (*easy_setopt)(CURL* easy, CURLoption option, ...);
    CURLcode (*easy_getinfo)(CURL* easy, CURLINFO info, ...);
    const char* (*easy_strerror)(CURLcode code);
    void (*easy_cleanup)(CURL* easy);
    CURLM* (*multi_init)();
    CURLMcode (*multi_add_handle)(CURLM* multi, CURL* easy);
    CURLMcode (*multi_remove_handle)(CURLM* multi, CURL* easy);
    CURLMcode (*multi_perform)(CURLM* multi, int* running);
    CURLMsg* (*multi_info_read)(CURLM* multi, int* queued);
    CURLMcode (*multi_cleanup)(CURLM* multi);

    // The library, opened and initialised on the first call (which others wait for); null when
    // it cannot be opened, and error() says why.
    static const CurlLibrary* get();
    static const std::string& error();
};

}  // namespace ts::detail
