#include "platform/engine/Engine.h"

#include <algorithm>

#include "platform/core/Controller.h"
#include "platform/engine/DrawListBuilder.h"
#include "platform/loader/SceneLoader.h"
#include "platform/log/Log.h"
#include "platform/scene/Button.h"
#include "platform/scene/ButtonHitTest.h"

namespace ts {

namespace {
uint32_t gNextWorld = 1;
}  // namespace

Engine::Engine(EngineConfig config) : Engine(std::move(config), Resources{}) {}

Engine::Engine(EngineConfig config, Resources opened)
    : config_(std::move(config)), worldId_(gNextWorld++), resources_(std::move(opened)) {
    makeCurrent();
    slots_.reserve(1024);
    if (!resources_.hasSceneParser()) resources_.setSceneParser(&SceneLoader::parse);
    if (resources_.contentRoot() != config_.contentRoot)
        resources_.setContentRoot(config_.contentRoot, config_.listedContentOnly);
    if (config_.dataDir.empty())
        store_ = Store::openInMemory();
    else
        store_ = std::make_unique<Store>(config_.dataDir);
    if (auto table = resources_.find("localization", {".json"})) {
        if (auto text = resources_.content().read(*table))
            localization_.loadText(*text);
        else
            log::error("Localization: cannot read " + resources_.content().describe(*table));
    }
    http_ = std::make_unique<HttpClient>();
    audio_ = std::make_unique<SilentAudio>();
    device_ = std::make_unique<DeviceServices>();
}

Engine::~Engine() {
    // Tasks first: their frames may hold requests and references into objects.
    for (auto& t : tasks_)
        if (t->handle) t->handle.destroy();
    tasks_.clear();
    if (store_) store_->commit();
    sceneRoots_.clear();
    persistentRoots_.clear();
    slots_.clear();
    forgetCurrent();
}

Engine& Engine::current() {
    // The engine is the only kind of world.
    return static_cast<Engine&>(World::current());
}

void Engine::setAudio(std::unique_ptr<AudioBackend> audio) {
    audio_ = std::move(audio);
}
void Engine::setDevice(std::unique_ptr<DeviceServices> device) {
    device_ = std::move(device);
}
void Engine::setHttp(std::unique_ptr<HttpClient> http) {
    http_ = std::move(http);
}

// The frame order that game code and tests rely on.
void Engine::step(double dt) {
    makeCurrent();
    advanceClock(dt);
    if (pendingScene_) performSceneLoad();
    followScreenShape();
    // Input, the network, then messages from Java.
    input_.sample(time_);
    http_->poll();
    deliverJavaMessages();
    ui_.process(*this, deltaTime_);
    // Start and frame steps, then timed tasks and delayed calls.
    runControllerSteps();
    resumeTasks(false);
    runInvokes();
    sweepTasks();
    // Animations and particles, then due destructions; the frame's writes are committed.
    advanceEffects();
    destroyDue();
    store_->commit();
    // Drawing, then end-of-frame waits.
    render();
    resumeTasks(true);
    sweepTasks();
    removeDestroyed();
}

void Engine::advanceClock(double dt) {
    // Requests for frames hold for the frame after the one they were made in.
    frameRequested_ = false;
    wakeAt_ = kNever;
    ++frame_;
    deltaTime_ = std::max(0.0, dt);
    time_ += deltaTime_;
}

void Engine::render() {
    // A frame that asked for another scene is not drawn: the next frame shows that scene, and
    // drawing this one would only make the player wait longer for it.
    if (renderer_ != nullptr && !pendingScene_) renderer_->render(buildDrawList(), camera_);
    if (afterRender) afterRender();
    uploadOneDecoded();
}

void Engine::uploadWhenDecoded(const Sprite& picture) {
    if (picture != nullptr && renderer_ != nullptr) uploads_.push_back(picture);
}

void Engine::uploadOneDecoded() {
    std::erase_if(uploads_, [](const auto& p) { return p.expired(); });
    if (renderer_ == nullptr || pendingScene_) return;
    auto ready = std::find_if(uploads_.begin(), uploads_.end(),
                              [](const auto& p) { return p.lock()->isDecoded(); });
    if (ready == uploads_.end()) return;
    Sprite picture = ready->lock();
    uploads_.erase(ready);
    renderer_->upload(*picture);
}

void Engine::setPaused(bool paused) {
    if (paused == paused_) return;
    paused_ = paused;
    store_->commit();
    audio_->setPaused(paused);
    std::vector<Controller*> ctrls;
    walk(
        [&](Object& o) {
            for (const auto& c : o.components())
                if (auto* k = asController(c.get())) ctrls.push_back(k);
        },
        false);
    for (Controller* c : ctrls) {
        Ref<Controller> alive(c);
        if (alive)
            guarded(std::string(c->typeName()) + ".onApplicationPause",
                    [c, paused] { c->onApplicationPause(paused); });
    }
    // What the controllers wrote as they paused is on disk too: a paused app may be killed
    // without another frame.
    store_->commit();
}
void Engine::runControllerSteps() {
    std::vector<Controller*> ctrls;
    walk(
        [&](Object& o) {
            for (const auto& c : o.components())
                if (auto* k = asController(c.get()); k != nullptr && k->enabled) ctrls.push_back(k);
        },
        true);
    for (Controller* c : ctrls) {
        Ref<Controller> alive(c);
        if (!alive || !c->object().activeInHierarchy()) continue;
        if (!c->loaded_) {
            c->loaded_ = true;
            guardedStep(*c, "load", [c] { c->load(); });
        }
        if (!c->started_ && alive) {
            c->started_ = true;
            guardedStep(*c, "start", [c] { c->start(); });
        }
    }
    for (Controller* c : ctrls) {
        Ref<Controller> alive(c);
        if (!alive || !c->started_ || !c->object().activeInHierarchy()) continue;
        guardedStep(*c, "frame", [c] { c->frame(); });
    }
}
Object* Engine::currentSelected() const {
    return ui_.currentSelected(*this);
}

void Engine::setCurrentSelected(Object* o) {
    ui_.setCurrentSelected(o);
}

Button* Engine::buttonAt(Vec2 screen) const {
    return ts::buttonAt(*this, screen);
}

Object* Engine::scrollViewAt(Vec2 screen) const {
    return ScrollDrag::viewAt(*this, screen);
}

ButtonLook Engine::buttonLook() const {
    ButtonLook look;
    auto interactable = [](const Button* b) { return b != nullptr && b->interactable; };
    // Held: while the press that began on it stays on it.
    if (Object* held = ui_.pressedButton(*this); held != nullptr && input_.pointerHeld()) {
        Button* under = buttonAt(input_.pointerPosition());
        if (interactable(under) && &under->object() == held) look.pressed = held;
    }
    if (const std::optional<Vec2>& at = input_.hoverPosition(); at && !input_.pointerHeld()) {
        Button* under = buttonAt(*at);
        if (interactable(under)) look.hovered = &under->object();
    }
    return look;
}

std::vector<DrawItem> Engine::buildDrawList() const {
    return DrawListBuilder::build(*this, buttonLook());
}

}  // namespace ts
