// LineTo, Polyline and the pen stroke every outline is drawn with.
#include "pen_stroke.h"
#include "span_painter.h"
#include "surface.h"
#include "wide_pen.h"

namespace raster {

namespace detail {

void strokePolyline(SpanPainter& painter, const Point* points, std::size_t count, int width, bool closed) {
    if (points == nullptr || count < 2) return;
    if (width <= 1) {
        for (std::size_t i = 0; i + 1 < count; ++i) cosmeticLine(painter, points[i], points[i + 1]);
        if (closed) cosmeticLine(painter, points[count - 1], points[0]);
        return;
    }
    // Round ends at every point make the round joins; each point's disc is
    // painted once. A pixel covered twice simply takes the same value again.
    for (std::size_t i = 0; i < count; ++i) {
        if (i == 0 || points[i] != points[i - 1]) fillPenDisc(painter, points[i], width);
        if (i + 1 < count) fillLineBody(painter, points[i], points[i + 1], width);
    }
    if (closed) fillLineBody(painter, points[count - 1], points[0], width);
}

}  // namespace detail

Rect Surface::lineTo(Point to) {
    const Point from = position_;
    position_ = to;
    SpanPainter painter(*this, penPixel());
    if (penWidth_ <= 1)
        detail::cosmeticLine(painter, from, to);
    else
        detail::wideLine(painter, from, to, penWidth_);
    return painter.changed();
}

Rect Surface::polyline(const Point* points, std::size_t count) {
    SpanPainter painter(*this, penPixel());
    detail::strokePolyline(painter, points, count, penWidth_, false);
    return painter.changed();
}

}  // namespace raster
