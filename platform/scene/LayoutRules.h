// Where an object stands in the landscape layout, as its scene file's "landscape" member says,
// beside where it stood in portrait, so the engine can put it either way and back again.
//
// The rules follow the usual anchored-rectangle model: anchors are fractions of the parent's
// rectangle (0 its left or bottom edge, 1 the other); where an axis's two anchors differ, the
// object stretches between them and "size" is added to that span, else "size" is the size;
// "pos" moves the centre from the anchors' middle. A rule changes only what it names: an axis
// with neither anchors that differ, a "pos" nor a "size" keeps whatever it has.
#pragma once

#include <optional>
#include <string>

#include "platform/base/Math.h"
#include "platform/core/Component.h"

namespace ts {

class LayoutRules : public Component {
  public:
    static constexpr const char* kTypeName = "LayoutRules";
    static constexpr ComponentKind kKind = ComponentKind::LayoutRules;
    ComponentKind kind() const override { return kKind; }
    std::string_view typeName() const override { return kTypeName; }

    std::optional<Vec2> anchorMin;
    std::optional<Vec2> anchorMax;
    std::optional<Vec2> pos;
    std::optional<Vec2> size;
    std::optional<Vec2> scale;
    // The object keeps this size and is scaled evenly to fit its anchored rectangle: a group
    // laid out in its own units (the two pictures) grows with the screen.
    std::optional<Vec2> fit;
    std::optional<bool> active;
    // The object takes the rectangle that the object at this scene path covers on screen.
    std::string match;
    // A grid gets as many columns as fit its width at its cell size, and at least this many.
    int minColumns = 0;

    // The portrait placement, taken once the object is built.
    void keepPortrait();
    void toPortrait();
    // `parentSize`: the parent's rectangle (for a root, the canvas) in the parent's units.
    void toLandscape(Vec2 parentSize);
    // Takes the rectangle of the object at `match` (null: it is gone, and nothing moves); after
    // every object has its landscape place, so the target is where it will be drawn.
    void matchTarget(const Object* target);

  private:
    struct Placement {
        Vec3 pos;
        Vec2 size;
        Vec3 scale;
        bool active = true;
        int columns = 0;
    };
    Placement portrait_;
    bool touchesPos_[2] = {false, false};
    bool touchesSize_[2] = {false, false};
};

}  // namespace ts
