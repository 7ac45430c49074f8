// TODO: placeholder bodies until the rasterisers land; each returns an empty change.
#include "surface.h"

namespace raster {

Rect Surface::lineTo(Point to) { position_ = to; return {}; }
Rect Surface::polyline(const Point*, std::size_t) { return {}; }
Rect Surface::rectangle(int, int, int, int) { return {}; }
Rect Surface::roundRect(int, int, int, int, int, int) { return {}; }
Rect Surface::ellipse(int, int, int, int) { return {}; }
Rect Surface::polygon(const Point*, std::size_t) { return {}; }
Rect Surface::polyBezier(const Point*, std::size_t) { return {}; }
Rect Surface::floodFillBorder(Point, Colour) { return {}; }

}  // namespace raster
