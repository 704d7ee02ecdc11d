// What the pictures alone cannot tell the checker: per level, its setting and the kind of each
// difference ("removed", "moved", ...), kept beside the level file in LevelNotes.json.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace ts::levelgen {

struct LevelNote {
    std::string setting;
    std::vector<std::string> changes;  // one per hit area, in the level file's order
    bool operator==(const LevelNote&) const = default;
};

class LevelNotes {
  public:
    static std::string path(const std::string& contentDir);
    // One level a line, so a change to one level is a one-line difference.
    static std::string format(const std::vector<LevelNote>& notes);
    // None when the text is not a list of notes.
    static std::optional<std::vector<LevelNote>> parse(const std::string& text);
    static bool write(const std::vector<LevelNote>& notes, const std::string& contentDir);
    static std::optional<std::vector<LevelNote>> read(const std::string& contentDir);
};

}  // namespace ts::levelgen
