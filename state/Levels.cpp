/*
 * Builds picture paths from an unpadded number: 7 gives "OriginalImg/img_original_7".
 */
#include "state/Levels.h"

std::string Levels::originalPicture(int32_t number) {
    return "OriginalImg/img_original_" + std::to_string(number);
}

std::string Levels::differentPicture(int32_t number) {
    return "DiffrentImg/img_different_" + std::to_string(number);
}
