// The fixture home scene (a HomeManagerScript with totalLevel 8 and Language 1, and the
// sound manager) driven headless, with the store in memory or in a folder.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/testing/Harness.h"
#include "screens/GameControllers.h"

namespace state {

inline ts::HarnessOptions options(std::filesystem::path content = TS_FIXTURES_DIR,
                                  std::filesystem::path data = {}) {
    registerGameControllers();
    ts::HarnessOptions o;
    o.contentRoot = std::move(content);
    o.dataDir = std::move(data);
    o.scenes = {"scenes/0_splash.json", "scenes/1_home.json", "scenes/2_levels.json",
                "scenes/3_GamePlayScene.json"};
    return o;
}

}  // namespace state
