// Arranges an object's active children in rows of equal cells, left to right and top down,
// starting at the object's top edge, and grows the object's height to hold them all.
//
// A long list need not have an object per item: given an item count, the grid sizes itself for
// all the items but keeps objects only for the rows in sight in the viewport it scrolls in (and
// a row either side), recycling the object of a row that leaves for the row that comes in. The
// grid asks for a new cell object while it has too few and has the owner show an item in one.
#pragma once

#include <functional>
#include <vector>

#include "platform/base/Math.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace ts {

class Object;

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

    // Places the children; the engine calls it once a frame before drawing, and a recycled
    // list once more after its viewport has scrolled.
    void arrange();

    // Makes the grid a recycled list of `count` items: `makeCell` adds a child to the grid and
    // returns it (null when it cannot), `show` has a cell show an item (its index). Children
    // made otherwise are left alone.
    void recycle(int count, std::function<Object*()> makeCell,
                 std::function<void(Object& cell, int item)> show);
    bool recycles() const { return count_ >= 0; }
    int itemCount() const { return count_; }
    // The item a cell shows, or -1 (not a cell, or one parked out of sight).
    int itemOf(const Object& cell) const;
    // The cell showing an item, or null while it is out of sight.
    Object* cellOf(int item) const;
    // The height from the grid's top edge to an item's top edge.
    float itemTop(int item) const;

  private:
    struct Cell {
        Ref<Object> object;
        int item = -1;
    };
    int count_ = -1;
    std::function<Object*()> makeCell_;
    std::function<void(Object&, int)> show_;
    std::vector<Cell> cells_;
    void setHeight(int rows);
    Vec2 cellPlace(int index) const;
    void arrangeRecycled();
};

}  // namespace ts
