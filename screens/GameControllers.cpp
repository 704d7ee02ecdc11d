#include "screens/GameControllers.h"

// Each folder registers its own classes; add a folder's function here when it has one.
void registerStateControllers();
void registerLevelPlayControllers();
void registerServiceControllers();
void registerScreenControllers();

void registerGameControllers() {
    static bool done = false;
    if (done) return;
    done = true;
    registerStateControllers();
    registerLevelPlayControllers();
    registerServiceControllers();
    registerScreenControllers();
}
