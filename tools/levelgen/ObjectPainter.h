// Draws one scene object in the flat picture style (filled shapes with a darker rim).
#pragma once

#include <cairo.h>

#include "tools/levelgen/SceneObject.h"

namespace ts::levelgen {

class ObjectPainter {
  public:
    static void paint(cairo_t* cr, const SceneObject& o);
};

}  // namespace ts::levelgen
