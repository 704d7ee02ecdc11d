// One level button of the level selection list: shows the level's number and its stars out of
// five, and hides its lock for every open level.
#pragma once

#include <cstdint>
#include <string>

#include "platform/engine/Api.h"
#include "platform/scene/Image.h"
#include "platform/scene/Label.h"

class LevelLockUnlockScript : public ts::Controller {
    TS_CONTROLLER(LevelLockUnlockScript)
  public:
    static void describe(ts::Describe<LevelLockUnlockScript>& d);
    void start() override;
    void frame() override;
    // Shows level `index` (0-based): its number, its stars and its lock. A recycled button is
    // shown level after level as the list scrolls.
    void show(int32_t index);

    int32_t lvlno = 0;  // 0-based level index
    ts::Ref<ts::Label> LvlText;
    ts::Ref<ts::Image> LockImg;

    // The stored key holding this level's stars: "LCoin" + lvlno.
    std::string coinKey() const;

  private:
    // The stars label sits on child 1 of child 1 of the button; null when the art lacks it.
    ts::Label* starsLabel();
    bool reportedMissingStars_ = false;
};
