// TODO: placeholder bodies until the line rasterisers land.
#include "pen_stroke.h"
#include "surface.h"

namespace raster {

Rect Surface::lineTo(Point to) { position_ = to; return {}; }
Rect Surface::polyline(const Point*, std::size_t) { return {}; }
Rect Surface::polyBezier(const Point*, std::size_t) { return {}; }

namespace detail {
void cosmeticLine(SpanPainter&, Point, Point) {}
void wideLine(SpanPainter&, Point, Point, int) {}
void strokePolyline(SpanPainter&, const Point*, std::size_t, int, bool) {}
}  // namespace detail

}  // namespace raster
