// The level data of the selected level: reads the "LevelInfo" text (one JSON line per level)
// and keeps the parsed line of the level being played. Made on first use, kept for the run.
#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/json/Json.h"

class GameData {
  public:
    static GameData& getInstance();
    static void resetInstance();

    // The parsed line of the selected level; a null node when that line could not be used.
    ts::JsonNode levelData;

    // At most this many entries of a level line are used.
    static constexpr size_t kMaxEntries = 64;

    // Parses the line of LevelSelectionManager::lvlselect into levelData, keeping in "pos"
    // only the usable entries, at most kMaxEntries. False (with the reason logged) when the
    // line is absent, is not a JSON object or has no usable entry.
    bool init();
    // The text resource cut at every line feed, empty pieces kept; empty when it is absent.
    std::vector<std::string> getData(std::string_view dataName);

  private:
    static inline std::unique_ptr<GameData> instance;
    std::optional<std::string> datas;
};
