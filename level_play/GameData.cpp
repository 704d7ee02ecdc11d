#include "level_play/GameData.h"

#include "platform/core/Api.h"
#include "platform/log/Log.h"
#include "platform/resources/Resources.h"
#include "state/Levels.h"

GameData& GameData::getInstance() {
    if (instance == nullptr) instance = std::make_unique<GameData>();
    return *instance;
}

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
    levelData = std::move(*parsed);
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
        lines.push_back(
            datas->substr(from, lf == std::string::npos ? std::string::npos : lf - from));
        if (lf == std::string::npos) break;
        from = lf + 1;
    }
    return lines;
}
