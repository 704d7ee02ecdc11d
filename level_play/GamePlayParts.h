// Small helpers that several of GamePlayScript's files share.
#pragma once

#include "platform/base/Math.h"
#include "platform/core/Object.h"
#include "platform/core/Ref.h"

namespace gameplay {

inline bool shown(const ts::Ref<ts::Object>& panel) {
    return panel && panel->activeInHierarchy();
}

// One burst of the win's fireworks at a point of the world.
void firework(ts::Vec3 at);

}  // namespace gameplay
