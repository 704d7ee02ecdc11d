#include "platform/resources/BackgroundLoader.h"

#include <SDL_thread.h>

#if defined(__linux__)
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>
#endif

#include "platform/log/Log.h"

namespace ts {

namespace {

size_t laneIndex(BackgroundLoader::Lane lane) {
    return lane == BackgroundLoader::Lane::Soon ? 0 : 1;
}

// Work nobody waits for yields to the frame loop and to the decoding of pictures a screen is
// about to show (the nice value of a phone's background work). Linux keeps it per thread.
void lowerThisThreadsPriority() {
#if defined(__linux__)
    constexpr int kBackgroundNice = 10;
    const auto tid = static_cast<id_t>(syscall(SYS_gettid));
    if (setpriority(PRIO_PROCESS, tid, kBackgroundNice) != 0)
        log::warning("background loader: cannot lower a worker's priority");
#endif
}

}  // namespace

BackgroundLoader& BackgroundLoader::instance() {
    static BackgroundLoader loader;
    return loader;
}

BackgroundLoader::~BackgroundLoader() {
    {
        std::lock_guard lock(mutex_);
        stop_ = true;
        for (auto& jobs : jobs_) jobs.clear();
    }
    for (auto& wake : wake_) wake.notify_all();
    for (auto& threads : threads_)
        for (auto& t : threads) t.join();
}

void BackgroundLoader::submit(std::function<void()> job, Lane lane) {
    const size_t i = laneIndex(lane);
    {
        std::lock_guard lock(mutex_);
        if (stop_) return;
        jobs_[i].push_back(std::move(job));
        if (threads_[i].empty())
            for (int n = 0; n < kThreadsPerLane; ++n)
                threads_[i].emplace_back([this, lane] { run(lane); });
    }
    wake_[i].notify_one();
}

void BackgroundLoader::drain() {
    std::unique_lock lock(mutex_);
    idle_.wait(lock, [this] { return jobs_[0].empty() && jobs_[1].empty() && busy_ == 0; });
}

void BackgroundLoader::run(Lane lane) {
    // SDL keeps per-thread state (the text of its last error, set by a failed decode) that only
    // its own threads free at their end; these are not its threads.
    struct SdlThreadState {
        ~SdlThreadState() { SDL_TLSCleanup(); }
    } sdlThreadState;
    if (lane == Lane::Whenever) lowerThisThreadsPriority();
    const size_t i = laneIndex(lane);
    for (;;) {
        std::function<void()> job;
        {
            std::unique_lock lock(mutex_);
            wake_[i].wait(lock, [this, i] { return stop_ || !jobs_[i].empty(); });
            if (stop_) return;
            job = std::move(jobs_[i].front());
            jobs_[i].pop_front();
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
