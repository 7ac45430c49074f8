// SPDX-License-Identifier: GPL-3.0-or-later
#include "rounded_figure.h"
#include "span_painter.h"
#include "surface.h"

namespace raster {

Rect Surface::ellipse(int x1, int y1, int x2, int y2) {
    detail::RoundedFigure f = detail::figureFromCorners(x1, y1, x2, y2);
    SpanPainter painter(*this, penPixel());
    if (f.width() == 0 || f.height() == 0) return painter.changed();
    f.cornerWidth = f.width();
    f.cornerHeight = f.height();
    if (penWidth_ > 1) {
        detail::paintWideFigure(painter, f, penWidth_, penPixel(), brushPixel());
    } else if (f.width() > 1 || f.height() > 1) {
        // A one-pixel ellipse's outline has no length, so nothing is drawn.
        detail::paintThinFigure(painter, f, penPixel(), brushPixel());
    }
    return painter.changed();
}

}  // namespace raster
