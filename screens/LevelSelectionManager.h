// The level selection screen: one button per level, the hint and star header, the video offer
// and the shop. It also owns the selected level that level play reads and advances.
#pragma once

#include <cstdint>

#include "platform/core/Api.h"

class LevelSelectionManager : public ts::Controller {
    TS_CONTROLLER(LevelSelectionManager)
public:
    static void describe(ts::Describe<LevelSelectionManager>& d);

    // The selected level, 0-based; level number = lvlselect + 1.
    static inline int32_t lvlselect = 0;
    // The level selection controller loaded last; empty once its screen is gone.
    static inline ts::Ref<LevelSelectionManager> levelmanger;

    // Starts the two-hint reward animation after a video watched from this screen.
    void GetRewardHintAnim();
};
