// The desktop player's entry point.
#include "platform/log/Log.h"

int main() {
    ts::log::info("twinsight: the player is not built yet");
    return 0;
}
