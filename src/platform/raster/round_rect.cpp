// SPDX-License-Identifier: GPL-3.0-or-later
#include <algorithm>
#include <cstdint>

#include "rounded_figure.h"
#include "span_painter.h"
#include "surface.h"

namespace raster {

Rect Surface::roundRect(int x1, int y1, int x2, int y2, int ellipseWidth, int ellipseHeight) {
    detail::RoundedFigure f = detail::figureFromCorners(x1, y1, x2, y2);
    if (f.width() == 0 || f.height() == 0) return Rect{};
    // The corner ellipse never exceeds the figure; one narrower than two
    // pixels leaves the corners square.
    f.cornerWidth = std::min(f.width(), std::abs(static_cast<std::int64_t>(ellipseWidth)));
    f.cornerHeight = std::min(f.height(), std::abs(static_cast<std::int64_t>(ellipseHeight)));
    if (f.cornerWidth < 2 || f.cornerHeight < 2) return rectangle(x1, y1, x2, y2);

    SpanPainter painter(*this, penPixel());
    if (penWidth_ > 1)
        detail::paintWideFigure(painter, f, penWidth_, penPixel(), brushPixel());
    else
        detail::paintThinFigure(painter, f, penPixel(), brushPixel());
    return painter.changed();
}

}  // namespace raster
