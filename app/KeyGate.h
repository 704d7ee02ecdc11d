// Keeps keys that only a developer should press (Delete, which clears all progress on the home
// screen) away from the game unless the player was started with its debug keys on.
#pragma once

#include <set>

#include "platform/input/Input.h"

class KeyGate : public ts::InputSource {
  public:
    KeyGate(ts::InputSource& inner, bool debugKeys) : inner_(inner), debugKeys_(debugKeys) {}

    void poll(double time, std::vector<ts::PointerEvent>& events, std::set<int>& keys) override;

  private:
    ts::InputSource& inner_;
    bool debugKeys_;
    bool told_ = false;
};
