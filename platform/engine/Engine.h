// The engine: owns the objects of the current scene and the survivors, runs the frame loop in
// a fixed order, and holds the services (store, resources, input, audio, network...).
#pragma once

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

#include "platform/audio/AudioBackend.h"
#include "platform/base/Camera.h"
#include "platform/base/Random.h"
#include "platform/core/Object.h"
#include "platform/core/Task.h"
#include "platform/core/World.h"
#include "platform/device/Device.h"
#include "platform/engine/DrawListBuilder.h"
#include "platform/input/Input.h"
#include "platform/l10n/Localization.h"
#include "platform/net/HttpClient.h"
#include "platform/render/Renderer.h"
#include "platform/resources/Resources.h"
#include "platform/scene/UiEvents.h"
#include "platform/store/Store.h"

namespace ts {

class Button;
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
    std::function<bool()> until;
    bool cancelled = false;
};

struct EngineConfig {
    std::filesystem::path contentRoot;
    std::filesystem::path dataDir;    // empty: an in-memory store
    std::vector<std::string> scenes;  // scene files by index, paths below the content root
    // Only files the content's manifest lists exist (a phone's packaged assets); otherwise a
    // file the manifest does not know is still looked for (a user's own levels).
    bool listedContentOnly = false;
    // The scene a failed scene load falls back to (the home screen); -1: none. A failure of
    // that scene, or of the first scene of a run, leaves nothing to go on with: fatalError().
    int homeScene = -1;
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
    bool isAlive(ObjectHandle handle) const override;
    // The live object behind a handle, or null.
    Object* objectFor(ObjectHandle handle) const override;
    void reparent(Object& object, Object* parent) override;
    // Every live object, survivors first, depth first in drawing order.
    void walk(const std::function<void(Object&)>& fn, bool activeOnly) const;
    void walkClipped(const std::function<void(Object&, const Clip*)>& fn) const override;

    // --- scenes
    void loadScene(int index);
    void reloadScene();
    // Loads a scene file that is not in the table (tests, tools), at the next frame.
    void loadSceneFile(std::string path);
    int sceneIndex() const { return sceneIndex_; }
    const std::string& sceneName() const { return sceneName_; }
    // The buttons the current scene names for the back key (object paths).
    const std::vector<std::string>& sceneBackButtons() const { return sceneBack_; }
    int sceneCount() const { return static_cast<int>(config_.scenes.size()); }
    void quit() { quitRequested_ = true; }
    bool quitRequested() const { return quitRequested_; }
    // A scene load waits for the next frame (the player starts that frame at once).
    bool sceneLoadPending() const { return pendingScene_.has_value(); }
    // Scene loads performed so far, and when the last of them was asked for (wall clock): the
    // player reports how long a scene took to reach the screen.
    uint64_t scenesLoaded() const { return scenesLoaded_; }
    std::chrono::steady_clock::time_point lastSceneAskedAt() const { return loadedAskedAt_; }
    // Why the run cannot go on (a scene that every other one falls back to failed); empty
    // while it can.
    const std::string& fatalError() const { return fatalError_; }

    // --- the frame
    void step(double dt);
    double time() const { return time_; }
    float deltaTime() const { return static_cast<float>(deltaTime_); }
    uint64_t frameCount() const { return frame_; }
    void setPaused(bool paused);
    bool paused() const { return paused_; }

    // --- tasks and delayed calls
    void startTask(Controller& owner, Task task, std::string_view name) override;
    void invoke(Controller& owner, std::string_view method, double delay) override;
    void scheduleWait(Task::Handle h, WaitKind kind, double seconds,
                      std::function<bool()> until) override;
    void holdClock(Controller& owner, bool held) override;
    size_t pendingTasks() const;
    size_t pendingInvokes() const { return invokes_.size(); }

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
    Wake nextWake() const;
    // Game code that polls something in its frame step asks for the next frame, in every
    // frame it needs one; wakeAt() asks for a frame at a game time (a time-out it watches).
    void requestFrame() { frameRequested_ = true; }
    void wakeAt(double gameTime) { wakeAt_ = std::min(wakeAt_, gameTime); }

    // --- UI events
    Object* currentSelected() const;
    // True from a press that landed on an interactable button until the next press: such a
    // press belongs to the UI, and its release is no tap on what lies under the button.
    bool pressStartedOnButton() const { return ui_.pressStartedOnButton(); }
    void setCurrentSelected(Object* o);
    // The enabled button a press at this screen point would land on, or null.
    Button* buttonAt(Vec2 screen) const;
    // The topmost enabled scrolling viewport under this screen point, or null.
    Object* scrollViewAt(Vec2 screen) const;

    // --- services
    Store& store() { return *store_; }
    Resources& resources() override { return resources_; }
    Localization& localization() { return localization_; }
    HttpClient& http() { return *http_; }
    Input& input() override { return input_; }
    Camera& camera() override { return camera_; }
    const Camera& camera() const override { return camera_; }
    AudioBackend& audio() override { return *audio_; }
    DeviceServices& device() { return *device_; }
    Random& random() { return random_; }
    void setAudio(std::unique_ptr<AudioBackend> audio);
    void setDevice(std::unique_ptr<DeviceServices> device);
    // The platform's HTTP client (the Java one on Android) in place of the curl one; call it
    // before any request is made.
    void setHttp(std::unique_ptr<HttpClient> http);
    void setRenderer(Renderer* renderer) { renderer_ = renderer; }
    // The renderer gets this picture's texture made once its background decode is done, one
    // picture a frame, before anything draws it (Renderer::upload). Forgotten if the picture
    // goes first.
    void uploadWhenDecoded(const Sprite& picture);
    const EngineConfig& config() const { return config_; }
    // Called after every frame's render, with the frame's draw list (screenshots, automation).
    std::function<void()> afterRender;

    std::vector<DrawItem> buildDrawList() const;
    // The buttons drawn as held and as lit in this frame.
    ButtonLook buttonLook() const;

    // --- layouts
    // The layout the scene is laid out in; it follows the camera's shape at the start of
    // every frame, and every object that has landscape rules moves with it (nothing is rebuilt).
    Orientation orientation() const { return laidOut_; }
    // Puts the objects below `root` (null: every object) in the current layout.
    void applyLayout(Object* root = nullptr);

  private:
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
    void uploadOneDecoded();
    void finishTask(TaskState& t);

    EngineConfig config_;
    uint32_t worldId_;
    std::vector<Slot> slots_;
    std::vector<uint32_t> freeSlots_;
    std::vector<Object*> persistentRoots_;
    std::vector<Object*> sceneRoots_;
    bool anyDestroyed_ = false;

    std::list<std::unique_ptr<TaskState>> tasks_;
    std::vector<Invoke> invokes_;
    std::vector<TimedDestroy> timedDestroys_;

    int sceneIndex_ = -1;
    std::string sceneName_;
    std::vector<std::string> sceneBack_;
    std::optional<std::string> pendingScene_;
    int pendingIndex_ = -1;
    std::chrono::steady_clock::time_point pendingAskedAt_;
    std::chrono::steady_clock::time_point loadedAskedAt_;
    uint64_t scenesLoaded_ = 0;
    bool quitRequested_ = false;
    std::string fatalError_;
    bool anySceneLoaded_ = false;

    double time_ = 0.0;
    double deltaTime_ = 0.0;
    uint64_t frame_ = 0;
    bool paused_ = false;
    bool frameRequested_ = false;
    double wakeAt_ = kNever;

    UiEvents ui_;

    std::unique_ptr<Store> store_;
    Resources resources_;
    Localization localization_;
    std::unique_ptr<HttpClient> http_;
    Input input_;
    Camera camera_;
    Orientation laidOut_ = Orientation::Portrait;
    Vec2 laidOutHalf_{Camera::kHalfWidth, Camera::kHalfHeight};
    std::unique_ptr<AudioBackend> audio_;
    std::unique_ptr<DeviceServices> device_;
    Random random_;
    Renderer* renderer_ = nullptr;
    std::vector<std::weak_ptr<const SpriteData>> uploads_;
};

}  // namespace ts
