// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <algorithm>
#include <cstdint>
#include <vector>

#include "ellipse_rows.h"
#include "rounded_figure.h"

// The rows of a rounded figure: which pixels of each are outline and which
// the brush fills, from the quarters of its corner ellipse.
namespace raster::detail {

using i64 = std::int64_t;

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
inline std::uint32_t doubledRadius(i64 size) { return size >= 2 ? static_cast<std::uint32_t>(size - 1) : 0; }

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
        std::uint32_t offset = 0;
        return cornerOffset(y, offset) ? cornerFigureRow(offset) : sideRow();
    }

    // The row at a doubled offset from the corner ellipses' centres.
    FigureRow cornerFigureRow(std::uint32_t offset) const {
        // Built from whole values, not field by field: a copy that reads back
        // a value stored piecemeal just before waits for the store, and
        // with it for every pixel stored before it.
        FigureRow r;
        const EllipseRow shape = cornerRow(offset);
        r.shape = shape;
        r.outline = QuarterEllipse::outline(offset, shape, turn_);
        r.edge = offset == turn_.top;
        return r;
    }

    // A row of the straight sides between the corners.
    FigureRow sideRow() const {
        FigureRow r;
        EllipseRow shape;
        shape.side = corners_.a();
        r.side = true;
        r.shape = shape;
        r.outline = shape;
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
    // The doubled centres of the corner ellipses.
    i64 leftCentre() const { return leftCentre_; }
    i64 rightCentre() const { return rightCentre_; }
    i64 topCentre() const { return topCentre_; }
    i64 bottomCentre() const { return bottomCentre_; }
    i64 rightX(i64 offset) const { return (rightCentre_ + offset) >> 1; }

    const QuarterEllipse& corners() const { return corners_; }
    const OutlineTurn& turn() const { return turn_; }

    // The doubled offsets prepare() worked out: tableLo(), tableLo() + 2, ...
    std::uint32_t tableLo() const { return tableLo_; }
    std::size_t tableSize() const { return table_.size(); }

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

private:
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

inline bool squareCorners(const RoundedFigure& f) { return f.cornerWidth < 2 || f.cornerHeight < 2; }

// The rows of the figure that lie in the picture.
inline void visibleRows(SpanPainter& painter, const RoundedFigure& f, i64& first, i64& last) {
    first = std::max<i64>(f.top, 0);
    last = std::min<i64>(f.bottom, painter.surface().height()) - 1;
}

}  // namespace raster::detail
