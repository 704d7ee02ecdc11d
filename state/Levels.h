// Levels as the whole game names them: the selected level, the number players see for a level's
// 0-based index, and where a level's two pictures are below the content folder.
#pragma once

#include <cstdint>
#include <string>

class Levels {
  public:
    // The selected level, 0-based: level selection sets it (as LevelSelectionManager::lvlselect),
    // level play reads and advances it.
    static inline int32_t selected = 0;

    // Set as the last level's next or skip leads back to level selection, which then says that
    // every level is done; it clears the flag as it does.
    static inline bool finishedLast = false;

    static constexpr int32_t numberOf(int32_t index) { return index + 1; }
    static int32_t selectedNumber() { return numberOf(selected); }

    // The pictures of the level with this number (1-based, as the files are named).
    static std::string originalPicture(int32_t number);
    static std::string differentPicture(int32_t number);
};
