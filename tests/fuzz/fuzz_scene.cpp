// The scene and template loader: any file is validated before anything is built, and whatever
// validates builds and tears down without a crash or a leak.
#include <cstdint>
#include <filesystem>
#include <string_view>

#include "platform/engine/Engine.h"
#include "platform/loader/SceneLoader.h"
#include "platform/log/Log.h"
#include "screens/GameControllers.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static ts::Engine* engine = [] {
        ts::log::setStderrEnabled(false);
        registerGameControllers();
        static ts::EngineConfig config;
        config.contentRoot = std::filesystem::temp_directory_path();
        static ts::Engine e(config);
        return &e;
    }();
    if (size == 0) return 0;
    bool isTemplate = (data[0] & 1) != 0;
    std::string_view text(reinterpret_cast<const char*>(data) + 1, size - 1);
    std::string error;
    auto file = ts::SceneLoader::parse(engine->services().resources(), text, "fuzz.json",
                                       isTemplate, &error);
    if (file == nullptr) return 0;
    for (ts::Object* root : ts::SceneLoader::build(*engine, *file, nullptr)) engine->destroy(*root);
    engine->step(0.0);
    return 0;
}
