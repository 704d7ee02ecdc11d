// Worker threads for slow loading work that must not hold up a frame. Two lanes: pictures a
// screen is about to show (the two pictures of a level decode side by side), and work nobody
// waits for (thumbnails of a level list), done by threads of low priority so that they take
// the CPU only when the frame loop leaves it, and never queue ahead of a level's pictures.
// Jobs of a lane start in the order they were queued.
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
    enum class Lane { Soon, Whenever };

    static BackgroundLoader& instance();
    ~BackgroundLoader();

    void submit(std::function<void()> job, Lane lane = Lane::Soon);
    // Grows by one with every finished job: a renderer redraws when it changes.
    uint64_t completed() const { return completed_.load(); }
    // Waits until every queued job of both lanes has run (tests, benchmarks).
    void drain();

  private:
    BackgroundLoader() = default;
    void run(Lane lane);

    static constexpr int kThreadsPerLane = 2;
    std::mutex mutex_;
    std::condition_variable wake_[2];
    std::condition_variable idle_;
    std::deque<std::function<void()>> jobs_[2];
    int busy_ = 0;
    bool stop_ = false;
    std::vector<std::thread> threads_[2];
    std::atomic<uint64_t> completed_{0};
};

}  // namespace ts
