// The game's four scenes by index, as the app and the tests hand them to the engine, and the
// one scene name the game code tests.
#pragma once

#include <string>
#include <vector>

class SceneTable {
  public:
    static constexpr int kSplash = 0;  // the app starts here
    static constexpr int kHome = 1;
    static constexpr int kLevelSelection = 2;
    static constexpr int kGamePlay = 3;

    // How the shop panel and NotInternet tell that level play is the current scene.
    static constexpr const char* kGamePlaySceneName = "GamePlayScene";

    // Scene files below the content folder, by index.
    static std::vector<std::string> files();
};
