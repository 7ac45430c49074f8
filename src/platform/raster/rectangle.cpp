// SPDX-License-Identifier: GPL-3.0-or-later
#include <algorithm>
#include <cstdint>

#include "pen_stroke.h"
#include "rounded_figure.h"
#include "span_painter.h"
#include "surface.h"

namespace raster {

Rect Surface::rectangle(int x1, int y1, int x2, int y2) {
    const detail::RoundedFigure f = detail::figureFromCorners(x1, y1, x2, y2);
    SpanPainter painter(*this, penPixel());
    if (f.width() == 0 || f.height() == 0) return painter.changed();
    if (penWidth_ <= 1) {
        // The outline is the closed path through the edge pixels, drawn
        // without end points, so a one-pixel rectangle leaves nothing.
        if (f.width() > 1 || f.height() > 1) detail::paintThinFigure(painter, f, penPixel(), brushPixel());
        return painter.changed();
    }
    painter.setPixelValue(brushPixel());
    const std::int64_t first = std::max<std::int64_t>(f.top + 1, 0);
    const std::int64_t last = std::min<std::int64_t>(f.bottom - 1, height_) - 1;
    for (std::int64_t y = first; y <= last; ++y) painter.span(y, f.left + 1, f.right - 2);

    // A wide outline is the pen stroked round the same path, which gives it
    // round corners.
    painter.setPixelValue(penPixel());
    const int left = static_cast<int>(f.left);
    const int top = static_cast<int>(f.top);
    const int right = static_cast<int>(f.right - 1);
    const int bottom = static_cast<int>(f.bottom - 1);
    const Point path[4] = {{left, top}, {right, top}, {right, bottom}, {left, bottom}};
    detail::strokePolyline(painter, path, 4, penWidth_, Closure::Closed);
    return painter.changed();
}

}  // namespace raster
