// Arranges an object's active children in rows of equal cells, left to right and top down,
// starting at the object's top edge, and grows the object's height to hold them all.
#pragma once

#include "platform/base/Math.h"
#include "platform/core/Component.h"

namespace ts {

class GridLayout : public Component {
  public:
    static constexpr const char* kTypeName = "GridLayout";
    static constexpr ComponentKind kKind = ComponentKind::GridLayout;
    ComponentKind kind() const override { return kKind; }
    std::string_view typeName() const override { return kTypeName; }

    Vec2 cellSize{300.0f, 330.0f};
    Vec2 spacing{30.0f, 30.0f};
    int columns = 3;
    float paddingTop = 20.0f;
    float paddingBottom = 20.0f;

    // Places the children; the engine calls it once a frame before drawing.
    void arrange();
};

}  // namespace ts
