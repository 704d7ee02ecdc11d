// GamePlayScript: judging a single tap on the board, and the header labels.
#include "level_play/GamePlayParts.h"
#include "level_play/GamePlayScript.h"
#include "platform/base/Camera.h"
#include "platform/device/Device.h"
#include "platform/fx/Animator.h"
#include "platform/input/Input.h"
#include "platform/log/Log.h"
#include "platform/physics2d/Colliders.h"
#include "platform/physics2d/Physics2D.h"
#include "platform/scene/Image.h"
#include "state/Glob.h"
#include "state/SoundManager.h"
#include "state/Statistics.h"
#include "state/StoredKeys.h"

using gameplay::kEffectLifetime;
using gameplay::shown;

namespace {

// Accepts null and objects without an Animator, so callers can pass on the result of findChild()
// unchecked.
void fire(ts::Object* o, std::string_view trigger) {
    if (o == nullptr) return;
    if (auto* anim = o->get<ts::Animator>()) anim->setTrigger(trigger);
}

// Null passes through, which lets a failed findChild() be wrapped directly.
ts::Object* ringOf(ts::Object* marker) {
    return marker != nullptr ? marker->child(0) : nullptr;
}

// Clones a short-lived effect under `parent`; a missing template only costs the effect.
ts::Object* spawnEffect(const char* templatePath, ts::Object* parent) {
    // The caller may still place the returned effect, but must check for null first and not hold
    // on to it beyond kEffectLifetime.
    ts::Object* fx = ts::instantiate(templatePath, parent);
    if (fx != nullptr) ts::destroy(*fx, kEffectLifetime);
    return fx;
}

}  // namespace

// Having a child is what marks a box marker; judgeTap() tells the two kinds apart in the same way,
// so a circle marker must stay childless.
ts::Object& GamePlayScript::showImageOf(ts::Object& marker) {
    return marker.childCount() > 0 ? *marker.child(0) : marker;
}

// The comparison is with exactly 0: an alpha of 0.01 already counts as found. A marker that is
// still to be found must therefore start fully transparent.
bool GamePlayScript::isFound(ts::Object& marker) {
    auto* img = showImageOf(marker).get<ts::Image>();
    // Without an image there is nothing to reveal; counting it as found keeps it from
    // being found again and again.
    return img == nullptr || img->color.a != 0.0f;
}

// Only asks, and leaves ishitsingle alone: a tap flagged while the gate is shut stays pending
// until something clears it, as start() and endPause() do.
bool GamePlayScript::tapGateOpen() const {
    if (won()) return false;
    if (shown(LoseCan)) return false;
    if (!ishitsingle) return false;
    if (isStop) return false;
    if (shown(ShopCan)) return false;
    if (shown(ShopNotInternet)) return false;
    return !isnotanyclick;
}

// An empty spot costs a heart, and a new marker is a find. A marker already found only replays its
// animation, with no change to winCount or losecount. A collider with a tag other than "Circle"
// has no effect at all.
void GamePlayScript::judgeTap() {
    ts::Vec2 p = ts::mainCamera().screenToWorld(ts::input().pointerPosition()).xy();
    ts::Component* hit = ts::Physics2D::overlapPoint(p);
    if (hit == nullptr) {
        miss(p);
    } else if (hit->object().tag() == "Circle") {
        ts::Object& marker = hit->object();
        ts::Object* ring = marker.childCount() > 0 ? marker.child(0) : nullptr;
        if (isFound(marker))
            fire(ring != nullptr ? ring : &marker, "IsGo");
        else if (ring != nullptr)
            newFindOnBox(marker, *ring, p);
        else
            newFindOnCircle(marker);
    }
    // Cleared whatever the outcome; otherwise the next frame would judge the same tap again and a
    // single miss would take one heart per frame.
    ishitsingle = false;
}

// The two markers of a difference share one name, so the name of the tapped one finds its twin and
// both pictures react, whichever was tapped.
void GamePlayScript::newFindOnCircle(ts::Object& marker) {
    hitobjname = marker.name();
    ts::Object* originalMarker = MainOriginalImg->findChild(hitobjname);
    ts::Object* differentMarker = MainDifferentImg->findChild(hitobjname);
    // On the marker while the picture sits at its parent's origin at scale 1.
    if (ts::Object* fx = spawnEffect("Explosion09", MainOriginalImg->parent());
        fx != nullptr && originalMarker != nullptr)
        fx->localPosition = originalMarker->localPosition;
    if (ts::Object* fx = spawnEffect("Explosion09", MainDifferentImg->parent());
        fx != nullptr && differentMarker != nullptr)
        fx->localPosition = differentMarker->localPosition;
    fire(originalMarker, "IsFill");
    fire(differentMarker, "IsFill");
    afterNewFind();
}

// The ring moves to the tapped point, since a box can be much larger than its ring. The move and
// its copy to the twin must come before the effects, which read the rings' positions.
void GamePlayScript::newFindOnBox(ts::Object& marker, ts::Object& ring, ts::Vec2 p) {
    ring.setWorldPosition({p.x, p.y, 0.0f});
    hitobjname = marker.name();
    ts::Object* parent = marker.parent();
    // Relies on the original picture's object name. A marker on the other picture, or one without
    // a parent, takes its twin from the original.
    bool onOriginal = parent != nullptr && parent->name() == "MainOriginalImg";
    ts::Object& other = onOriginal ? *MainDifferentImg : *MainOriginalImg;
    // Copied as a local position: the pictures lie at different places in the world, but the same
    // offset inside the marker hits the same spot in both.
    if (ts::Object* twinRing = ringOf(other.findChild(hitobjname)))
        twinRing->localPosition = ring.localPosition;

    ts::Object* originalRing = ringOf(MainOriginalImg->findChild(hitobjname));
    ts::Object* differentRing = ringOf(MainDifferentImg->findChild(hitobjname));
    // World positions here, unlike for circles: a ring's local position is relative to its marker,
    // not to the picture.
    if (ts::Object* fx = spawnEffect("Explosion09", MainOriginalImg->parent());
        fx != nullptr && originalRing != nullptr)
        fx->setWorldPosition(originalRing->worldPosition());
    if (ts::Object* fx = spawnEffect("Explosion09", MainDifferentImg->parent());
        fx != nullptr && differentRing != nullptr)
        fx->setWorldPosition(differentRing->worldPosition());
    fire(originalRing, "IsFill");
    fire(differentRing, "IsFill");
    afterNewFind();
}

// Shared end of both kinds of find. winCount goes up first, so the first find makes it 1 and
// changes dot 0, and the fifth changes dot 4.
void GamePlayScript::afterNewFind() {
    ++winCount;
    if (ts::Object* dot = MainDotObj->child(static_cast<size_t>(winCount - 1)))
        if (auto* img = dot->get<ts::Image>()) img->sprite = Dotwhite;
    SoundManager::playEffect(&SoundManager::truediff);
    // Equality starts the win task once, on the fifth find. The 5 has to agree with kFindsToWin,
    // by which canBeWon() accepts a level.
    if (winCount == 5) startTask(WaitWinCanTrue(), "WaitWinCanTrue");
}

// Hearts empty from the last to the first: the first miss takes losecount from 3 to 2 and whitens
// child 2, the third whitens child 0 and starts the lose task.
void GamePlayScript::miss(ts::Vec2 p) {
    --losecount;
    Statistics::add(StoredKeys::kStatMisses);
    // Below 0 the cast to size_t would wrap round to a huge index.
    if (losecount >= 0)
        if (ts::Object* heart = TopHeartObj->child(static_cast<size_t>(losecount)))
            if (auto* img = heart->get<ts::Image>()) img->sprite = HeartWhite;
    ts::Object* host = MainOriginalImg->parent();
    // Starts at the picture's parent and climbs two more levels, so the mark hangs under the third
    // ancestor, outside the picture's own parent.
    for (int up = 0; up < 2 && host != nullptr; ++up) host = host->parent();
    if (host == nullptr)
        ts::log::warning("GamePlayScript: the original picture has fewer than three ancestors");
    else if (ts::Object* fx = spawnEffect("WrongImg", host))
        fx->setWorldPosition({p.x, p.y, 0.0f});
    SoundManager::playEffect(&SoundManager::wrongdiff);
    if (losecount == 0) startTask(WaitLoseCanTrue(), "WaitLoseCanTrue");
    if (Glob::isVibrate) ts::device().vibrate();
}

// Runs every frame, even while paused, and reads the stored hint count afresh, so code that
// changes the count need not update the label.
void GamePlayScript::refreshHeader() {
    TopLvlText->text = levelText();
    TopTipsText->text = std::to_string(ts::Prefs::getInt(StoredKeys::kTipsCount));
}
