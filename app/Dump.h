// The state of a running game as one JSON object, for automation and tests: time, scene,
// active objects, label texts, controller bindings and stored keys.
#pragma once

#include <filesystem>

#include <nlohmann/json.hpp>

namespace ts {
class Engine;
}

namespace dump {

nlohmann::ordered_json state(ts::Engine& engine);
// Writes state() to the file (its folder is made); false when the file cannot be written.
bool write(ts::Engine& engine, const std::filesystem::path& file);

}  // namespace dump
