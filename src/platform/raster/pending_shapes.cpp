// TODO: placeholder bodies until the polygon and fill rasterisers land.
#include "surface.h"

namespace raster {

Rect Surface::polygon(const Point*, std::size_t) { return {}; }
Rect Surface::floodFillBorder(Point, Colour) { return {}; }

}  // namespace raster
