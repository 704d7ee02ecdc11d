// GamePlayScript: after a loss, "Show me" lifts the lose panel and rings every difference that
// was not found, on both pictures, until a tap or a few quiet seconds bring the panel back.
// Nothing here writes a stored key: the attempt's result is what the level end recorded.
#include <algorithm>
#include <string>

#include "level_play/GameData.h"
#include "level_play/GamePlayScript.h"
#include "platform/input/Input.h"
#include "platform/resources/Resources.h"
#include "platform/scene/Image.h"
#include "state/SoundManager.h"

namespace {

// Seconds without a finger on the screen before the lose panel returns by itself.
constexpr double kMissedQuietSeconds = 4.0;
constexpr const char* kMissedRingSprite = "ui/ring_missed";

}  // namespace

void GamePlayScript::ShowMissedBtnClick() {
    SoundManager::playClick();
    // Only from the lose panel: in play the answers would give the level away.
    if (isShowingMissed || !LoseCan || !LoseCan->activeInHierarchy()) return;
    LoseCan->setActive(false);
    ts::Sprite ring = ts::resources().sprite(kMissedRingSprite);
    const ts::JsonNode& entries = GameData::getInstance().levelData["pos"];
    for (size_t k = 0; k < entries.count(); ++k) {
        std::string index = std::to_string(k);
        ts::Object* marker = MainOriginalImg->findChild("CircleImg" + index);
        if (marker == nullptr || isFound(*marker)) continue;
        // A box difference is ringed across its longer side, a circle one like its find ring.
        ts::Vec2 size = showImageOf(*marker).size;
        int32_t w = entries[k]["w"].asInt(), h = entries[k]["h"].asInt();
        float across = std::max({size.x, size.y, static_cast<float>(std::max(w, h))});
        for (ts::Object* picture : {&*MainOriginalImg, &*MainDifferentImg}) {
            ts::Object& o = ts::createObject("Missed" + index);
            o.setParent(picture);
            o.localPosition = marker->localPosition;
            o.size = {across, across};
            auto& img = o.add<ts::Image>();
            img.sprite = ring;
            img.raycastTarget = false;
            missedRings_.emplace_back(&o);
        }
    }
    // An invisible sheet over the whole screen keeps the header's buttons from being pressed
    // while the answers show; the pictures under it still zoom and pan.
    ts::Object& sheet = ts::createObject("MissedCan");
    sheet.setParent(LoseCan->parent());
    sheet.size = {4000.0f, 4000.0f};
    sheet.add<ts::Image>().color = {0.0f, 0.0f, 0.0f, 0.0f};
    missedSheet_ = ts::Ref<ts::Object>(&sheet);
    isShowingMissed = true;
    ishitsingle = false;
    missedUntil_ = ts::Time::time() + kMissedQuietSeconds;
}

void GamePlayScript::missedFrame() {
    if (ts::input().touchCount() > 0) missedUntil_ = ts::Time::time() + kMissedQuietSeconds;
    if (ishitsingle || ts::Time::time() >= missedUntil_)
        hideMissed();
    else
        ts::Time::wakeAt(missedUntil_);  // the panel comes back without a touch
}

void GamePlayScript::hideMissed() {
    for (ts::Ref<ts::Object>& ring : missedRings_)
        if (ring) ts::destroy(*ring);
    missedRings_.clear();
    if (missedSheet_) ts::destroy(*missedSheet_);
    missedSheet_ = {};
    isShowingMissed = false;
    ishitsingle = false;
    LoseCan->setActive(true);
}
