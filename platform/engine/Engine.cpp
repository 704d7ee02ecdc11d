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
    : worldId_(gNextWorld++), services_(std::move(config), std::move(opened)) {
    makeCurrent();
    slots_.reserve(1024);
}

Engine::~Engine() {
    // Tasks first: their frames may hold requests and references into objects.
    for (auto& t : tasks_)
        if (t->handle) t->handle.destroy();
    tasks_.clear();
    services_.store().commit();
    sceneRoots_.clear();
    persistentRoots_.clear();
    slots_.clear();
    forgetCurrent();
}

Engine& Engine::current() {
    // The engine is the only kind of world.
    return static_cast<Engine&>(World::current());
}

// The frame order that game code and tests rely on.
void Engine::step(double dt) {
    makeCurrent();
    advanceClock(dt);
    if (pendingScene_) performSceneLoad();
    followScreenShape();
    // Input, the network, then messages from Java.
    services_.input().sample(time_);
    services_.http().poll();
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
    services_.store().commit();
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
    Renderer* renderer = services_.renderer();
    if (renderer != nullptr && !pendingScene_)
        renderer->render(DrawListBuilder::build(*this, buttonLook()), services_.camera());
    if (afterRender) afterRender();
    services_.uploadOneDecoded(pendingScene_.has_value());
}

ButtonLook Engine::buttonLook() {
    ButtonLook look;
    const Input& input = services_.input();
    auto interactable = [](const Button* b) { return b != nullptr && b->interactable; };
    // Held: while the press that began on it stays on it.
    if (Object* held = ui_.pressedButton(*this); held != nullptr && input.pointerHeld()) {
        Button* under = buttonAt(*this, input.pointerPosition());
        if (interactable(under) && &under->object() == held) look.pressed = held;
    }
    if (const std::optional<Vec2>& at = input.hoverPosition(); at && !input.pointerHeld()) {
        Button* under = buttonAt(*this, *at);
        if (interactable(under)) look.hovered = &under->object();
    }
    return look;
}

void Engine::setPaused(bool paused) {
    if (paused == paused_) return;
    paused_ = paused;
    services_.store().commit();
    services_.audio().setPaused(paused);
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
    services_.store().commit();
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
}  // namespace ts
