#include "screens/LevelSelectionManager.h"

void LevelSelectionManager::describe(ts::Describe<LevelSelectionManager>& d) {
    d.method("GetRewardHintAnim", &LevelSelectionManager::GetRewardHintAnim);
}

void LevelSelectionManager::GetRewardHintAnim() {}
