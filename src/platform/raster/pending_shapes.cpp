// TODO: placeholder body until the border fill lands.
#include "surface.h"

namespace raster {

Rect Surface::floodFillBorder(Point, Colour) { return {}; }

}  // namespace raster
