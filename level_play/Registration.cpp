// Registers this folder's controller classes and the resets of their statics.
#include "level_play/GamePlayScript.h"
#include "platform/core/StaticReset.h"

void registerLevelPlayControllers() {
    ts::StaticReset::add([] { GamePlayScript::resetStatics(); });
}
