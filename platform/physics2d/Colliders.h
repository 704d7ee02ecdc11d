// 2D colliders for hit testing taps on the board, in their object's local units.
#pragma once

#include "platform/base/Math.h"
#include "platform/core/Component.h"

namespace ts {

class BoxCollider2D : public Component {
  public:
    static constexpr const char* kTypeName = "BoxCollider2D";
    static constexpr ComponentKind kKind = ComponentKind::BoxCollider2D;
    ComponentKind kind() const override { return kKind; }
    std::string_view typeName() const override { return kTypeName; }

    // Full width and height, centred on the object's position plus offset. Both are multiplied by
    // the world scale per axis, so the default box at scale 1 reaches 0.5 each way.
    Vec2 size{1.0f, 1.0f};
    Vec2 offset{};
};

class CircleCollider2D : public Component {
  public:
    static constexpr const char* kTypeName = "CircleCollider2D";
    static constexpr ComponentKind kKind = ComponentKind::CircleCollider2D;
    ComponentKind kind() const override { return kKind; }
    std::string_view typeName() const override { return kTypeName; }

    // Multiplied by the larger of the two axis scales, so the shape stays a circle under uneven
    // scaling.
    float radius = 0.5f;
    Vec2 offset{};
};

}  // namespace ts
