/*
 * Turns the current scene into one touch at a time. beforeFrame first releases a finger still
 * down, then waits out the pause, and then picks a step by scene index. Those steps look up
 * objects by name or by click handler and end in tapWorld, which sends the press and sets the
 * state that the next call reads.
 */
#include "app/Autoplay.h"

#include <algorithm>

#include "level_play/GamePlayScript.h"
#include "platform/engine/Engine.h"
#include "platform/physics2d/Colliders.h"
#include "platform/scene/Button.h"
#include "platform/scene/GridLayout.h"
#include "platform/scene/ScrollView.h"
#include "screens/LevelSelectionManager.h"
#include "state/Glob.h"

namespace {

// Time between two touches: long enough for a button's effect to show.
constexpr double kPause = 0.35;

}  // namespace

void Autoplay::tapWorld(ts::Engine& engine, ts::Vec2 world) {
    // Kept in screen space so that the release lands exactly where the press did, even if the
    // camera or the object moves between the two frames.
    fingerAt_ = engine.services().camera().worldToScreen({world.x, world.y, 0.0f});
    pointer_({ts::PointerEvent::Type::Down, 0, fingerAt_, 1});
    fingerDown_ = true;
    readyAt_ = engine.time() + kPause;
}

// Matches the end of a handler's name, so "RetryBtnClick" fits whatever class name stands before
// it. With `under` null the whole scene is searched; false means nothing was tapped.
bool Autoplay::clickButton(ts::Engine& engine, std::string_view methodSuffix, ts::Object* under) {
    ts::Object* found = nullptr;
    auto visit = [&](ts::Object& o) {
        // The walk cannot be stopped from here, so the first match is kept and later buttons are
        // passed over.
        if (found != nullptr) return;
        auto* b = o.get<ts::Button>();
        if (b == nullptr || !b->interactable) return;
        for (const auto& l : b->onClick)
            if (l.name.size() >= methodSuffix.size() &&
                l.name.compare(l.name.size() - methodSuffix.size(), methodSuffix.size(),
                               methodSuffix) == 0)
                found = &o;
    };
    if (under != nullptr) {
        std::function<void(ts::Object&)> walk = [&](ts::Object& o) {
            // A hidden or destroyed object hides its whole subtree, so buttons on a closed panel
            // are not tapped.
            if (!o.activeSelf() || o.isDestroyed()) return;
            visit(o);
            for (ts::Object* c : o.children()) walk(*c);
        };
        walk(*under);
    } else {
        engine.walk(visit, true);
    }
    if (found == nullptr) return false;
    tapWorld(engine, found->worldPosition().xy());
    return true;
}

void Autoplay::chooseLevel(ts::Engine& engine) {
    int total = std::max(1, Glob::TotalLevel);
    // The first level is 0; after a win it is the one following the last selected, wrapping round:
    // with 10 levels, 4 gives 5 and 9 gives 0.
    int target = won_ == 0 ? 0 : (LevelSelectionManager::lvlselect + 1) % total;
    ts::Object* button = engine.find("Lvl" + std::to_string(target));
    if (button == nullptr) {
        // A long list keeps buttons only for the rows in sight: bring the level's row in (or
        // the buttons are still being made); the next frame taps it.
        engine.walk(
            [&](ts::Object& o) {
                auto* grid = o.get<ts::GridLayout>();
                auto* view = o.parent() != nullptr ? o.parent()->get<ts::ScrollView>() : nullptr;
                if (grid != nullptr && grid->recycles() && view != nullptr)
                    view->revealItem(target, 0.0f);
            },
            true);
        return;
    }
    // Scroll the list so the button is in view, as a player's drag would.
    for (ts::Object* p = button->parent(); p != nullptr; p = p->parent()) {
        if (auto* view = p->get<ts::ScrollView>()) {
            ts::Object* content = p->child(0);
            // Positions count up from the content's middle: 2000 high with the button at 200 gives
            // 800 from the top, and a view 600 high then scrolls to 500, which centres the button.
            float fromTop = content->size.y * 0.5f - button->localPosition.y;
            view->setOffset(fromTop - p->size.y * 0.5f);
            break;
        }
    }
    tapWorld(engine, button->worldPosition().xy());
}

// Prompts come before the picture, so a marker behind an open panel is not tapped. The win is
// counted when its next-level button is tapped.
void Autoplay::playLevel(ts::Engine& engine) {
    ts::Object* winCan = engine.find("WinCan");
    ts::Object* loseCan = engine.find("LoseCan");
    ts::Object* rateCan = engine.find("RateUsCan");
    if (rateCan != nullptr && clickButton(engine, "RatUsLaterBtnClick", rateCan)) return;
    if (winCan != nullptr) {
        if (clickButton(engine, "NextLvlLoadBtnClick", winCan)) ++won_;
        return;
    }
    if (loseCan != nullptr) {
        clickButton(engine, "RetryBtnClick", loseCan);
        return;
    }
    if (GamePlayScript::isStop || GamePlayScript::isnotanyclick) return;
    ts::Object* picture = engine.find("MainOriginalImg");
    if (picture == nullptr) return;
    for (ts::Object* marker : picture->children()) {
        if (marker->isDestroyed() || marker->tag() != "Circle" || GamePlayScript::isFound(*marker))
            continue;
        ts::Vec3 at = marker->worldPosition();
        if (auto* box = marker->get<ts::BoxCollider2D>()) {
            ts::Vec3 s = marker->worldScale();
            // The collider's offset is in the marker's own units: 10 at a world scale of 2 moves
            // the tap by 20.
            at = at + ts::Vec3{box->offset.x * s.x, box->offset.y * s.y, 0.0f};
        }
        tapWorld(engine, at.xy());
        return;
    }
}

void Autoplay::beforeFrame(ts::Engine& engine) {
    // The release ignores the pause and takes a call of its own, so a press and its release never
    // share a frame.
    if (fingerDown_) {
        pointer_({ts::PointerEvent::Type::Up, 0, fingerAt_, 1});
        fingerDown_ = false;
        return;
    }
    if (finished() || engine.time() < readyAt_) return;
    switch (engine.scene().index) {
        case 1:
            clickButton(engine, "HomeManagerScript.PlayBtnClick", nullptr);
            break;
        case 2:
            chooseLevel(engine);
            break;
        case 3:
            playLevel(engine);
            break;
        default:
            break;
    }
}
