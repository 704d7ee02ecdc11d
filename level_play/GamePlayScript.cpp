#include "level_play/GamePlayScript.h"

void GamePlayScript::resetStatics() {
    ishitsingle = false;
    isStop = false;
    showAdCount = 0;
    ischeckshowad = true;
    isnotanyclick = false;
    isShowHintZoom = false;
}
