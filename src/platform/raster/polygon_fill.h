#pragma once

#include <cstddef>

#include "span_painter.h"
#include "surface.h"

namespace raster::detail {

// Fills the inside of the closed polygon through `points` by the alternate
// (even-odd) rule with the painter's pixel value. The cost is the number of
// points and the rows and pixels drawn in the picture, whatever the
// coordinates; memory is proportional to the number of points.
void fillPolygonEvenOdd(SpanPainter& painter, const Point* points, std::size_t count);

}  // namespace raster::detail
