// A vertical scrolling viewport: its rectangle clips the drawing and the touches of its
// subtree, and a drag inside it moves its first child (the content) up and down within bounds.
#pragma once

#include <optional>

#include "platform/base/Math.h"
#include "platform/core/Component.h"

namespace ts {

class ScrollView : public Component {
  public:
    static constexpr const char* kTypeName = "ScrollView";
    static constexpr ComponentKind kKind = ComponentKind::ScrollView;
    ComponentKind kind() const override { return kKind; }
    std::string_view typeName() const override { return kTypeName; }

    // Layout units the content is scrolled down from its top position.
    float offset() const { return offset_; }
    void setOffset(float offset);
    float maxOffset() const;
    // Keeps the content's top edge at the viewport's top plus the offset.
    void place();
    // Moves the content by a drag of `dy` layout units (positive: finger moved up).
    void dragBy(float dy);
    void fling(float velocity) {
        velocity_ = velocity;
        target_.reset();
    }
    // Glides by whole rows of the content's grid (positive: further down the list), one wheel
    // notch a row; more notches before it arrives go on from where it is heading.
    void scrollRows(float rows);
    // The height of one row of the content's grid, spacing included, in layout units.
    float rowHeight() const;
    bool gliding() const { return target_.has_value(); }
    // Gliding to a row or coasting after a fling: it needs the next frame.
    bool moving() const { return target_.has_value() || velocity_ != 0.0f; }
    void advance(float dt);

  private:
    float offset_ = 0.0f;
    float velocity_ = 0.0f;
    std::optional<float> target_;
};

}  // namespace ts
