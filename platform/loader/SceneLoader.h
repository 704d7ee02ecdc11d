// Reads scene and template files (one JSON format, "format": 1), validates a whole file before
// anything is built, and builds its objects, components, field bindings and button listeners.
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/resources/SceneFile.h"

namespace ts {

class World;
class Object;
class Resources;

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
    static std::vector<Object*> build(World& world, const SceneFile& file, Object* parent);
};

}  // namespace ts
