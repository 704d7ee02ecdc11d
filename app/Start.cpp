#include "app/Start.h"

#include <SDL.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <vector>
#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include "app/Player.h"
#include "app/Settings.h"
#include "platform/java/GameMessages.h"
#include "platform/java/JavaVm.h"
#include "platform/log/Log.h"

namespace {

// On a phone the bridge's VM is the one SDL's activity runs in; it is attached before any
// controller loads, so the advert bridge finds it on the first scene.
bool attachJavaVm() {
#ifdef __ANDROID__
    auto* env = static_cast<JNIEnv*>(SDL_AndroidGetJNIEnv());
    JavaVM* vm = nullptr;
    if (env == nullptr || env->GetJavaVM(&vm) != JNI_OK || vm == nullptr) {
        ts::log::error("start: no Java VM from SDL; the Java bridge stays off");
        return false;
    }
    ts::java::attachVm(vm);
    ts::java::setPlatformIsAndroid(true);
    try {
        // Advert callbacks and HTTP completions come back through GameMessages.sendMessage.
        ts::java::registerNatives();
    } catch (const std::exception& error) {
        ts::log::error(std::string("start: Java messages stay off: ") + error.what());
    }
#endif
    return true;
}

}  // namespace

int twinsightStart(int argc, char* argv[]) {
    auto started = std::chrono::steady_clock::now();
#if defined(__GLIBC__)
    // Pictures are megabytes each. glibc raises its mmap threshold past the size of the first
    // one freed, so later ones come from the heap, which keeps its peak for good: a fixed
    // threshold maps each picture on its own and gives it back when it goes. The software
    // renderer's scratch copies, made and freed every frame, stay in a heap that is not
    // trimmed back each time (that cost a page fault per page per frame).
    mallopt(M_MMAP_THRESHOLD, 2 * 1024 * 1024);
    mallopt(M_TRIM_THRESHOLD, 8 * 1024 * 1024);
#endif
    std::vector<std::string> args(argv + (argc > 0 ? 1 : 0), argv + argc);
    Settings::Parsed parsed = Settings::parse(args);
    if (!parsed.settings) {
        std::fprintf(stderr, "twinsight: %s (see --help)\n", parsed.error.c_str());
        return Player::kBadInput;
    }
    if (parsed.settings->help) {
        std::fputs(Settings::usage().c_str(), stdout);
        return Player::kOk;
    }
    if (parsed.settings->version) {
        std::puts(Settings::versionLine().c_str());
        return Player::kOk;
    }
    attachJavaVm();
    return Player(std::move(*parsed.settings), started).run();
}
