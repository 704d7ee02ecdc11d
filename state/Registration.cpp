// Registers the shared state's controller classes and the resets of their statics.
#include "platform/core/StaticReset.h"
#include "state/Glob.h"

void registerStateControllers() {
    ts::StaticReset::add([] { Glob::reset(); });
}
