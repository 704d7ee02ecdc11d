// The engine: owns the objects of the current scene and the survivors, runs the frame loop in
// a fixed order, and holds the services (store, resources, input, audio, network...).
#pragma once

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <limits>
#include <list>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Object.h"
#include "platform/core/Task.h"
#include "platform/core/World.h"
#include "platform/engine/Services.h"
#include "platform/scene/UiEvents.h"

namespace ts {

class Button;
struct ButtonLook;
class Controller;
struct MethodInfo;

struct TaskState {
    Task::Handle handle;
    ObjectHandle owner;
    Controller* controller = nullptr;
    std::string name;
    WaitKind kind = WaitKind::None;
    double due = 0.0;
    uint64_t frame = 0;  // the frame in which the wait began
    Function<bool()> until;
    bool cancelled = false;
};

// Where the run of scenes stands.
struct SceneState {
    int index = -1;
    std::string name;
    // The buttons the current scene names for the back key (object paths).
    std::vector<std::string> back;
    // Scene loads performed so far, and when the last of them was asked for (wall clock): the
    // player reports how long a scene took to reach the screen.
    uint64_t loaded = 0;
    std::chrono::steady_clock::time_point lastAskedAt;
    // Why the run cannot go on (a scene that every other one falls back to failed); empty
    // while it can.
    std::string fatalError;
};

class Engine : public World {
  public:
    explicit Engine(EngineConfig config);
    // With content opened before the engine could be made (the player opens it before the
    // window, so that the first scene's pictures decode while SDL starts); `opened` must have
    // config.contentRoot as its root.
    Engine(EngineConfig config, Resources opened);
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    static Engine& current();

    // --- objects
    Object& createObject(std::string name, Object* parent = nullptr) override;
    // Marks at once (delay 0) or when the delay has run out; removed at the end of that frame.
    void destroy(Object& object, double delay = 0.0);
    void keepAcrossScenes(Object& object);
    // Clones a template below `parent` (null: a root of the current scene) and runs its load
    // steps now; null when the template is missing or invalid (logged).
    Object* instantiate(std::string_view templatePath, Object* parent = nullptr);
    // The first active object of that name, survivors first.
    Object* find(std::string_view name) const;
    Object* findPath(std::string_view path) const;
    std::vector<Object*> roots() const;
    // The live object behind a handle, or null.
    Object* objectFor(ObjectHandle handle) const override;
    void reparent(Object& object, Object* parent) override;
    // Every live object, survivors first, depth first in drawing order.
    void walk(const std::function<void(Object&)>& fn, bool activeOnly) const;

    // --- scenes
    void loadScene(int index);
    void reloadScene();
    // Loads a scene file that is not in the table (tests, tools), at the next frame.
    void loadSceneFile(std::string path);
    // The current scene: its index, name and back buttons, how many loads were done, and why
    // the run cannot go on.
    const SceneState& scene() const { return scene_; }
    void quit() { quitRequested_ = true; }
    bool quitRequested() const { return quitRequested_; }
    // A scene load waits for the next frame (the player starts that frame at once).
    bool sceneLoadPending() const { return pendingScene_.has_value(); }

    // --- the frame
    void step(double dt);
    double time() const { return time_; }
    float deltaTime() const { return static_cast<float>(deltaTime_); }
    uint64_t frameCount() const { return frame_; }
    void setPaused(bool paused);
    bool paused() const { return paused_; }

    // --- tasks and delayed calls
    // Running timed tasks (controllers start them through the World).
    size_t pendingTasks() const;

    // --- sleeping between frames
    // What the frame after this one is needed for. `now`: something moves or waits on frames
    // (an animation, particles, a gliding list, a task waiting a frame or a condition, a
    // transfer in flight, a scene to load, a picture to upload, a finger or key held, game code
    // that asked). Otherwise `at` is the game time of the first timed wait, delayed call, timed
    // destruction or asked-for wake; kNever: only input can change anything.
    static constexpr double kNever = std::numeric_limits<double>::infinity();
    struct Wake {
        bool now = true;
        double at = kNever;
    };
    // (Game code asks for frames through the World: requestFrame(), wakeAt().)
    Wake nextWake() const;

    // --- UI events: the selected object, and whether the current press began on a button
    UiEvents& ui() { return ui_; }

    // --- services: what the app fills in and the engine owns (store, content, languages,
    // HTTP, input, camera, mixer, device, random numbers, renderer, uploads, configuration)
    Services& services() { return services_; }
    // Called after every frame's render, with the frame's draw list (screenshots, automation).
    std::function<void()> afterRender;

    // --- layouts
    // The layout the scene is laid out in; it follows the camera's shape at the start of
    // every frame, and every object that has landscape rules moves with it (nothing is rebuilt).
    Orientation orientation() const { return laidOut_; }
    // Puts the objects below `root` (null: every object) in the current layout.
    void applyLayout(Object* root = nullptr);

  private:
    // The World's side of the engine, for the folders below it and for components (game code
    // with the engine itself uses the public functions above and services()).
    bool isAlive(ObjectHandle handle) const override;
    void walkClipped(const std::function<void(Object&, const Clip*)>& fn) const override;
    void startTask(Controller& owner, Task task, std::string_view name) override;
    void invoke(Controller& owner, std::string_view method, double delay) override;
    void scheduleWait(Task::Handle h, WaitKind kind, double seconds,
                      Function<bool()> until) override;
    void holdClock(Controller& owner, bool held) override;
    void requestFrame() override { frameRequested_ = true; }
    void wakeAt(double gameTime) override { wakeAt_ = std::min(wakeAt_, gameTime); }
    Resources& resources() override { return services_.resources(); }
    AudioBackend& audio() override { return services_.audio(); }
    Input& input() override { return services_.input(); }
    Camera& camera() override { return services_.camera(); }
    const Camera& camera() const override { return services_.camera(); }

    struct Slot {
        std::unique_ptr<Object> object;
        uint32_t generation = 1;
    };
    struct Invoke {
        ObjectHandle owner;
        Controller* controller;
        const MethodInfo* method;
        std::string name;
        double due;
        uint64_t frame;
    };
    struct TimedDestroy {
        ObjectHandle target;
        double due;
    };

    void advanceClock(double dt);
    void followScreenShape();
    void performSceneLoad();
    void markDestroyed(Object& object);
    void removeDestroyed();
    void destroyDue();
    void cancelOwnedBy(ObjectHandle owner);
    void runControllerSteps();
    void runLoadSteps(Object& root);
    void resumeTasks(bool endOfFrame);
    void sweepTasks();
    void runInvokes();
    void deliverJavaMessages();
    void advanceEffects();
    void render();
    // The buttons drawn as held and as lit in this frame.
    ButtonLook buttonLook();
    void finishTask(TaskState& t);

    uint32_t worldId_;
    std::vector<Slot> slots_;
    std::vector<uint32_t> freeSlots_;
    std::vector<Object*> persistentRoots_;
    std::vector<Object*> sceneRoots_;
    bool anyDestroyed_ = false;

    std::list<std::unique_ptr<TaskState>> tasks_;
    std::vector<Invoke> invokes_;
    std::vector<TimedDestroy> timedDestroys_;

    SceneState scene_;
    std::optional<std::string> pendingScene_;
    int pendingIndex_ = -1;
    std::chrono::steady_clock::time_point pendingAskedAt_;
    bool quitRequested_ = false;
    bool anySceneLoaded_ = false;

    double time_ = 0.0;
    double deltaTime_ = 0.0;
    uint64_t frame_ = 0;
    bool paused_ = false;
    bool frameRequested_ = false;
    double wakeAt_ = kNever;

    UiEvents ui_;

    Services services_;
    Orientation laidOut_ = Orientation::Portrait;
    Vec2 laidOutHalf_{Camera::kHalfWidth, Camera::kHalfHeight};
};

}  // namespace ts
