// Two worker threads for slow loading work that must not hold up a frame: decoding pictures
// ahead of time and making thumbnails. Jobs start in the order they were queued; two pictures
// of one level decode side by side.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace ts {

class BackgroundLoader {
  public:
    static BackgroundLoader& instance();
    ~BackgroundLoader();

    void submit(std::function<void()> job);
    // Grows by one with every finished job: a renderer redraws when it changes.
    uint64_t completed() const { return completed_.load(); }
    // Waits until every queued job has run (tests, benchmarks).
    void drain();

  private:
    BackgroundLoader() = default;
    void run();

    std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable idle_;
    std::deque<std::function<void()>> jobs_;
    static constexpr int kThreads = 2;
    int busy_ = 0;
    bool stop_ = false;
    std::vector<std::thread> threads_;
    std::atomic<uint64_t> completed_{0};
};

}  // namespace ts
