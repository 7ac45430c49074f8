// TODO: placeholder bodies until the curves land.
#include "pen_stroke.h"
#include "surface.h"

namespace raster {

Rect Surface::polyBezier(const Point*, std::size_t) { return {}; }

}  // namespace raster
