// Reads scene and template files (one JSON format, "format": 1), validates a whole file before
// anything is built, and builds its objects, components, field bindings and button listeners.
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace ts {

class Engine;
class Object;
class Resources;

struct SceneFile {
    std::string displayName;  // the file name used in messages
    std::string name;         // the scene's name ("GamePlayScene"); empty for templates
    bool isTemplate = false;
    // Buttons the back key may press, by object path; of those a player can reach, the one
    // drawn on top is pressed (so an open panel's close button comes before the screen's own).
    std::vector<std::string> back;
    nlohmann::ordered_json doc;
};

class SceneLoader {
  public:
    // Parses and validates; on failure returns null and sets `error` to
    // "<file>: <json path>: <reason>". Missing sprites and clips are warnings only.
    static std::shared_ptr<const SceneFile> read(Resources& resources,
                                                 const std::filesystem::path& file,
                                                 std::string displayName, bool isTemplate,
                                                 std::string* error);
    static std::shared_ptr<const SceneFile> parse(Resources& resources, std::string_view text,
                                                  std::string displayName, bool isTemplate,
                                                  std::string* error);

    // Builds every root of a validated file under `parent` (null: as roots of the current
    // scene) and returns them; controllers are bound but their load steps have not run.
    static std::vector<Object*> build(Engine& engine, const SceneFile& file, Object* parent);
};

}  // namespace ts
