// An input source for tests and automation: pointer events and held keys queued by code.
#pragma once

#include <set>
#include <vector>

#include "platform/input/Input.h"

namespace ts {

class ScriptedInput : public InputSource {
  public:
    void down(int finger, Vec2 screen, int tapCount = 1);
    void move(int finger, Vec2 screen);
    void up(int finger, Vec2 screen);
    void setKey(int code, bool held);

    void poll(double time, std::vector<PointerEvent>& events, std::set<int>& keys) override;

  private:
    std::vector<PointerEvent> queue_;
    std::set<int> keys_;
};

}  // namespace ts
