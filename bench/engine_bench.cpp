// Engine costs that every frame and every scene load pays: controller steps over many
// objects, building a scene from its file, and a frame that writes and commits stored keys.
#include <benchmark/benchmark.h>

#include <fstream>

#include "platform/engine/Engine.h"
#include "platform/log/Log.h"
#include "platform/scene/Image.h"
#include "platform/testing/Harness.h"

namespace {

// Gives each benched object a small job per frame: the new x depends on the last one, so a step
// does a real write for every object.
class Spinner : public ts::Controller {
    TS_CONTROLLER(Spinner)
  public:
    static void describe(ts::Describe<Spinner>& d) { d.field("speed", &Spinner::speed); }
    void frame() override { object().localPosition.x += speed * ts::Time::deltaTime(); }
    float speed = 1.0f;
};

// Builds the scene text with all the objects as children of one Canvas. The x position wraps every
// 100 objects, so object 250 sits at x 50.
std::string sceneWith(int objects) {
    std::string s =
        R"({"format":1,"name":"Bench","objects":[{"name":"Canvas","scale":[0.01,0.01,1],"children":[)";
    for (int i = 0; i < objects; ++i) {
        if (i) s += ",";
        s +=
            R"({"name":"O)" + std::to_string(i) + R"(","pos":[)" + std::to_string(i % 100) +
            R"(,0],"size":[10,10],"components":[{"type":"Image","color":[1,0,0,1]},{"type":"Spinner","fields":{"speed":2.0}}]})";
    }
    // Closes, in order, the children list, the Canvas, the objects list and the scene itself.
    return s + "]}]}";
}

struct Fixture {
    explicit Fixture(int objects) {
        ts::log::setStderrEnabled(false);
        ts::registerController<Spinner>("Spinner");
        std::filesystem::create_directories(dir.path() / "scenes");
        // The unnamed stream closes at the end of this statement, so the scene is fully on disk
        // before the harness is made.
        std::ofstream(dir.path() / "scenes/bench.json") << sceneWith(objects);
        harness = std::make_unique<ts::Harness>(
            ts::HarnessOptions{dir.path(), {}, {"scenes/bench.json"}});
    }
    // Declared before the harness and so destroyed after it: the folder outlives the engine that
    // uses it.
    ts::TempDir dir;
    std::unique_ptr<ts::Harness> harness;
};

void BM_FrameOf1000ObjectsWithControllers(benchmark::State& state) {
    Fixture f(1000);
    // Loading stays outside the loop, so only the steps are timed.
    f.harness->loadScene(0);
    for (auto _ : state) f.harness->step();
}
BENCHMARK(BM_FrameOf1000ObjectsWithControllers)->Unit(benchmark::kMicrosecond);

void BM_LoadSceneOf500Objects(benchmark::State& state) {
    Fixture f(500);
    for (auto _ : state) {
        f.harness->engine().loadScene(0);
        // Timed together with the load, so the cost of the first step after it counts too.
        f.harness->step();
    }
}
BENCHMARK(BM_LoadSceneOf500Objects)->Unit(benchmark::kMicrosecond);

void BM_FrameWriting10KeysAndCommitting(benchmark::State& state) {
    ts::log::setStderrEnabled(false);
    ts::TempDir data;
    ts::Harness h({data.path(), data.path(), {}});
    int v = 0;
    for (auto _ : state) {
        // The counter never restarts, so no key is given its old value again: Key0 gets 1 in the
        // first frame and 11 in the second.
        for (int k = 0; k < 10; ++k) ts::Prefs::setInt("Key" + std::to_string(k), ++v);
        h.step();
    }
}
BENCHMARK(BM_FrameWriting10KeysAndCommitting)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
