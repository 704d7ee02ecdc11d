// Registers this folder's controller classes and the resets of their statics.
#include "level_play/GameData.h"
#include "level_play/GamePlayScript.h"
#include "level_play/PinchZoom.h"
#include "platform/base/StaticReset.h"

void registerLevelPlayControllers() {
    ts::registerController<GamePlayScript>("GamePlayScript");
    ts::registerController<PinchZoom>("PinchZoom");
    ts::StaticReset::add([] {
        GamePlayScript::resetStatics();
        PinchZoom::prevPos = {};
        GameData::resetInstance();
    });
}
