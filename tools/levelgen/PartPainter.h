// Draws the objects built of named parts (a cup's handle, a cottage's door and windows, a
// figure's hat and buttons), each part in its own state, in the objects' unit space.
#pragma once

#include <cairo.h>

#include "tools/levelgen/Catalogue.h"
#include "tools/levelgen/SceneObject.h"

namespace ts::levelgen {

class PartPainter {
  public:
    // Draws around the current origin (the middle of the base), one unit being the size.
    static void paint(cairo_t* cr, const SceneObject& o, const KindSpec& kind);
};

}  // namespace ts::levelgen
