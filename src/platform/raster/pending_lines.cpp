// TODO: placeholder bodies until the wide pen and the curves land.
#include "pen_stroke.h"
#include "surface.h"

namespace raster {

Rect Surface::polyBezier(const Point*, std::size_t) { return {}; }

namespace detail {
void wideLine(SpanPainter&, Point, Point, int) {}
}  // namespace detail

}  // namespace raster
