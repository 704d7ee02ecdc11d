/*
 * Turns one line of the level text into the node the board is built from. init() empties
 * levelData, takes the lines from getData(), picks the one at Levels::selected and filters its
 * entries. levelData is filled only after the last check, so a failed call leaves a null node and
 * not the level before. Levels::selected must therefore be set before init() is called, and
 * levelData read after it.
 */
#include "level_play/GameData.h"

#include <nlohmann/json.hpp>

#include "platform/engine/Api.h"
#include "platform/log/Log.h"
#include "platform/resources/Resources.h"
#include "state/Levels.h"

namespace {

// An entry the board can place: an object whose coordinates, where given, are numbers (an
// absent one reads 0).
bool isUsableEntry(const nlohmann::ordered_json& entry) {
    if (!entry.is_object()) return false;
    for (const char* member : {"x", "y", "w", "h"}) {
        const auto it = entry.find(member);
        // An entry with only "x": 5 passes, while one with "x": 5 and "w": "9" is refused whole.
        if (it != entry.end() && !it->is_number()) return false;
    }
    return true;
}

}  // namespace

GameData& GameData::getInstance() {
    if (instance == nullptr) instance = std::make_unique<GameData>();
    return *instance;
}

// References taken from getInstance() end here; the next call makes a new instance with a null
// levelData.
void GameData::resetInstance() {
    instance.reset();
}

bool GameData::init() {
    levelData = ts::JsonNode();
    std::vector<std::string> lines = getData("LevelInfo");
    int32_t index = Levels::selected;
    if (index < 0 || static_cast<size_t>(index) >= lines.size()) {
        ts::log::error("LevelInfo has no line for level index " + std::to_string(index));
        return false;
    }
    std::string why;
    auto parsed = ts::JsonNode::parse(lines[static_cast<size_t>(index)], &why);
    if (!parsed || !parsed->isObject()) {
        ts::log::error("LevelInfo line " + std::to_string(index) + " is not a JSON object" +
                       (why.empty() ? std::string() : ": " + why));
        return false;
    }
    // Only usable entries reach the board, and only so many: a level line is outside input, and
    // every entry costs two markers for as long as the level is played.
    const std::string line = "LevelInfo line " + std::to_string(index);
    const nlohmann::ordered_json& raw = parsed->raw();
    nlohmann::ordered_json kept = nlohmann::ordered_json::array();
    size_t usable = 0;
    size_t unusable = 0;
    // A "pos" that is absent or not an array leaves kept empty, which the check further down turns
    // into a failure.
    if (const auto pos = raw.find("pos"); pos != raw.end() && pos->is_array()) {
        for (const auto& entry : *pos) {
            if (!isUsableEntry(entry)) {
                ++unusable;
                continue;
            }
            // Counting goes on past the limit for the warning's sake: of 70 usable entries 64 are
            // kept and 70 reported.
            if (usable++ < kMaxEntries) kept.push_back(entry);
        }
    }
    if (unusable > 0)
        ts::log::warning(line + ": left out " + std::to_string(unusable) + " of " +
                         std::to_string(unusable + usable) +
                         " entries of \"pos\" (not objects with number coordinates)");
    if (usable > kMaxEntries)
        ts::log::warning(line + " has " + std::to_string(usable) + " entries; only the first " +
                         std::to_string(kMaxEntries) + " are used");
    if (kept.empty()) {
        ts::log::error(line + " has no usable entry in \"pos\"");
        return false;
    }
    // Copies the whole line, so its other members reach levelData unchanged and only "pos" is
    // replaced.
    nlohmann::ordered_json level = raw;
    level["pos"] = std::move(kept);
    levelData = ts::JsonNode::fromValue(std::move(level));
    return true;
}

std::vector<std::string> GameData::getData(std::string_view dataName) {
    datas = ts::resources().text(dataName);
    std::vector<std::string> lines;
    if (!datas) {
        ts::log::error("missing text resource '" + std::string(dataName) + "'");
        return lines;
    }
    size_t from = 0;
    for (;;) {
        size_t lf = datas->find('\n', from);
        // With no line feed left, the piece runs to the end of the text. It is added before the
        // loop ends, so "a\nb\n" gives "a", "b" and an empty third piece.
        lines.push_back(
            datas->substr(from, lf == std::string::npos ? std::string::npos : lf - from));
        if (lf == std::string::npos) break;
        from = lf + 1;
    }
    return lines;
}
