// The countdown to the next free hint, on a label beside a hint count: it shows while the
// stock is empty and says nothing otherwise. It also hands out the hints the wait has earned,
// so they arrive on whichever screen the player is looking at.
#pragma once

#include "platform/engine/Api.h"

class FreeHintClock : public ts::Controller {
    TS_CONTROLLER(FreeHintClock)
  public:
    static void describe(ts::Describe<FreeHintClock>& d);
    void frame() override;

    static constexpr const char* kTerm = "FreeHintIn";
};
