#include "platform/scene/GridLayout.h"

#include <algorithm>

#include "platform/core/Object.h"

namespace ts {

void GridLayout::arrange() {
    Object& o = object();
    int cols = std::max(1, columns);
    int count = 0;
    for (Object* c : o.children())
        if (!c->isDestroyed() && c->activeSelf()) ++count;
    int rows = (count + cols - 1) / cols;
    float height =
        paddingTop + paddingBottom + rows * cellSize.y + std::max(0, rows - 1) * spacing.y;
    if (height != o.size.y) {
        // Grow or shrink downwards: the top edge stays where it was.
        float top = o.localPosition.y + o.size.y * 0.5f;
        o.size.y = height;
        o.localPosition.y = top - height * 0.5f;
    }
    float stepX = cellSize.x + spacing.x;
    float stepY = cellSize.y + spacing.y;
    int index = 0;
    for (Object* c : o.children()) {
        if (c->isDestroyed() || !c->activeSelf()) continue;
        int col = index % cols;
        int row = index / cols;
        c->localPosition.x = (static_cast<float>(col) - (cols - 1) * 0.5f) * stepX;
        c->localPosition.y = o.size.y * 0.5f - paddingTop - cellSize.y * 0.5f - row * stepY;
        ++index;
    }
}

}  // namespace ts
