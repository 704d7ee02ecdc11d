// A shared library opened at run time instead of linked, so that the loader does not map and
// relocate it (and everything it depends on) before main(). It stays open for the rest of the
// process: what it hands out may outlive any one user. Its functions are looked up by name.
#pragma once

#include <dlfcn.h>

#include <initializer_list>
#include <string>
#include <utility>

namespace ts::detail {

class SharedLibrary {
  public:
    // Opens the first of `names` that loads. `what` names the library in what `error` is set
    // to when that fails or a function is missing ("libcurl has no curl_easy_init").
    SharedLibrary(std::initializer_list<const char*> names, std::string what, std::string& error)
        : what_(std::move(what)), error_(error) {
        for (const char* name : names)
            if ((handle_ = dlopen(name, RTLD_NOW | RTLD_LOCAL)) != nullptr) return;
        const char* why = dlerror();
        error_ = what_ + " cannot be opened (" + (why != nullptr ? why : "not found") + ")";
    }

    bool opened() const { return handle_ != nullptr; }

    // Points `function` at the library's function `name`; false when the library has none.
    template <typename Function>
    bool lookUp(const char* name, Function& function) {
        void* symbol = handle_ != nullptr ? dlsym(handle_, name) : nullptr;
        if (symbol == nullptr) {
            error_ = what_ + " has no " + name;
            return false;
        }
        function = reinterpret_cast<Function>(symbol);
        return true;
    }

  private:
    void* handle_ = nullptr;
    std::string what_;
    std::string& error_;
};

}  // namespace ts::detail
