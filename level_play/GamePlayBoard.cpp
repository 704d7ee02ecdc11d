// GamePlayScript: building the board of the selected level and the intro that opens play.
#include "level_play/GameData.h"
#include "level_play/GamePlayScript.h"
#include "platform/fx/Animator.h"
#include "platform/physics2d/Colliders.h"
#include "platform/resources/Resources.h"
#include "platform/resources/SpriteData.h"
#include "platform/scene/Image.h"
#include "state/Levels.h"

namespace {

constexpr float kIntroScale = 2.0f;

void setSprite(ts::Object& o, const ts::Sprite& sprite) {
    if (auto* img = o.get<ts::Image>()) img->sprite = sprite;
}

}  // namespace

void GamePlayScript::LoadAndSetMainImag() {
    ts::Object& original = *MainOriginalImg;
    ts::Object& different = *MainDifferentImg;
    // z is 0 while the scale comes from the intro's zoom values, 1 once play is open.
    original.localScale = {kIntroScale, kIntroScale, 0.0f};
    different.localScale = {kIntroScale, kIntroScale, 0.0f};
    ts::Sprite originalPicture = ts::resources().sprite(Levels::originalPicture(levelNumber()));
    ts::Sprite differentPicture = ts::resources().sprite(Levels::differentPicture(levelNumber()));
    setSprite(original, originalPicture);
    setSprite(different, differentPicture);
    // Both pictures decode side by side in the background while the board is built; the
    // first drawn frame then waits for the slower one only (no wait when the win panel of the
    // level before already decoded them).
    for (const ts::Sprite& picture : {originalPicture, differentPicture})
        if (picture != nullptr && !picture->isDecoded()) picture->prefetch();

    const ts::JsonNode& data = GameData::getInstance().levelData;
    for (size_t k = 0; k < data["pos"].count(); ++k) {
        ts::JsonNode entry = data["pos"][k];
        int32_t h = entry["h"].asInt();
        int32_t w = entry["w"].asInt();
        int32_t x = entry["x"].asInt();
        int32_t y = entry["y"].asInt();
        std::string name = "CircleImg" + std::to_string(k);
        ts::Vec3 at{static_cast<float>(x), static_cast<float>(y), 0.0f};
        for (ts::Object* picture : {&original, &different}) {
            bool box = w != 0 || h != 0;
            ts::Object* marker = addMarker(box ? "SquareImg" : "CircleImg", *picture, at);
            if (marker == nullptr) return;
            marker->setTag("Circle");
            marker->setName(name);
            if (!box) continue;
            if (auto* collider = marker->get<ts::BoxCollider2D>())
                collider->size = {static_cast<float>(w), static_cast<float>(h)};
            ts::Object* ring = addMarker("CircleImg", *marker, {1.0f, 1.0f, 1.0f});
            if (ring == nullptr) return;
            // Only the box is hit; the ring just shows the find.
            if (auto* collider = ring->get<ts::CircleCollider2D>()) collider->enabled = false;
        }
    }

    for (ts::Object* heart : TopHeartObj->children()) setSprite(*heart, HeartRed);
    for (ts::Object* dot : MainDotObj->children()) setSprite(*dot, DotBlack);
}

ts::Object* GamePlayScript::addMarker(const char* templatePath, ts::Object& parent,
                                      ts::Vec3 position) {
    ts::Object* o = ts::instantiate(templatePath, &parent);
    if (o == nullptr) {
        abandonLevel(std::string("cannot build the board without the template '") + templatePath +
                     "'");
        return nullptr;
    }
    o->localScale = {1.0f, 1.0f, 1.0f};
    o->localPosition = position;
    return o;
}

void GamePlayScript::PlayBlurAnim() {
    if (auto* anim = TopBlurObj->get<ts::Animator>()) anim->setTrigger("IsGo");
    startTask(waitforactivezoom(), "waitforactivezoom");
    startTask(waitforactivezoom1(), "waitforactivezoom1");
}

ts::Task GamePlayScript::waitforactivezoom() {
    co_await ts::seconds(2.35);
    TopBlurObj->setActive(false);
}

ts::Task GamePlayScript::waitforactivezoom1() {
    co_await ts::seconds(2);
    iszoomoutstart = true;
}

void GamePlayScript::zoomOutStep() {
    float dt = ts::Time::deltaTime();
    ScaleX -= dt;
    ScaleY -= dt;
    MainOriginalImg->localScale = {ScaleX, ScaleY, 0.0f};
    MainDifferentImg->localScale = {ScaleX, ScaleY, 0.0f};
    if (MainOriginalImg->localScale.x > 1.0f) return;
    isStop = false;
    iszoomoutstart = false;
    Showhinbutton->interactable = true;
    MainOriginalImg->localScale = {1.0f, 1.0f, 1.0f};
    MainDifferentImg->localScale = {1.0f, 1.0f, 1.0f};
}
