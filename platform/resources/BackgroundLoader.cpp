#include "platform/resources/BackgroundLoader.h"

#include <SDL_thread.h>

#include "platform/log/Log.h"

namespace ts {

BackgroundLoader& BackgroundLoader::instance() {
    static BackgroundLoader loader;
    return loader;
}

BackgroundLoader::~BackgroundLoader() {
    {
        std::lock_guard lock(mutex_);
        stop_ = true;
        jobs_.clear();
    }
    wake_.notify_all();
    for (auto& t : threads_) t.join();
}

void BackgroundLoader::submit(std::function<void()> job) {
    {
        std::lock_guard lock(mutex_);
        if (stop_) return;
        jobs_.push_back(std::move(job));
        if (threads_.empty())
            for (int i = 0; i < kThreads; ++i) threads_.emplace_back([this] { run(); });
    }
    wake_.notify_one();
}

void BackgroundLoader::drain() {
    std::unique_lock lock(mutex_);
    idle_.wait(lock, [this] { return jobs_.empty() && busy_ == 0; });
}

void BackgroundLoader::run() {
    // SDL keeps per-thread state (the text of its last error, set by a failed decode) that only
    // its own threads free at their end; these are not its threads.
    struct SdlThreadState {
        ~SdlThreadState() { SDL_TLSCleanup(); }
    } sdlThreadState;
    for (;;) {
        std::function<void()> job;
        {
            std::unique_lock lock(mutex_);
            wake_.wait(lock, [this] { return stop_ || !jobs_.empty(); });
            if (stop_) return;
            job = std::move(jobs_.front());
            jobs_.pop_front();
            ++busy_;
        }
        try {
            job();
        } catch (const std::exception& e) {
            log::error(std::string("background job failed: ") + e.what());
        }
        // What the job holds (a picture) is let go before anyone hears it is done.
        job = nullptr;
        {
            std::lock_guard lock(mutex_);
            --busy_;
        }
        completed_++;
        idle_.notify_all();
    }
}

}  // namespace ts
