// Small helpers that several of GamePlayScript's files share.
#pragma once

#include "platform/base/Math.h"
#include "platform/core/Object.h"
#include "platform/core/Ref.h"

namespace gameplay {

// How long a find's, a hint's or a win's effect lives before it is destroyed.
inline constexpr double kEffectLifetime = 2.0;

inline bool shown(const ts::Ref<ts::Object>& panel) {
    return panel && panel->activeInHierarchy();
}

// One burst of the win's fireworks at a point of the world.
void firework(ts::Vec3 at);

}  // namespace gameplay
