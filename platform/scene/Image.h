// A UI picture: a sprite stretched over its object's rectangle, tinted by a colour whose
// alpha also tells game code whether a difference marker has been found.
#pragma once

#include "platform/base/Math.h"
#include "platform/core/Component.h"
#include "platform/resources/Sprite.h"

namespace ts {

class Image : public Component {
  public:
    static constexpr const char* kTypeName = "Image";
    static constexpr ComponentKind kKind = ComponentKind::Image;
    ComponentKind kind() const override { return kKind; }
    std::string_view typeName() const override { return kTypeName; }

    Sprite sprite;
    Color color;
    bool raycastTarget = true;
    // Keeps the sprite's aspect ratio inside the rectangle instead of stretching it.
    bool preserveAspect = false;
};

}  // namespace ts
