// Which button a press at a screen point goes to: the topmost raycast target under the point
// (an image, label or button, inside the viewports that show it) hands the press to the nearest
// enabled button at or above it, so a panel blocks what lies under it.
#pragma once

#include "platform/base/Math.h"

namespace ts {

class Button;
class World;

Button* buttonAt(const World& world, Vec2 screen);

}  // namespace ts
