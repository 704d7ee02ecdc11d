// A parsed and validated scene or template file, as the content cache keeps it. The scene
// loader parses and builds it; the content only stores it and reads the pictures it names.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace ts {

struct SceneFile {
    std::string displayName;  // the file name used in messages
    std::string name;         // the scene's name ("GamePlayScene"); empty for templates
    bool isTemplate = false;
    // Buttons the back key may press, by object path; of those a player can reach, the one
    // drawn on top is pressed (so an open panel's close button comes before the screen's own).
    std::vector<std::string> back;
    nlohmann::ordered_json doc;
};

}  // namespace ts
