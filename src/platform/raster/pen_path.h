// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "span_painter.h"
#include "surface.h"

namespace raster::detail {

// Strokes a polyline fed one point at a time, so that curves can be drawn
// while they are flattened without storing their points.
class PenPath {
public:
    PenPath(SpanPainter& painter, int width) : painter_(painter), width_(width) {}

    // The first call sets the start; every later one strokes a segment from
    // the previous point.
    void add(Point p);

private:
    SpanPainter& painter_;
    int width_;
    bool started_ = false;
    Point last_{};
};

}  // namespace raster::detail
