// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>

#include "span_painter.h"

// Ellipses and rounded rectangles share one shape: a box whose corners are the
// quarters of a corner ellipse, joined by straight edges. An ellipse is the
// case where the corner ellipse is as large as the box.
namespace raster::detail {

struct RoundedFigure {
    // Half-open box [left, right) x [top, bottom), sorted and not empty.
    std::int64_t left = 0;
    std::int64_t top = 0;
    std::int64_t right = 0;
    std::int64_t bottom = 0;
    // Size of the corner ellipse, at most the box's; below 2 the corners are
    // square.
    std::int64_t cornerWidth = 0;
    std::int64_t cornerHeight = 0;

    std::int64_t width() const { return right - left; }
    std::int64_t height() const { return bottom - top; }
};

// The box between two corners given in any order, with square corners.
RoundedFigure figureFromCorners(int x1, int y1, int x2, int y2);

// Outline with a one-pixel pen, interior with the brush.
void paintThinFigure(SpanPainter& painter, const RoundedFigure& figure, std::uint32_t penPixel,
                     std::uint32_t brushPixel);

// Outline with a pen `penWidth` (2 or more) wide centred on the one-pixel
// outline, interior with the brush. The corners must be round (2 or more).
void paintWideFigure(SpanPainter& painter, const RoundedFigure& figure, int penWidth, std::uint32_t penPixel,
                     std::uint32_t brushPixel);

}  // namespace raster::detail
