// The state of a running game as one JSON object, for automation and tests: time, scene,
// active objects, label texts, controller bindings and stored keys.
#pragma once

#include <filesystem>
#include <string>

#include <nlohmann/json.hpp>

namespace ts {
class Engine;
}

namespace dump {

nlohmann::ordered_json state(ts::Engine& engine);
// Written whole or not at all (no folder is made for it); false with the reason in `error`.
bool write(ts::Engine& engine, const std::filesystem::path& file, std::string& error);

}  // namespace dump
