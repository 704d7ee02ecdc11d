// The level data reader: any "LevelInfo" text and any selected level give a level line or a
// clear refusal, and reading its entries the way the board does never crashes.
#include <unistd.h>
#include <cstdint>
#include <filesystem>

#include <fstream>

#include "level_play/GameData.h"
#include "platform/engine/Engine.h"
#include "platform/log/Log.h"
#include "screens/GameControllers.h"
#include "screens/LevelSelectionManager.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static std::filesystem::path dir = [] {
        ts::log::setStderrEnabled(false);
        registerGameControllers();
        auto d =
            std::filesystem::temp_directory_path() / ("twinsight-fuzz-" + std::to_string(getpid()));
        std::filesystem::create_directories(d);
        return d;
    }();
    static ts::Engine* engine = [] {
        static ts::EngineConfig config;
        config.contentRoot = dir;
        static ts::Engine e(config);
        return &e;
    }();
    if (size == 0) return 0;
    {
        std::ofstream out(dir / "LevelInfo", std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data) + 1, static_cast<std::streamsize>(size - 1));
    }
    engine->services().resources().clear();
    LevelSelectionManager::lvlselect = data[0] % 8;
    GameData& game = GameData::getInstance();
    if (game.init()) {
        ts::JsonNode pos = game.levelData["pos"];
        for (size_t k = 0; k < pos.count(); ++k) {
            ts::JsonNode e = pos[k];
            // Each read on its own: a sum here would overflow on the fuzzer's extreme values.
            for (const char* member : {"x", "y", "w", "h"}) (void)e[member].asInt();
        }
    }
    return 0;
}
