// SPDX-License-Identifier: GPL-3.0-or-later
#include "pen_stroke.h"
#include "polygon_fill.h"
#include "span_painter.h"
#include "surface.h"
#include "surface_ink.h"

namespace raster {

Rect Surface::polygon(const Point* points, std::size_t count) {
    SpanPainter painter(*this, brushPixel());
    // A single point has neither inside nor outline.
    if (points == nullptr || count < 2) return painter.changed();
    // A solid one-pixel outline with plain stores leaves the same picture
    // whatever the order of its writes and the fill's.
    if (penWidth_ <= 1 && detail::Ink::writesPlainly(*this) && detail::Ink::dashPeriod(*this) == 0) {
        detail::paintThinOutlinedPolygon(painter, points, count, penPixel());
        return painter.changed();
    }
    detail::fillPolygonEvenOdd(painter, points, count);
    painter.setPixelValue(penPixel());
    detail::strokePolyline(painter, points, count, penWidth_, Closure::Closed);
    return painter.changed();
}

Rect Surface::fillArea(const Point* points, const std::size_t* counts, std::size_t contours, FillRule rule) {
    SpanPainter painter(*this, brushPixel());
    // Contours lie back to back in points: with counts {4, 2, 3} the third starts at points[6],
    // and the two-point one adds no edges.
    detail::fillContours(painter, points, counts, contours, rule);
    return painter.changed();
}

}  // namespace raster
