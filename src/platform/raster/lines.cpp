// SPDX-License-Identifier: GPL-3.0-or-later
// LineTo, Polyline and the pen stroke every outline is drawn with.
#include "pen_path.h"
#include "surface_ink.h"
#include "pen_stroke.h"
#include "span_painter.h"
#include "surface.h"
#include "wide_pen.h"

namespace raster {

namespace detail {

void PenPath::add(Point p) {
    if (!started_) {
        started_ = true;
        if (width_ > 1) fillPenDisc(painter_, p, width_);
    } else if (width_ <= 1) {
        cosmeticLine(painter_, last_, p);
    } else {
        // Round ends at every point make the round joins; a repeated point
        // adds nothing.
        if (p != last_) fillPenDisc(painter_, p, width_);
        fillLineBody(painter_, last_, p, width_);
    }
    last_ = p;
}

void strokePolyline(SpanPainter& painter, const Point* points, std::size_t count, int width, Closure closure) {
    if (points == nullptr || count < 2) return;
    Ink::dashPhase(painter.surface()) = 0;
    PenPath path(painter, width);
    for (std::size_t i = 0; i < count; ++i) path.add(points[i]);
    if (closure == Closure::Closed) path.add(points[0]);
}

}  // namespace detail

Rect Surface::lineTo(Point to) {
    const Point from = position_;
    position_ = to;
    SpanPainter painter(*this, penPixel());
    dashPhase_ = 0;
    if (penWidth_ <= 1)
        detail::cosmeticLine(painter, from, to);
    else
        detail::wideLine(painter, from, to, penWidth_);
    return painter.changed();
}

Rect Surface::polyline(const Point* points, std::size_t count, Closure closure) {
    SpanPainter painter(*this, penPixel());
    detail::strokePolyline(painter, points, count, penWidth_, closure);
    return painter.changed();
}

}  // namespace raster
