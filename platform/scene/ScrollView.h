// A vertical scrolling viewport: its rectangle clips the drawing and the touches of its
// subtree, and a drag inside it moves its first child (the content) up and down within bounds.
// A child named "Scrollbar", when there is one, is its scrollbar: kept along the viewport's
// right edge, its first child is the thumb, whose length and place follow the part of the
// content shown; it hides while everything fits.
#pragma once

#include <optional>

#include "platform/base/Math.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace ts {

class Object;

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
    // Lets the content glide on at `velocity` layout units a second, slowing down as it goes.
    void fling(float velocity);
    float velocity() const { return velocity_; }
    // Glides by whole rows of the content's grid (positive: further down the list), one wheel
    // notch a row; more notches before it arrives go on from where it is heading.
    void scrollRows(float rows);
    // Glides by viewports (Page Up / Page Down), each a row short of a full one so that a row
    // stays in sight; more presses go on from where it is heading.
    void scrollPages(float pages);
    // Glides to an offset (the top: 0, the end: maxOffset()).
    void scrollTo(float offset);
    // Opens on this child of the content: once the layout has placed it, the content jumps so
    // that its top edge sits `above` layout units below the viewport's top.
    void reveal(const Object& child, float above);
    // The same for an item of a recycled list (whose cell may not exist yet), once the list
    // has its size and columns.
    void revealItem(int item, float above);
    // The height of one row of the content's grid, spacing included, in layout units.
    float rowHeight() const;
    bool gliding() const { return target_.has_value(); }
    // Gliding to a row, coasting after a fling or about to open on a child: it needs the next
    // frame.
    bool moving() const {
        return target_.has_value() || velocity_ != 0.0f || revealItem_ >= 0 ||
               reveal_.get() != nullptr;
    }
    void advance(float dt);

    static constexpr const char* kScrollbarName = "Scrollbar";
    // The scrollbar, or null while there is none or nothing to scroll.
    Object* scrollbar() const;
    // A press at this height on the scrollbar (the viewport's layout units from its centre):
    // grabbing the thumb keeps the point of it under the finger; elsewhere the thumb's centre
    // jumps there. Then dragThumb moves it.
    void pressScrollbar(float y);
    void dragThumb(float y);

  private:
    float offset_ = 0.0f;
    float velocity_ = 0.0f;
    std::optional<float> target_;
    Ref<Object> reveal_;
    int revealItem_ = -1;
    float revealAbove_ = 0.0f;
    float thumbGrab_ = 0.0f;  // where on the thumb it was grabbed, from its centre
    void revealWhenPlaced();
    void placeScrollbar();
    // The thumb's length and the track it runs in, in the scrollbar's layout units.
    float thumbLength(float track) const;
};

}  // namespace ts
