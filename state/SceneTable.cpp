/*
 * Lists the scene files in the order of the kSplash to kGamePlay indices; change both together.
 */
#include "state/SceneTable.h"

std::vector<std::string> SceneTable::files() {
    return {
        "scenes/0_splash.json",
        "scenes/1_home.json",
        "scenes/2_levels.json",
        "scenes/3_GamePlayScene.json",
    };
}
