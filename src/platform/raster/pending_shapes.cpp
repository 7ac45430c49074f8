// TODO: placeholder bodies until the shape rasterisers land.
#include "surface.h"

namespace raster {

Rect Surface::rectangle(int, int, int, int) { return {}; }
Rect Surface::roundRect(int, int, int, int, int, int) { return {}; }
Rect Surface::ellipse(int, int, int, int) { return {}; }
Rect Surface::polygon(const Point*, std::size_t) { return {}; }
Rect Surface::floodFillBorder(Point, Colour) { return {}; }

}  // namespace raster
