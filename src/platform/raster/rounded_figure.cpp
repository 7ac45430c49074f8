// SPDX-License-Identifier: GPL-3.0-or-later
#include "rounded_figure.h"

#include <algorithm>
#include <vector>

#include "figure_rows.h"
#include "wide_pen_sweep.h"

namespace raster::detail {

namespace {

constexpr i64 kMaxFigureSize = 0xFFFFFFFF;

// The pixels each row of a figure covers, outline included.
class FigureExtent {
public:
    explicit FigureExtent(const RoundedFigure& f) : f_(f), rows_(f, RowsFor::WideExtent) {}

    // As FigureRows::prepare, for the rows first..last of the picture.
    void prepare(i64 first, i64 last) {
        if (f_.left >= f_.right || squareCorners(f_)) return;
        first = std::max(first, f_.top);
        last = std::min(last, f_.bottom - 1);
        if (first <= last) rows_.prepare(first, last);
    }

    bool row(i64 y, i64& from, i64& to) const {
        if (y < f_.top || y >= f_.bottom || f_.left >= f_.right) return false;
        if (squareCorners(f_)) {
            from = f_.left;
            to = f_.right - 1;
            return true;
        }
        const i64 outer = rows_.row(y).shape.outer();
        from = rows_.leftX(outer);
        to = rows_.rightX(outer);
        return true;
    }

private:
    RoundedFigure f_;
    FigureRows rows_;
};

}  // namespace

RoundedFigure figureFromCorners(int x1, int y1, int x2, int y2) {
    RoundedFigure f;
    f.left = std::min(x1, x2);
    f.right = std::max(x1, x2);
    f.top = std::min(y1, y2);
    f.bottom = std::max(y1, y2);
    return f;
}

void paintWideFigure(SpanPainter& painter, const RoundedFigure& f, int penWidth, std::uint32_t pen,
                     std::uint32_t brush) {
    // The pen covers penWidth / 2 pixels outside the one-pixel outline and the
    // rest inside it, as a wide line centred on that outline does.
    const i64 outside = penWidth / 2;
    const i64 inside = penWidth - 1 - outside;
    // The corner ellipses must stay within the sizes the row generator takes;
    // only a pen wider than any picture is cut down by this.
    const i64 grow = std::min<i64>(penWidth - 1, kMaxFigureSize - std::max(f.right - f.left, f.bottom - f.top));
    RoundedFigure outer{f.left - outside,         f.top - outside,          f.right + inside,
                        f.bottom + inside,        f.cornerWidth + grow,     f.cornerHeight + grow};
    RoundedFigure inner{f.left + inside + 1,      f.top + inside + 1,       f.right - outside - 1,
                        f.bottom - outside - 1,   f.cornerWidth - grow,     f.cornerHeight - grow};
    inner.cornerWidth = std::min(inner.cornerWidth, inner.right - inner.left);
    inner.cornerHeight = std::min(inner.cornerHeight, inner.bottom - inner.top);

    FigureExtent outerRows(outer);
    FigureExtent innerRows(inner);
    i64 first, last;
    visibleRows(painter, outer, first, last);
    outerRows.prepare(first, last);
    innerRows.prepare(first, last);
    PenSweep sweep;
    const bool swept = needsPenSweep(f, penWidth) && sweep.build(f, penWidth, first, last);
    for (i64 y = first; y <= last; ++y) {
        i64 from = 0, to = -1, innerFrom = 0, innerTo = -1;
        outerRows.row(y, from, to);
        const bool hollow = innerRows.row(y, innerFrom, innerTo);
        // The pen's runs end at innerFrom - 1 and start again at innerTo + 1.
        if (!hollow) innerFrom = to + 1, innerTo = to;
        if (swept) {
            // The pen covers the sweep and the ring within it; the grown
            // figure's spire beyond the sweep's ends is left out.
            const PenSweep::Cover& l = sweep.left(y);
            const PenSweep::Cover& r = sweep.right(y);
            from = std::min(l.lo, r.lo);
            to = std::max(l.hi, r.hi);
            if (from > to) {
                if (hollow) {
                    painter.setPixelValue(brush);
                    painter.span(y, innerFrom, innerTo);
                }
                continue;
            }
            if (hollow) {
                innerFrom = std::max(innerFrom, l.hi + 1);
                innerTo = std::min(innerTo, r.lo - 1);
            } else {
                innerFrom = to + 1;
                innerTo = to;
            }
        }
        painter.setPixelValue(pen);
        if (innerFrom > innerTo) {
            painter.span(y, from, to);
            continue;
        }
        painter.span(y, from, innerFrom - 1);
        painter.span(y, innerTo + 1, to);
        painter.setPixelValue(brush);
        painter.span(y, innerFrom, innerTo);
    }
}

}  // namespace raster::detail
