// One line of the level data file: the five hit areas of a level as the game reads them.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "tools/levelgen/HitArea.h"

namespace ts::levelgen {

class LevelLine {
  public:
    static std::string format(const std::vector<HitArea>& areas);
    // Nothing when the line is not a JSON object whose "pos" holds integer x, y, w, h entries.
    static std::optional<std::vector<HitArea>> parse(const std::string& line);
    // The file's text cut at every line feed, empty pieces kept.
    static std::vector<std::string> splitLines(const std::string& text);
    // Lines joined with line feeds and no line feed after the last one.
    static std::string join(const std::vector<std::string>& lines);
};

}  // namespace ts::levelgen
