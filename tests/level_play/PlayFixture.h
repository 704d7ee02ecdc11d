// A headless level play scene on the fixture content, with helpers to reach the board, finish
// the intro and tap markers and picture spots.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "level_play/GamePlayScript.h"
#include "platform/audio/SoundChannel.h"
#include "platform/fx/Animator.h"
#include "platform/resources/SpriteData.h"
#include "platform/scene/Image.h"
#include "platform/testing/Harness.h"
#include "screens/GameControllers.h"
#include "screens/LevelSelectionManager.h"
#include "state/SceneTable.h"
#include "state/SoundManager.h"

namespace play {

// The game's scene files, by SceneTable index.
inline const std::vector<std::string> kScenes = SceneTable::files();

inline constexpr const char* kOriginal =
    "Canvas/Board/OriginalHolder/MainOriginalImg1/MainOriginalImg";
inline constexpr const char* kDifferent =
    "Canvas/Board/DifferentHolder/MainDifferentImg1/MainDifferentImg";

inline ts::HarnessOptions options(std::string contentRoot = TS_FIXTURES_DIR, double dt = 1.0 / 60) {
    registerGameControllers();
    ts::HarnessOptions o;
    o.contentRoot = std::move(contentRoot);
    o.scenes = kScenes;
    o.dt = dt;
    return o;
}

// The fixture's splash scene that sets up the advert manager.
inline ts::HarnessOptions withAdverts() {
    ts::HarnessOptions o = options();
    o.scenes[0] = "scenes/0_adverts.json";
    return o;
}

inline std::string spritePath(const ts::Object& o) {
    auto* img = o.get<ts::Image>();
    return img != nullptr && img->sprite != nullptr ? img->sprite->path() : std::string();
}

inline float alpha(const ts::Object& o) {
    return o.get<ts::Image>()->color.a;
}

inline int triggers(const ts::Object& o, const char* trigger) {
    return o.get<ts::Animator>()->triggerCount(trigger);
}

class PlayTest : public ::testing::Test {
  protected:
    explicit PlayTest(ts::HarnessOptions o = options()) : h(std::move(o)) {}

    // Loads the level play scene for a 0-based level index.
    void startLevel(int index) {
        LevelSelectionManager::lvlselect = index;
        h.loadScene(SceneTable::kGamePlay);
    }
    void finishIntro() {
        ASSERT_TRUE(h.runUntil([] { return !GamePlayScript::isStop; }, 6.0));
    }
    void play(int index) {
        startLevel(index);
        finishIntro();
    }

    GamePlayScript& game() { return *h.find("Canvas/Manager")->get<GamePlayScript>(); }
    ts::Object& original() { return *h.find(kOriginal); }
    ts::Object& different() { return *h.find(kDifferent); }
    ts::Object& marker(ts::Object& picture, int k) {
        ts::Object* m = picture.findChild("CircleImg" + std::to_string(k));
        EXPECT_NE(m, nullptr) << "CircleImg" << k;
        return *m;
    }
    ts::Object& heart(int i) { return *h.find("Canvas/Header/TopHeartObj")->child(i); }
    ts::Object& dot(int i) { return *h.find("Canvas/Footer/MainDotObj")->child(i); }
    ts::SoundChannel& as1() { return *SoundManager::instance->As1; }

    // The world point of a spot given in a picture's own layout units.
    ts::Vec2 onPicture(ts::Object& picture, float x, float y) {
        ts::Vec3 c = picture.worldPosition();
        ts::Vec3 s = picture.worldScale();
        return {c.x + x * s.x, c.y + y * s.y};
    }
    void tapOn(ts::Object& picture, float x, float y) { h.tapWorld(onPicture(picture, x, y)); }
    void tapMarker(ts::Object& picture, int k) {
        h.tapWorld(marker(picture, k).worldPosition().xy());
    }
    // A spot of the original picture (level 1) that no difference covers.
    void missOnce() { tapOn(original(), 400, 300); }

    ts::Harness h;
};

}  // namespace play
