// Registers this folder's controller classes and the resets of their statics.
#include "platform/core/StaticReset.h"

void registerServiceControllers() {}
