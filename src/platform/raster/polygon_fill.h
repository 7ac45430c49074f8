// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>

#include "span_painter.h"
#include "surface.h"

namespace raster::detail {

// Fills by `rule` the inside of the closed contours held one after another
// in `points` (counts[i] points the i-th) with the painter's pixel value.
// A pixel is inside when its integer point is. The cost is the number of
// points and the rows and pixels drawn in the picture, whatever the
// coordinates; memory is proportional to the number of points.
void fillContours(SpanPainter& painter, const Point* points, const std::size_t* counts, std::size_t contours,
                  FillRule rule);

// The single closed polygon through `points`, filled by the alternate rule
// with the painter's pixel value and outlined with `pen` by a one-pixel pen,
// band by band of rows: each band's spans, then its outline. Only for plain
// stores, where the order of the writes leaves the same picture.
void paintThinOutlinedPolygon(SpanPainter& painter, const Point* points, std::size_t count, std::uint32_t pen);

// The single closed polygon through `points` by the alternate rule.
void fillPolygonEvenOdd(SpanPainter& painter, const Point* points, std::size_t count);

}  // namespace raster::detail
