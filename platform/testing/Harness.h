// A headless engine for tests: no window, silent audio, fixed-dt frames, scripted touches in
// layout units (the 1080 x 1920 canvas, origin at its centre, y up) and keys.
#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Api.h"
#include "platform/engine/Engine.h"
#include "platform/testing/ScriptedInput.h"

namespace ts {

struct HarnessOptions {
    std::filesystem::path contentRoot;
    std::filesystem::path dataDir;  // empty: in-memory store
    std::vector<std::string> scenes;
    double dt = 1.0 / 60.0;
};

class Harness {
  public:
    explicit Harness(HarnessOptions options);
    ~Harness();

    Engine& engine() { return *engine_; }
    ScriptedInput& input() { return input_; }

    void step(int frames = 1);
    void stepDt(double dt);
    void runFor(double seconds);
    // Steps until `done` holds; false when `maxSeconds` of game time pass first.
    bool runUntil(const std::function<bool()>& done, double maxSeconds);
    // Loads a scene by index (or file) and steps one frame so its load steps have run.
    void loadScene(int index);
    void loadSceneFile(const std::string& path);

    static Vec2 layoutToWorld(Vec2 layout) { return layout * 0.01f; }
    Vec2 layoutToScreen(Vec2 layout) const;
    Vec2 worldToScreen(Vec2 world) const;

    // One finger down in this frame and up in the next, at a layout point.
    void tap(Vec2 layout, int tapCount = 1);
    void tapWorld(Vec2 world, int tapCount = 1);
    // Taps the centre of an object's rectangle (a button).
    void click(const Object& object);
    bool clickPath(const std::string& path);

    Object* find(const std::string& path) const { return engine_->findPath(path); }
    double dt() const { return options_.dt; }

  private:
    HarnessOptions options_;
    ScriptedInput input_;
    std::unique_ptr<Engine> engine_;
};

// A fresh temporary folder, removed with the object.
class TempDir {
  public:
    TempDir();
    ~TempDir();
    const std::filesystem::path& path() const { return path_; }

  private:
    std::filesystem::path path_;
};

}  // namespace ts
