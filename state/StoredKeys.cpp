#include "state/StoredKeys.h"

std::string StoredKeys::levelStars(int32_t levelIndex) {
    return std::string(kLCoinPrefix) + std::to_string(levelIndex);
}
