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
    // The fingerprint of the level's line in the level file: a note speaks only for the level it
    // was written with, not for one that later took its number (a level made by hand).
    std::string line;
    std::vector<std::string> subjects{};  // what each changes: "mug handle", "pebble (small)"
    // What the generator's placement check found in the scene: the objects it holds, and those
    // standing on nothing, sunk into what they stand on, or hidden too much by another.
    int objects = 0;
    int floating = 0;
    int sunk = 0;
    int overlapping = 0;
    bool operator==(const LevelNote&) const = default;
};

class LevelNotes {
  public:
    static std::string path(const std::string& contentDir);
    // 64-bit FNV-1a of the level line, as 16 hex digits.
    static std::string fingerprint(const std::string& levelLine);
    // One level a line, so a change to one level is a one-line difference.
    static std::string format(const std::vector<LevelNote>& notes);
    // None when the text is not a list of notes.
    static std::optional<std::vector<LevelNote>> parse(const std::string& text);
    static bool write(const std::vector<LevelNote>& notes, const std::string& contentDir);
    static std::optional<std::vector<LevelNote>> read(const std::string& contentDir);
};

}  // namespace ts::levelgen
