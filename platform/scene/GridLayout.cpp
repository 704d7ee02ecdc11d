#include "platform/scene/GridLayout.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Object.h"
#include "platform/scene/ScrollView.h"

namespace ts {

void GridLayout::setHeight(int rows) {
    Object& o = object();
    float height =
        paddingTop + paddingBottom + rows * cellSize.y + std::max(0, rows - 1) * spacing.y;
    if (height != o.size.y) {
        // Grow or shrink downwards: the top edge stays where it was.
        float top = o.localPosition.y + o.size.y * 0.5f;
        o.size.y = height;
        o.localPosition.y = top - height * 0.5f;
    }
}

Vec2 GridLayout::cellPlace(int index) const {
    int cols = std::max(1, columns);
    int col = index % cols;
    int row = index / cols;
    return {(static_cast<float>(col) - (cols - 1) * 0.5f) * (cellSize.x + spacing.x),
            object().size.y * 0.5f - paddingTop - cellSize.y * 0.5f -
                static_cast<float>(row) * (cellSize.y + spacing.y)};
}

float GridLayout::itemTop(int item) const {
    int row = std::max(0, item) / std::max(1, columns);
    return paddingTop + static_cast<float>(row) * (cellSize.y + spacing.y);
}

void GridLayout::arrange() {
    if (recycles()) {
        arrangeRecycled();
        return;
    }
    Object& o = object();
    int cols = std::max(1, columns);
    int count = 0;
    for (Object* c : o.children())
        if (!c->isDestroyed() && c->activeSelf()) ++count;
    setHeight((count + cols - 1) / cols);
    int index = 0;
    for (Object* c : o.children()) {
        if (c->isDestroyed() || !c->activeSelf()) continue;
        Vec2 at = cellPlace(index++);
        c->localPosition.x = at.x;
        c->localPosition.y = at.y;
    }
}

void GridLayout::recycle(int count, std::function<Object*()> makeCell,
                         std::function<void(Object& cell, int item)> show) {
    count_ = std::max(0, count);
    makeCell_ = std::move(makeCell);
    show_ = std::move(show);
    for (Cell& c : cells_) c.item = -1;  // every cell shows its item anew
}

int GridLayout::itemOf(const Object& cell) const {
    for (const Cell& c : cells_)
        if (c.object.get() == &cell) return c.item;
    return -1;
}

Object* GridLayout::cellOf(int item) const {
    if (item < 0) return nullptr;
    for (const Cell& c : cells_)
        if (c.item == item) return c.object.get();
    return nullptr;
}

void GridLayout::arrangeRecycled() {
    Object& o = object();
    const int cols = std::max(1, columns);
    const int rows = (count_ + cols - 1) / cols;
    setHeight(rows);
    std::erase_if(cells_, [](const Cell& c) {
        Object* obj = c.object.get();
        return obj == nullptr || obj->isDestroyed();
    });

    // The rows in sight of the viewport (its span measured from the grid's top edge) and a row
    // more either side, so that the glide of a frame never shows a gap.
    int first = 0;
    int last = rows - 1;
    const float step = cellSize.y + spacing.y;
    Object* view = o.parent();
    if (view != nullptr && view->get<ScrollView>() != nullptr && step > 0.0f) {
        const float shownFrom = (o.localPosition.y + o.size.y * 0.5f) - view->size.y * 0.5f;
        const float shownTo = shownFrom + view->size.y;
        // The first row in sight is the one after the last whose bottom edge is above the
        // viewport's top, the last the one before the first whose top edge is below its
        // bottom: these two are the rows either side.
        const float bottom = paddingTop + cellSize.y;
        first = static_cast<int>(std::floor((shownFrom - bottom) / step));
        last = static_cast<int>(std::ceil((shownTo - paddingTop) / step));
        first = std::clamp(first, 0, std::max(0, rows - 1));
        last = std::clamp(last, -1, rows - 1);
    }
    const int from = first * cols;
    const int to = std::min(count_, (last + 1) * cols);

    // Cells keep the items still in sight; the others are free for the items coming in.
    std::vector<bool> covered(static_cast<size_t>(std::max(0, to - from)), false);
    auto keeps = [&](const Cell& c) { return c.item >= from && c.item < to; };
    for (Cell& c : cells_) {
        if (!keeps(c)) continue;
        if (covered[static_cast<size_t>(c.item - from)])
            c.item = -1;  // shown twice: free one
        else
            covered[static_cast<size_t>(c.item - from)] = true;
    }
    std::vector<int> missing;
    for (int item = from; item < to; ++item)
        if (!covered[static_cast<size_t>(item - from)]) missing.push_back(item);
    size_t freeCells = static_cast<size_t>(
        std::count_if(cells_.begin(), cells_.end(), [&](const Cell& c) { return !keeps(c); }));
    while (missing.size() > freeCells && makeCell_) {
        Object* cell = makeCell_();
        if (cell == nullptr) break;
        cells_.push_back({Ref<Object>(cell), -1});
        ++freeCells;
    }
    std::vector<Cell*> free;
    for (Cell& c : cells_)
        if (!keeps(c)) free.push_back(&c);

    size_t next = 0;
    for (int item : missing) {
        if (next == free.size()) break;  // no more cells to be had
        Cell& c = *free[next++];
        c.item = item;
        if (Object* obj = c.object.get()) {
            obj->setActive(true);
            if (show_) show_(*obj, item);
        }
    }
    for (; next < free.size(); ++next) {
        free[next]->item = -1;
        if (Object* obj = free[next]->object.get()) obj->setActive(false);
    }
    for (Cell& c : cells_) {
        Object* obj = c.object.get();
        if (obj == nullptr || c.item < 0) continue;
        Vec2 at = cellPlace(c.item);
        obj->localPosition.x = at.x;
        obj->localPosition.y = at.y;
    }
}

}  // namespace ts
