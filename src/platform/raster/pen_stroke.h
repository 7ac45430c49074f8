// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>

#include "span_painter.h"
#include "surface.h"

// Pen strokes shared by every figure that has an outline.
namespace raster::detail {

// A one-pixel line from a to b that leaves out b, as the platform draws pens
// of width 0 and 1.
void cosmeticLine(SpanPainter& painter, Point a, Point b);

// A solid line of the given width (2 or more) from a to b with round ends;
// both end points are covered.
void wideLine(SpanPainter& painter, Point a, Point b, int width);

// A polyline with a pen of this width: cosmetic for 0 and 1, otherwise solid
// with round ends and joins. Closed adds the segment from the last point
// back to the first.
void strokePolyline(SpanPainter& painter, const Point* points, std::size_t count, int width, Closure closure);

}  // namespace raster::detail
