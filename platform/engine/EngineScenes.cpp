// Scene loads (requested at any time, carried out at the start of the next frame), template
// clones, and the load steps of the controllers they bring.
#include "platform/core/Controller.h"
#include "platform/engine/Engine.h"
#include "platform/loader/SceneLoader.h"
#include "platform/log/Log.h"

namespace ts {

Object* Engine::instantiate(std::string_view templatePath, Object* parent) {
    auto file = services_.resources().templateFile(templatePath);
    if (file == nullptr) return nullptr;
    std::vector<Object*> built = SceneLoader::build(*this, *file, parent);
    if (built.empty()) return nullptr;
    runLoadSteps(*built.front());
    return built.front();
}

void Engine::loadScene(int index) {
    if (index < 0 || index >= static_cast<int>(services_.config().scenes.size())) {
        log::error("loadScene: no scene with index " + std::to_string(index));
        return;
    }
    pendingScene_ = services_.config().scenes[static_cast<size_t>(index)];
    pendingIndex_ = index;
    pendingAskedAt_ = std::chrono::steady_clock::now();
}

void Engine::reloadScene() {
    if (scene_.index >= 0) loadScene(scene_.index);
}

void Engine::loadSceneFile(std::string path) {
    pendingScene_ = std::move(path);
    pendingIndex_ = -1;
    pendingAskedAt_ = std::chrono::steady_clock::now();
}

void Engine::performSceneLoad() {
    std::string path = *pendingScene_;
    int index = pendingIndex_;
    pendingScene_.reset();
    scene_.lastAskedAt = pendingAskedAt_;
    ++scene_.loaded;

    for (Object* r : sceneRoots_) markDestroyed(*r);
    removeDestroyed();
    timedDestroys_.clear();
    ui_.forgetPress();

    scene_.index = index;
    scene_.name.clear();
    scene_.back.clear();
    std::string error;
    std::shared_ptr<const SceneFile> file = services_.resources().sceneFile(path, &error);
    if (file == nullptr) {
        const int home = services_.config().homeScene;
        const bool fallback = home >= 0 && index != home && anySceneLoaded_ &&
                              home < static_cast<int>(services_.config().scenes.size());
        if (fallback) {
            log::error("cannot load scene: " + error + "; back to the home screen");
            loadScene(home);
        } else {
            log::error("cannot load scene: " + error);
            // Without a way back, the screen would stay empty for good.
            if (home >= 0) scene_.fatalError = "cannot load scene: " + error;
        }
        return;
    }
    anySceneLoaded_ = true;
    scene_.name = file->name;
    scene_.back = file->back;
    std::vector<Object*> built = SceneLoader::build(*this, *file, nullptr);
    for (Object* r : built)
        if (!r->destroyed_) runLoadSteps(*r);
    services_.resources().releaseUnusedSprites();
}

void Engine::runLoadSteps(Object& root) {
    std::vector<Controller*> ctrls;
    std::function<void(Object&)> visit = [&](Object& o) {
        if (o.destroyed_ || !o.active_) return;
        for (const auto& c : o.components())
            if (auto* k = asController(c.get()); k != nullptr && !k->loaded_) ctrls.push_back(k);
        for (Object* c : o.children_) visit(*c);
    };
    if (root.activeInHierarchy() || (root.parent_ == nullptr && root.active_)) visit(root);
    for (Controller* c : ctrls) {
        Ref<Controller> alive(c);
        if (!alive || c->loaded_) continue;
        c->loaded_ = true;
        guarded(std::string(c->typeName()) + ".load", [c] { c->load(); });
    }
}

}  // namespace ts
