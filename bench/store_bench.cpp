// What one frame's commit of the stored keys costs: ten writes and a commit, on a real file.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "platform/log/Log.h"
#include "platform/store/Store.h"

namespace {

namespace fs = std::filesystem;

class TempFolder {
  public:
    explicit TempFolder(const std::string& name)
        : path_(fs::temp_directory_path() / (name + "_" + std::to_string(::getpid()))) {
        fs::remove_all(path_);
    }
    ~TempFolder() { fs::remove_all(path_); }
    const fs::path& path() const { return path_; }

  private:
    fs::path path_;
};

void writeFrame(ts::Store& store, int32_t frame) {
    static const std::string keys[10] = {"TipsCount", "StarCount", "LvlCount", "IsSound", "IsMusic",
                                         "LCoin0",    "LCoin1",    "LCoin2",   "LCoin3",  "LCoin4"};
    for (int k = 0; k < 10; ++k) store.setInt(keys[k], frame + k);
    store.commit();
}

void BM_FrameOfTenWritesOnFile(benchmark::State& state) {
    ts::log::setStderrEnabled(false);
    TempFolder folder("ts_store_bench");
    ts::Store store(folder.path());
    // A store the size of a full game: a key per level beside the settings.
    for (int level = 0; level < 500; ++level) store.setInt("LCoin" + std::to_string(level), 3);
    store.commit();
    int32_t frame = 0;
    for (auto _ : state) writeFrame(store, ++frame);
}
BENCHMARK(BM_FrameOfTenWritesOnFile)->Unit(benchmark::kMicrosecond);

void BM_FrameOfTenWritesInMemory(benchmark::State& state) {
    auto store = ts::Store::openInMemory();
    int32_t frame = 0;
    for (auto _ : state) writeFrame(*store, ++frame);
}
BENCHMARK(BM_FrameOfTenWritesInMemory)->Unit(benchmark::kMicrosecond);

// Most frames change nothing; their commit must cost next to nothing.
void BM_FrameWithoutChanges(benchmark::State& state) {
    ts::log::setStderrEnabled(false);
    TempFolder folder("ts_store_bench_idle");
    ts::Store store(folder.path());
    store.setInt("TipsCount", 5);
    store.commit();
    for (auto _ : state) {
        store.setInt("TipsCount", 5);
        store.commit();
    }
}
BENCHMARK(BM_FrameWithoutChanges);

}  // namespace

BENCHMARK_MAIN();
