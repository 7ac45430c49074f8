// SPDX-License-Identifier: GPL-3.0-or-later
// Rounded figures drawn with a one-pixel pen: the traced outline and the
// brush between its ends, row by row.
#include <algorithm>
#include <vector>

#include "ellipse_row_search.h"
#include "figure_rows.h"
#include "pixel_fill.h"
#include "processor.h"
#include "rounded_figure.h"

namespace raster::detail {

namespace {

// One row's pieces as doubled offsets from the corner ellipses' centres,
// kept as whole values so that the row loop reads each with one load.
struct ThinRow {
    // The extent, which the brush fills between its ends.
    i64 outer = 0;
    // The traced outline's own pixel; negative for none.
    i64 side = -1;
    // The outline's run of columns; empty when runLo > runHi.
    i64 runLo = 1;
    i64 runHi = 0;
    // The straight edge joining the corners, outline all across `edgeOuter`.
    bool edge = false;
    i64 edgeOuter = 0;
};

__attribute__((always_inline)) inline ThinRow thinRow(const FigureRow& r) {
    ThinRow t;
    t.outer = r.shape.outer();
    t.side = r.outline.hasSide() ? r.outline.side : -1;
    // On the straight sides only the outermost column is outline.
    if (!r.side && r.outline.hasRun()) {
        t.runLo = r.outline.runLo;
        t.runHi = r.outline.runHi;
    }
    t.edge = r.edge;
    t.edgeOuter = r.outline.outer();
    return t;
}

// Every visible row's pieces, worked out once for each corner row: the rows
// mirrored about the middle, and all the rows of the straight sides, share
// theirs.
class ThinRows {
public:
    ThinRows(const FigureRows& rows) : rows_(rows), straight_(thinRow(rows.sideRow())) {
        corners_.reserve(rows.tableSize());
        for (std::size_t i = 0; i < rows.tableSize(); ++i)
            corners_.push_back(thinRow(rows.cornerFigureRow(rows.tableLo() + 2 * static_cast<std::uint32_t>(i))));
    }

    // Row y must be one of those rows.prepare() was given.
    const ThinRow& row(i64 y) const {
        std::uint32_t offset = 0;
        return rows_.cornerOffset(y, offset) ? corners_[(offset - rows_.tableLo()) / 2] : straight_;
    }
    i64 leftX(i64 offset) const { return rows_.leftX(offset); }
    i64 rightX(i64 offset) const { return rows_.rightX(offset); }

    // As row(), leftX() and rightX() from values a loop keeps in registers.
    class Index {
    public:
        explicit Index(const ThinRows& rows)
            : corners_(rows.corners_.data()), straight_(&rows.straight_), tableLo_(rows.rows_.tableLo()),
              topCentre_(rows.rows_.topCentre()), bottomCentre_(rows.rows_.bottomCentre()),
              leftCentre_(rows.rows_.leftCentre()), rightCentre_(rows.rows_.rightCentre()) {}
        const ThinRow& row(i64 y) const {
            const i64 y2 = 2 * y;
            if (y2 <= topCentre_) return corners_[(static_cast<std::uint32_t>(topCentre_ - y2) - tableLo_) / 2];
            if (y2 >= bottomCentre_) return corners_[(static_cast<std::uint32_t>(y2 - bottomCentre_) - tableLo_) / 2];
            return *straight_;
        }
        i64 leftX(i64 offset) const { return (leftCentre_ - offset) >> 1; }
        i64 rightX(i64 offset) const { return (rightCentre_ + offset) >> 1; }

    private:
        const ThinRow* corners_;
        const ThinRow* straight_;
        std::uint32_t tableLo_;
        i64 topCentre_, bottomCentre_, leftCentre_, rightCentre_;
    };

private:
    const FigureRows& rows_;
    ThinRow straight_;
    std::vector<ThinRow> corners_;
};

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

// Plain stores into a row that holds the whole figure's row, all inline.
class InsideRowWriter {
public:
    explicit InsideRowWriter(std::uint32_t* row) : row_(row) {}

    __attribute__((always_inline)) void fill(i64 x0, i64 x1, std::uint32_t value) const {
        if (x0 <= x1) fillLongRunInline(row_ + x0, static_cast<std::size_t>(x1 - x0 + 1), value);
    }
    void put(i64 x, std::uint32_t value) const { row_[x] = value; }

private:
    std::uint32_t* row_;
};

// The brush fills between leftX(outer) and rightX(outer) of the row's
// extent; the outline pixels lie on those ends or between them. Where the
// traced outline stops short of the extent (the rows above a narrow corner's
// outline, the ends of its top row) those pixels are left as they were.
// Only the outline's highest rows join the corners with outline. A corner
// ellipse much narrower than tall has its innermost column meet the outline
// below its top row, and that run stays within its corner: joining it to
// its mirror would draw a bar across the figure's inside.
template <class Writer, class Rows>
__attribute__((always_inline)) inline void paintRowPieces(const Writer& w, const Rows& rows, const ThinRow& r, i64 left, i64 right, std::uint32_t pen,
                    std::uint32_t brush) {
    if (r.edge) {
        const i64 edgeLeft = rows.leftX(r.edgeOuter), edgeRight = rows.rightX(r.edgeOuter);
        w.fill(left + 1, edgeLeft - 1, brush);
        w.fill(edgeLeft, edgeRight, pen);
        w.fill(edgeRight + 1, right - 1, brush);
        return;
    }
    w.fill(left + 1, right - 1, brush);
    if (r.side >= 0) {
        w.put(rows.leftX(r.side), pen);
        w.put(rows.rightX(r.side), pen);
    }
    if (r.runLo > r.runHi) return;
    w.fill(rows.leftX(r.runHi), rows.leftX(r.runLo), pen);
    w.fill(rows.rightX(r.runLo), rows.rightX(r.runHi), pen);
}

// Paints row y through the surface's ink; rows come in increasing order.
void paintThinRow(Surface& surface, const ThinRows& rows, i64 y, std::uint32_t pen, std::uint32_t brush,
                  Covered& covered) {
    const i64 width = surface.width();
    const ThinRow& r = rows.row(y);
    const i64 left = rows.leftX(r.outer);
    const i64 right = rows.rightX(r.outer);
    if (right < 0 || left >= width) return;
    std::uint32_t* row = surface.row(static_cast<int>(y));
    if (left >= 0 && right < width)
        paintRowPieces(RowWriter<false>(surface, row, width), rows, r, left, right, pen, brush);
    else
        paintRowPieces(RowWriter<true>(surface, row, width), rows, r, left, right, pen, brush);
    covered.add(y, std::max<i64>(left, 0), std::min(right, width - 1));
}

// Rows first..last of a figure whose columns all lie in the picture, with
// plain stores. The figure is bound by its stores, and a store of the loop's
// own (a spilled value, a call) waits behind the pixels' stores, so the loop
// keeps to registers, reads each row's pieces whole and calls nothing.
struct InsideRows {
    std::uint32_t* pixels;
    std::size_t stride;
    i64 first, last;
    std::uint32_t pen, brush;
};

__attribute__((always_inline)) inline void paintInsideRows(const ThinRows& rows, const InsideRows& in,
                                                           Covered& covered) {
    const ThinRows::Index index(rows);
    i64 left = static_cast<i64>(in.stride), right = -1;
    for (i64 y = in.first; y <= in.last; ++y) {
        const ThinRow r = index.row(y);
        const i64 l = index.leftX(r.outer), rt = index.rightX(r.outer);
        paintRowPieces(InsideRowWriter(in.pixels + static_cast<std::size_t>(y) * in.stride), index, r, l, rt,
                       in.pen, in.brush);
        left = std::min(left, l);
        right = std::max(right, rt);
    }
    covered.add(in.first, left, right);
    covered.add(in.last, left, right);
}

void paintInsideRowsPlain(const ThinRows& rows, const InsideRows& in, Covered& covered) {
    paintInsideRows(rows, in, covered);
}

#if defined(__x86_64__)
__attribute__((target("avx2"))) void paintInsideRowsAvx2(const ThinRows& rows, const InsideRows& in,
                                                         Covered& covered) {
    paintInsideRows(rows, in, covered);
}
#endif

// A figure wholly inside the picture, worked out row by row as it is
// painted, top to bottom: the top corners' rows from the outermost inwards,
// kept for their mirrors at the bottom, then the straight sides' rows, then
// the kept rows in turn. The stores bound the loop, so each row's searches,
// kept in registers, run while the row before still drains.
struct WholeFigure {
    std::uint32_t* pixels;
    std::size_t stride;
    const FigureRows& rows;
    ThinRow* kept;  // room for the corner's rows
    std::uint32_t pen, brush;
};

// The corner ellipses' doubled centres across, as paintRowPieces asks them.
struct Centres {
    i64 left, right;
    i64 leftX(i64 offset) const { return (left - offset) >> 1; }
    i64 rightX(i64 offset) const { return (right + offset) >> 1; }
};

template <class W>
__attribute__((always_inline)) inline void paintWholeFigure(const WholeFigure& in, Covered& covered) {
    const QuarterEllipse& corners = in.rows.corners();
    const OutlineTurn turn = in.rows.turn();
    const ellipse_search::BasicRowSearch<W> search(corners.a(), corners.b());
    const Centres centres{in.rows.leftCentre(), in.rows.rightCentre()};
    const i64 topCentre = in.rows.topCentre(), bottomCentre = in.rows.bottomCentre();
    std::uint32_t* const pixels = in.pixels;
    const std::size_t stride = in.stride;
    const std::uint32_t pen = in.pen, brush = in.brush;
    i64 left = static_cast<i64>(stride), right = -1;
    const auto paint = [&](i64 y, const ThinRow& r) __attribute__((always_inline)) {
        const i64 l = centres.leftX(r.outer), rt = centres.rightX(r.outer);
        paintRowPieces(InsideRowWriter(pixels + static_cast<std::size_t>(y) * stride), centres, r, l, rt, pen, brush);
        left = std::min(left, l);
        right = std::max(right, rt);
    };
    // As QuarterEllipse::rows, one row at a time: each answer bounds the next.
    const std::uint32_t b = corners.b();
    ThinRow* kept = in.kept;
    i64 beyond = -1;
    i64 side = search.side(b, nullptr);
    for (std::uint32_t y = b;; y -= 2) {
        if (y != b) side = search.side(y, &side);
        const i64 reaching = search.reaching(y, &beyond);
        FigureRow figureRow;
        const EllipseRow shape = search.row(side, reaching, beyond);
        beyond = reaching;
        figureRow.shape = shape;
        figureRow.outline = QuarterEllipse::outline(y, shape, turn);
        figureRow.edge = y == turn.top;
        const ThinRow r = thinRow(figureRow);
        paint((topCentre - y) >> 1, r);
        *kept++ = r;
        if (y < 2) break;
    }
    const ThinRow straight = thinRow(in.rows.sideRow());
    for (i64 y = (topCentre >> 1) + 1, last = ((bottomCentre + 1) >> 1) - 1; y <= last; ++y) paint(y, straight);
    // The middle row of a figure without straight sides is painted once.
    const std::uint32_t innermost = b & 1;
    if (topCentre == bottomCentre && innermost == 0) --kept;
    for (std::uint32_t y = static_cast<std::uint32_t>(b - 2 * (kept - in.kept - 1)); kept != in.kept; y += 2)
        paint((bottomCentre + y) >> 1, *--kept);
    covered.add((topCentre - b) >> 1, left, right);
    covered.add((bottomCentre + b) >> 1, left, right);
}

void paintWholeFigurePlain(const WholeFigure& in, Covered& covered) {
    if (ellipse_search::fitsSixtyFourBits(in.rows.corners().a(), in.rows.corners().b()))
        paintWholeFigure<std::uint64_t>(in, covered);
    else
        paintWholeFigure<ellipse_search::Wide>(in, covered);
}

#if defined(__x86_64__)
__attribute__((target("avx2"))) void paintWholeFigureAvx2(const WholeFigure& in, Covered& covered) {
    if (ellipse_search::fitsSixtyFourBits(in.rows.corners().a(), in.rows.corners().b()))
        paintWholeFigure<std::uint64_t>(in, covered);
    else
        paintWholeFigure<ellipse_search::Wide>(in, covered);
}
#endif

}  // namespace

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
    if (first > last) return;
    Surface& surface = painter.surface();
    if (Ink::writesPlainly(surface) && f.left >= 0 && f.right <= surface.width() && f.top >= 0 &&
        f.bottom <= surface.height()) {
        const FigureRows figureRows(f, RowsFor::ThinOutline);
        std::vector<ThinRow> kept(figureRows.corners().b() / 2 + 1);
        const WholeFigure in{surface.row(0), static_cast<std::size_t>(surface.width()), figureRows, kept.data(), pen,
                             brush};
        Covered covered;
#if defined(__x86_64__)
        if (processorHasAvx2())
            paintWholeFigureAvx2(in, covered);
        else
#endif
            paintWholeFigurePlain(in, covered);
        painter.markChanged(covered.rect());
        return;
    }
    FigureRows figureRows(f, RowsFor::ThinOutline);
    figureRows.prepare(first, last);
    const ThinRows rows(figureRows);
    Covered covered;
    if (Ink::writesPlainly(surface) && f.left >= 0 && f.right <= surface.width()) {
        const InsideRows in{surface.row(0), static_cast<std::size_t>(surface.width()), first, last, pen, brush};
#if defined(__x86_64__)
        if (processorHasAvx2())
            paintInsideRowsAvx2(rows, in, covered);
        else
#endif
            paintInsideRowsPlain(rows, in, covered);
    } else {
        for (i64 y = first; y <= last; ++y) paintThinRow(surface, rows, y, pen, brush, covered);
    }
    if (!covered.empty()) painter.markChanged(covered.rect());
}

}  // namespace raster::detail
