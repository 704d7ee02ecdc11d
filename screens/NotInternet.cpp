#include "screens/NotInternet.h"

#include "level_play/GamePlayScript.h"
#include "state/SceneTable.h"
#include "state/SoundManager.h"

void NotInternet::describe(ts::Describe<NotInternet>& d) {
    d.method("OkButtonOnClick", &NotInternet::OkButtonOnClick);
}

void NotInternet::OkButtonOnClick() {
    SoundManager::playClick();
    object().setActive(false);
    if (ts::Scenes::currentName() == SceneTable::kGamePlaySceneName) {
        GamePlayScript::isnotanyclick = false;
    }
}
