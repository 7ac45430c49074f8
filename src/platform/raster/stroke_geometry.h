// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <vector>

#include "surface.h"

// Lines of a pen with a dash pattern, end caps and joins, as geometry: a
// polyline is cut into its dashes, and each dash becomes the outline of the
// area its pen covers, which Surface::fillArea fills by the winding rule.
// Coordinates are in pixels, an integer naming a pixel's centre.
namespace raster {

struct PointD {
    double x = 0;
    double y = 0;
};

enum class LineCap { Round, Square, Flat };
enum class LineJoin { Round, Bevel, Miter };

// A piece of a line: its points in order; `closed` goes back to the first.
struct Polyline {
    std::vector<PointD> points;
    bool closed = false;
};

// How dashes are measured along a line: by its length, or by the pixels a
// one-pixel line steps through (the larger of its two extents), so that a
// pattern of one on and one off sets every other pixel of any thin line.
enum class DashMeasure { Length, PixelSteps };

// The "on" pieces of `line` under `pattern`: lengths on, off, on, ... in
// pixels, repeated from the line's start; a pattern of odd length repeats
// with on and off swapped, as if written twice. A pattern that is empty or
// sums to nothing leaves the line whole. A closed line is cut as the open
// line round it and back to its start. Pieces of no length are kept where
// their dash is, for the caps that make dots of them. At most `maxPieces`
// are made: a pattern of tiny dashes along a long line is cut short there.
// With a `window`, only the dashes' parts inside it are made, the pattern
// running on along the rest without making anything.
struct DashWindow {
    double left, top, right, bottom;
};
std::vector<Polyline> dashLine(const Polyline& line, const std::vector<double>& pattern, DashMeasure measure,
                               std::size_t maxPieces = std::size_t(1) << 20, const DashWindow* window = nullptr);

struct StrokeShape {
    double width = 1;  // pixels
    LineCap cap = LineCap::Round;
    LineJoin join = LineJoin::Round;
    // The longest a miter may be, over the width; longer ones are bevelled.
    double miterLimit = 10;
};

// The area a pen of `shape` covers along `line`: a quadrilateral a segment,
// a wedge a join (a circle's polygon, a bevel's triangle or a miter's
// quadrilateral on the outer side) and a cap at each end of an open line,
// every contour counter-clockwise on the screen so that filling them all by
// the winding rule gives their union. Appended to `points` and `counts` as
// Surface::fillArea takes them.
void strokeOutline(const Polyline& line, const StrokeShape& shape, std::vector<Point>& points,
                   std::vector<std::size_t>& counts);
// The same contours before they are rounded to pixels.
std::vector<std::vector<PointD>> strokeContours(const Polyline& line, const StrokeShape& shape);

}  // namespace raster
