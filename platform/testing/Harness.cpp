/*
 * Drives a whole engine from test code, one fixed-length frame at a time by default. The
 * constructor resets the process-wide statics, builds the engine and plugs in the scripted input;
 * the run, load and tap methods then advance it by stepping frames. A tap goes from layout units
 * to world to screen, is queued as pointer events and then stepped through.
 */
#include "platform/testing/Harness.h"

#include <atomic>
#include <random>

#include "platform/base/StaticReset.h"
#include "platform/log/Log.h"
#include "platform/net/Reachability.h"
#include "platform/resources/SpriteData.h"

namespace ts {

Harness::Harness(HarnessOptions options) : options_(std::move(options)) {
    StaticReset::resetAll();
    Reachability::setForceUnreachable(false);
    // As the player does: the log and the thumbnail cache go next to the store.
    if (!options_.dataDir.empty()) {
        log::setFile(options_.dataDir / "twinsight.log");
        SpriteData::setThumbnailFolder(options_.dataDir / "thumbnails");
    }
    EngineConfig config;
    config.contentRoot = options_.contentRoot;
    config.dataDir = options_.dataDir;
    config.scenes = options_.scenes;
    engine_ = std::make_unique<Engine>(std::move(config));
    engine_->services().camera().setScreenSize(540, 960);
    engine_->services().input().setSource(&input_);
}

Harness::~Harness() {
    // Destroyed by hand, because members go after this body and the engine would otherwise outlive
    // the reset of the statics.
    engine_.reset();
    StaticReset::resetAll();
}

void Harness::step(int frames) {
    for (int i = 0; i < frames; ++i) engine_->step(options_.dt);
}

void Harness::stepDt(double dt) {
    engine_->step(dt);
}

void Harness::runFor(double seconds) {
    // Repeated additions of 1/60 can end a hair below the target; the slack keeps one second at 60
    // frames instead of 61.
    double end = engine_->time() + seconds - 1e-9;
    while (engine_->time() < end) engine_->step(options_.dt);
}

bool Harness::runUntil(const std::function<bool()>& done, double maxSeconds) {
    double end = engine_->time() + maxSeconds;
    // Tested before the clock, so a condition that already holds costs no frame and one met by the
    // last step still counts.
    while (!done()) {
        if (engine_->time() >= end) return false;
        engine_->step(options_.dt);
    }
    return true;
}

void Harness::loadScene(int index) {
    engine_->loadScene(index);
    step();
}

void Harness::loadSceneFile(const std::string& path) {
    engine_->loadSceneFile(path);
    step();
}

Vec2 Harness::worldToScreen(Vec2 world) const {
    return engine_->services().camera().worldToScreen({world.x, world.y, 0.0f});
}

Vec2 Harness::layoutToScreen(Vec2 layout) const {
    return worldToScreen(layoutToWorld(layout));
}

void Harness::tapWorld(Vec2 world, int tapCount) {
    Vec2 s = worldToScreen(world);
    input_.down(0, s, tapCount);
    input_.up(0, s);
    step(2);
}

void Harness::tap(Vec2 layout, int tapCount) {
    tapWorld(layoutToWorld(layout), tapCount);
}

void Harness::click(const Object& object) {
    tapWorld(object.worldPosition().xy());
}

bool Harness::clickPath(const std::string& path) {
    Object* o = find(path);
    if (o == nullptr) return false;
    click(*o);
    return true;
}

TempDir::TempDir() {
    static std::atomic<int> counter{0};
    std::random_device rd;
    // The counter keeps two folders of one process apart even if the random number repeats.
    path_ = std::filesystem::temp_directory_path() /
            ("twinsight-test-" + std::to_string(rd()) + "-" + std::to_string(counter++));
    std::filesystem::create_directories(path_);
}

TempDir::~TempDir() {
    std::error_code ec;
    // With an error code a failed removal does not throw, which in a destructor would end the
    // program.
    std::filesystem::remove_all(path_, ec);
}

}  // namespace ts
