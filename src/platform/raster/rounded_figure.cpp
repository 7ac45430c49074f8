// SPDX-License-Identifier: GPL-3.0-or-later
#include "rounded_figure.h"

#include <algorithm>
#include <vector>

#include "ellipse_rows.h"
#include "pixel_fill.h"

namespace raster::detail {

namespace {

using i64 = std::int64_t;

constexpr i64 kMaxFigureSize = 0xFFFFFFFF;

// The outline pixels of one row of a figure, as doubled offsets from the
// centres of the corner ellipses on the left and on the right.
struct FigureRow {
    // The extent of the row, which the brush fills between its ends.
    EllipseRow shape;
    // The pixels of the traced outline in this row.
    EllipseRow outline;
    // A row of the straight sides: only the outermost column is outline.
    bool side = false;
    // The highest row the corners' outline reaches: outline all across its
    // outline pixels, the straight edge joining the corners.
    bool edge = false;
};

// Figures are at most 2^32 - 1 pixels wide, so the radius fits.
std::uint32_t doubledRadius(i64 size) { return size >= 2 ? static_cast<std::uint32_t>(size - 1) : 0; }

// What a figure's rows are wanted for: a thin pen's outline and the
// interior, or only the extent a wide pen's outline is cut from.
enum class RowsFor { ThinOutline, WideExtent };

class FigureRows {
public:
    FigureRows(const RoundedFigure& f, RowsFor use)
        : corners_(doubledRadius(f.cornerWidth), doubledRadius(f.cornerHeight),
                   use == RowsFor::ThinOutline ? ColumnTie::Outer : ColumnTie::Inner),
          turn_(use == RowsFor::ThinOutline ? corners_.turn() : OutlineTurn{}),
          leftCentre_(2 * f.left + f.cornerWidth - 1),
          rightCentre_(leftCentre_ + 2 * (f.right - f.left - f.cornerWidth)),
          topCentre_(2 * f.top + f.cornerHeight - 1),
          bottomCentre_(topCentre_ + 2 * (f.bottom - f.top - f.cornerHeight)) {}

    // Row y must lie inside the figure.
    FigureRow row(i64 y) const {
        // Built from whole values, not field by field: a copy that reads back
        // a value stored piecemeal just before waits for the store, and
        // with it for every pixel stored before it.
        FigureRow r;
        std::uint32_t offset = 0;
        if (cornerOffset(y, offset)) {
            const EllipseRow shape = cornerRow(offset);
            r.shape = shape;
            r.outline = QuarterEllipse::outline(offset, shape, turn_);
            r.edge = offset == turn_.top;
        } else {
            EllipseRow shape;
            shape.side = corners_.a();
            r.side = true;
            r.shape = shape;
            r.outline = shape;
        }
        return r;
    }

    // Works out the corner rows that rows first..last (inside the figure) use
    // in one pass, which shares the work between neighbouring rows; row()
    // then looks them up.
    void prepare(i64 first, i64 last) {
        std::uint32_t lo = 0, hi = 0;
        bool any = false;
        for (i64 y = first; y <= last; ++y) {
            std::uint32_t offset = 0;
            if (!cornerOffset(y, offset)) continue;
            lo = any ? std::min(lo, offset) : offset;
            hi = any ? std::max(hi, offset) : offset;
            any = true;
        }
        table_.clear();
        if (!any) return;
        table_.resize((hi - lo) / 2 + 1);
        corners_.rows(lo, hi, table_.data());
        tableLo_ = lo;
    }

    // A centre and an offset of the corner ellipse's parity sum to an even
    // number, so halving it by a shift is exact.
    i64 leftX(i64 offset) const { return (leftCentre_ - offset) >> 1; }
    i64 rightX(i64 offset) const { return (rightCentre_ + offset) >> 1; }

private:
    // The doubled offset from its corner ellipse's centre of a row in a
    // corner; false for the rows of the straight sides.
    bool cornerOffset(i64 y, std::uint32_t& offset) const {
        const i64 y2 = 2 * y;
        if (y2 < topCentre_)
            offset = static_cast<std::uint32_t>(topCentre_ - y2);
        else if (y2 > bottomCentre_)
            offset = static_cast<std::uint32_t>(y2 - bottomCentre_);
        else if (y2 == topCentre_ || y2 == bottomCentre_)
            offset = 0;
        else
            return false;
        return true;
    }

    EllipseRow cornerRow(std::uint32_t offset) const {
        if (offset >= tableLo_ && (offset - tableLo_) / 2 < table_.size()) return table_[(offset - tableLo_) / 2];
        return corners_.row(offset);
    }

    QuarterEllipse corners_;
    OutlineTurn turn_;
    i64 leftCentre_;
    i64 rightCentre_;
    i64 topCentre_;
    i64 bottomCentre_;
    std::vector<EllipseRow> table_;
    std::uint32_t tableLo_ = 0;
};

bool squareCorners(const RoundedFigure& f) { return f.cornerWidth < 2 || f.cornerHeight < 2; }

// The rows of the figure that lie in the picture.
void visibleRows(SpanPainter& painter, const RoundedFigure& f, i64& first, i64& last) {
    first = std::max<i64>(f.top, 0);
    last = std::min<i64>(f.bottom, painter.surface().height()) - 1;
}

// One row's pixels, clipped to the picture unless the row lies inside it. A
// figure's rows take a handful of short runs each, so the painter's per-run
// bookkeeping would cost as much as the pixels; the caller reports the
// figure's extent once instead.
template <bool Clip>
class RowWriter {
public:
    RowWriter(Surface& surface, std::uint32_t* row, i64 width) : surface_(surface), row_(row), width_(width) {}

    void fill(i64 x0, i64 x1, std::uint32_t value) const {
        if (Clip) {
            x0 = std::max<i64>(x0, 0);
            x1 = std::min(x1, width_ - 1);
        }
        if (x0 <= x1) paintLongRun(surface_, row_ + x0, static_cast<std::size_t>(x1 - x0 + 1), value);
    }
    void put(i64 x, std::uint32_t value) const {
        if (!Clip || (x >= 0 && x < width_)) paintPixel(surface_, row_ + x, value);
    }

private:
    Surface& surface_;
    std::uint32_t* row_;
    i64 width_;
};

// The brush fills between leftX(outer) and rightX(outer) of the row's
// extent; the outline pixels lie on those ends or between them. Where the
// traced outline stops short of the extent (the rows above a narrow corner's
// outline, the ends of its top row) those pixels are left as they were.
// Only the outline's highest rows join the corners with outline. A corner
// ellipse much narrower than tall has its innermost column meet the outline
// below its top row, and that run stays within its corner: joining it to
// its mirror would draw a bar across the figure's inside.
template <bool Clip>
void paintRowPieces(const RowWriter<Clip>& w, const FigureRows& rows, const FigureRow& r, i64 left, i64 right,
                    std::uint32_t pen, std::uint32_t brush) {
    const EllipseRow& o = r.outline;
    if (r.edge) {
        const i64 edgeLeft = rows.leftX(o.outer()), edgeRight = rows.rightX(o.outer());
        w.fill(left + 1, edgeLeft - 1, brush);
        w.fill(edgeLeft, edgeRight, pen);
        w.fill(edgeRight + 1, right - 1, brush);
        return;
    }
    w.fill(left + 1, right - 1, brush);
    if (o.hasSide()) {
        w.put(rows.leftX(o.side), pen);
        w.put(rows.rightX(o.side), pen);
    }
    if (r.side || !o.hasRun()) return;
    w.fill(rows.leftX(o.runHi), rows.leftX(o.runLo), pen);
    w.fill(rows.rightX(o.runLo), rows.rightX(o.runHi), pen);
}

// Paints row y; rows come in increasing order.
void paintThinRow(Surface& surface, const FigureRows& rows, i64 y, std::uint32_t pen, std::uint32_t brush,
                  Covered& covered) {
    const i64 width = surface.width();
    const FigureRow r = rows.row(y);
    const i64 outer = r.shape.outer();
    const i64 left = rows.leftX(outer);
    const i64 right = rows.rightX(outer);
    if (right < 0 || left >= width) return;
    std::uint32_t* row = surface.row(static_cast<int>(y));
    if (left >= 0 && right < width)
        paintRowPieces(RowWriter<false>(surface, row, width), rows, r, left, right, pen, brush);
    else
        paintRowPieces(RowWriter<true>(surface, row, width), rows, r, left, right, pen, brush);
    covered.add(y, std::max<i64>(left, 0), std::min(right, width - 1));
}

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

void paintThinFigure(SpanPainter& painter, const RoundedFigure& f, std::uint32_t pen, std::uint32_t brush) {
    i64 first, last;
    visibleRows(painter, f, first, last);
    if (squareCorners(f)) {
        for (i64 y = first; y <= last; ++y) {
            const bool edge = y == f.top || y == f.bottom - 1;
            painter.setPixelValue(pen);
            if (edge) {
                painter.span(y, f.left, f.right - 1);
                continue;
            }
            painter.plot(f.left, y);
            painter.plot(f.right - 1, y);
            painter.setPixelValue(brush);
            painter.span(y, f.left + 1, f.right - 2);
        }
        return;
    }
    FigureRows rows(f, RowsFor::ThinOutline);
    rows.prepare(first, last);
    Covered covered;
    for (i64 y = first; y <= last; ++y) paintThinRow(painter.surface(), rows, y, pen, brush, covered);
    if (!covered.empty()) painter.markChanged(covered.rect());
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
    for (i64 y = first; y <= last; ++y) {
        i64 from = 0, to = -1, innerFrom = 0, innerTo = -1;
        outerRows.row(y, from, to);
        painter.setPixelValue(pen);
        if (!innerRows.row(y, innerFrom, innerTo)) {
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
