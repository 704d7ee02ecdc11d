// The scene list of the screens' fixture content (tests/fixtures/screens), in the game's order.
#pragma once

#include <string>
#include <vector>

inline const std::vector<std::string> kScenes = {"scenes/0_Splash.json", "scenes/1_Home.json",
                                                 "scenes/2_LevelSelection.json",
                                                 "scenes/3_GamePlayScene.json"};
