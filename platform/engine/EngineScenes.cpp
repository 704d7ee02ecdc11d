// Scene loads (requested at any time, carried out at the start of the next frame), template
// clones, the load steps of the controllers they bring, and the switch between the layouts.
#include <algorithm>
#include <functional>

#include "platform/core/Controller.h"
#include "platform/engine/Engine.h"
#include "platform/loader/SceneLoader.h"
#include "platform/log/Log.h"
#include "platform/scene/GridLayout.h"
#include "platform/scene/LayoutRules.h"
#include "platform/scene/ScrollView.h"

namespace ts {

// Turns scene and template files into live objects and keeps their placement in step with the
// screen's shape. A load request only records a path, an index and a time; performSceneLoad later
// clears the old scene roots, builds the new ones, lays them out and then runs the controllers'
// load steps. A template clone takes the same route at once, below a given parent. Layout comes
// before load steps, so that controllers start from final positions. When the screen changes,
// applyLayout runs over all the roots and scrolled lists are put back to the item they showed.
Object* Engine::instantiate(std::string_view templatePath, Object* parent) {
    auto file = services_.resources().templateFile(templatePath);
    if (file == nullptr) return nullptr;
    std::vector<Object*> built = SceneLoader::build(*this, *file, parent);
    if (built.empty()) return nullptr;
    applyLayout(built.front());
    runLoadSteps(*built.front());
    return built.front();
}

// The last request before the load wins, as each overwrites the pending one. A bad index leaves an
// earlier request standing.
void Engine::loadScene(int index) {
    if (index < 0 || index >= static_cast<int>(services_.config().scenes.size())) {
        log::error("loadScene: no scene with index " + std::to_string(index));
        return;
    }
    pendingScene_ = services_.config().scenes[static_cast<size_t>(index)];
    pendingIndex_ = index;
    pendingAskedAt_ = std::chrono::steady_clock::now();
}

// Does nothing for a scene loaded by file path, whose index is -1.
void Engine::reloadScene() {
    if (scene_.index >= 0) loadScene(scene_.index);
}

void Engine::loadSceneFile(std::string path) {
    pendingScene_ = std::move(path);
    pendingIndex_ = -1;
    pendingAskedAt_ = std::chrono::steady_clock::now();
}

// Needs a pending scene, since pendingScene_ is read without a check.
void Engine::performSceneLoad() {
    std::string path = *pendingScene_;
    int index = pendingIndex_;
    // Cleared before any work, so that a request made by a load step or by the fallback below
    // survives for the next load.
    pendingScene_.reset();
    scene_.lastAskedAt = pendingAskedAt_;
    ++scene_.loaded;

    // Only scene roots go; persistent trees live on into the new scene.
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
        // With home scene 0, a failure of scene 3 requests scene 0. If that fails too, index
        // equals home and the error becomes fatal instead of being retried for ever.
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
    // All roots are laid out before the first load step, which may look at objects under another
    // root.
    for (Object* r : built) applyLayout(r);
    // A load step may have destroyed a later root; it is only marked by then, so reading its flag
    // is still valid.
    for (Object* r : built)
        if (!r->destroyed_) runLoadSteps(*r);
    services_.resources().releaseUnusedSprites();
}

// Controllers are gathered first, parents before children, because a load step may add objects or
// components to what is being walked. Those on inactive objects are left unloaded.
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
        // Set before the call, so a nested run started from within load does not load the same
        // controller again.
        c->loaded_ = true;
        guarded(std::string(c->typeName()) + ".load", [c] { c->load(); });
    }
}

}  // namespace ts

namespace ts {

namespace {

// A list scrolled down to some level shows that level in its top row in the other layout too,
// whatever the columns become.
struct ScrolledList {
    ScrollView* view;
    GridLayout* grid;
    int first;  // the first item of the top row shown

    // The grid is arranged first so that columns and row height belong to the new layout. Item 12,
    // first of row 4 with 3 columns, falls in row 2 with 5 columns, which starts at item 10.
    void showFirstAtTop() const {
        grid->arrange();
        int row = first / std::max(1, grid->columns);
        view->setOffset(static_cast<float>(row) * view->rowHeight());
    }
};

std::vector<ScrolledList> scrolledLists(const Engine& engine) {
    std::vector<ScrolledList> lists;
    engine.walk(
        [&](Object& o) {
            auto* view = o.get<ScrollView>();
            Object* content = view != nullptr ? o.child(0) : nullptr;
            auto* grid = content != nullptr ? content->get<GridLayout>() : nullptr;
            if (grid == nullptr || view->rowHeight() <= 0.0f) return;
            // Rounds to the nearest row: at a row height of 100, offset 240 gives row 2 and 250
            // gives row 3.
            int row = static_cast<int>(view->offset() / view->rowHeight() + 0.5f);
            lists.push_back({view, grid, row * std::max(1, grid->columns)});
        },
        false);
    return lists;
}

}  // namespace

// Also lays out again when only the canvas size changes. The new shape is stored before
// applyLayout, which reads it from these fields.
void Engine::followScreenShape() {
    Orientation now = services_.camera().orientation();
    Vec2 half = services_.camera().canvasHalfSize();
    if (now == laidOut_ && half == laidOutHalf_) return;
    bool flipped = now != laidOut_;
    laidOut_ = now;
    laidOutHalf_ = half;
    if (flipped)
        log::info(now == Orientation::Landscape ? "layout: landscape" : "layout: portrait");
    applyLayout(nullptr);
}

// A null root means every tree. Inactive objects are placed too, so they are right when switched
// on.
void Engine::applyLayout(Object* root) {
    const bool landscape = laidOut_ == Orientation::Landscape;
    std::vector<LayoutRules*> placed;
    // Parents before children: a child's anchors are taken on its parent's final rectangle.
    std::function<void(Object&)> visit = [&](Object& o) {
        if (o.destroyed_) return;
        if (auto* rules = o.get<LayoutRules>()) {
            if (!landscape) {
                rules->toPortrait();
            } else {
                // A root's rules are read in its own units, on the whole canvas.
                Vec2 parent = o.parent_ != nullptr ? o.parent_->size
                                                   : Vec2{laidOutHalf_.x * 2.0f / o.localScale.x,
                                                          laidOutHalf_.y * 2.0f / o.localScale.y};
                rules->toLandscape(parent);
                placed.push_back(rules);
            }
        }
        for (Object* c : o.children_) visit(*c);
    };
    // Taken before any rule runs, while offsets and columns still belong to the old layout.
    std::vector<ScrolledList> lists =
        root == nullptr ? scrolledLists(*this) : std::vector<ScrolledList>{};
    if (root != nullptr) {
        visit(*root);
    } else {
        for (Object* r : persistentRoots_) visit(*r);
        for (Object* r : sceneRoots_) visit(*r);
    }
    // Matching waits until everything is placed, as a target may come later in the walk than the
    // object that follows it.
    for (LayoutRules* rules : placed)
        if (!rules->match.empty()) rules->matchTarget(findPath(rules->match));
    for (const ScrolledList& l : lists) l.showFirstAtTop();
}

}  // namespace ts
