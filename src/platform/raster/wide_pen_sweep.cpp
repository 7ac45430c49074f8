// SPDX-License-Identifier: GPL-3.0-or-later
#include "wide_pen_sweep.h"

#include <algorithm>

#include "ellipse_rows.h"
#include "figure_rows.h"

namespace raster::detail {

namespace {

// Beyond this many steps the sweep costs more than drawing a large picture.
// Pens much wider than the picture's rows are not swept either: their round
// ends' rows, and the outline's rows they reach from outside the picture,
// would outnumber the picture's.
constexpr i64 kMostSteps = i64(1) << 24;

// The outline's pixels in one row, as the columns of its left half and of
// its right half (each lo..hi; the straight edge joining the corners counts
// for both).
struct OutlineRow {
    i64 leftLo, leftHi, rightLo, rightHi;
    bool any;
    friend bool operator==(const OutlineRow& a, const OutlineRow& b) {
        return a.any == b.any && (!a.any || (a.leftLo == b.leftLo && a.leftHi == b.leftHi &&
                                             a.rightLo == b.rightLo && a.rightHi == b.rightHi));
    }
};

// As the thin figure draws them: the row's own pixel and its run of columns,
// or the straight sides' outermost column, or the edge all across.
OutlineRow roundOutlineRow(const FigureRows& rows, i64 y) {
    const FigureRow r = rows.row(y);
    OutlineRow o{0, -1, 0, -1, false};
    const auto add = [&](i64 offsetLo, i64 offsetHi) {
        const i64 leftLo = rows.leftX(offsetHi), leftHi = rows.leftX(offsetLo);
        const i64 rightLo = rows.rightX(offsetLo), rightHi = rows.rightX(offsetHi);
        if (!o.any) {
            o = {leftLo, leftHi, rightLo, rightHi, true};
            return;
        }
        o.leftLo = std::min(o.leftLo, leftLo);
        o.leftHi = std::max(o.leftHi, leftHi);
        o.rightLo = std::min(o.rightLo, rightLo);
        o.rightHi = std::max(o.rightHi, rightHi);
    };
    if (r.edge) {
        const i64 outer = r.outline.outer();
        o = {rows.leftX(outer), rows.rightX(outer), rows.leftX(outer), rows.rightX(outer), true};
        return o;
    }
    if (r.outline.hasSide()) add(r.outline.side, r.outline.side);
    if (!r.side && r.outline.hasRun()) add(r.outline.runLo, r.outline.runHi);
    return o;
}

OutlineRow squareOutlineRow(const RoundedFigure& f, i64 y) {
    if (y == f.top || y == f.bottom - 1) return {f.left, f.right - 1, f.left, f.right - 1, true};
    return {f.left, f.left, f.right - 1, f.right - 1, true};
}

// Rows r0..r1 of the outline with the same pixels.
struct Stretch {
    i64 r0, r1;
    OutlineRow pixels;
};

}  // namespace

bool PenSweep::build(const RoundedFigure& f, i64 penWidth, i64 first, i64 last) {
    left_.clear();
    right_.clear();
    const i64 w = penWidth;
    // The round end centred on an outline pixel covers w / 2 rows and columns
    // before it and the rest after it, as the grown figure does.
    const i64 before = w / 2, after = w - 1 - before;
    const i64 r0 = std::max(f.top, first - after), r1 = std::min(f.bottom - 1, last + before);
    const i64 visible = last - first + 1;
    if (first > last || r0 > r1 || w > 2 * visible + 4096 || r1 - r0 >= 3 * visible + 4096) return false;

    // The round end's row k (0 at its top) covers columns centre + lo..hi.
    std::vector<i64> endLo(static_cast<std::size_t>(w)), endHi(static_cast<std::size_t>(w));
    {
        std::vector<EllipseRow> rows(static_cast<std::size_t>(w / 2 + 1));
        const auto a = static_cast<std::uint32_t>(w - 1);
        QuarterEllipse(a, a).rows(a & 1, a, rows.data());
        const i64 centre = w - 1 - 2 * before;  // doubled, for a pixel at 0
        for (i64 k = 0; k < w; ++k) {
            const i64 offset = 2 * k + 1 - w;
            const i64 outer = rows[static_cast<std::size_t>(((offset < 0 ? -offset : offset) - (a & 1)) / 2)].outer();
            endLo[static_cast<std::size_t>(k)] = (centre - outer) >> 1;
            endHi[static_cast<std::size_t>(k)] = (centre + outer) >> 1;
        }
    }

    std::vector<Stretch> stretches;
    {
        const bool square = squareCorners(f);
        FigureRows rows(f, RowsFor::ThinOutline);
        if (!square) rows.prepare(r0, r1);
        for (i64 r = r0; r <= r1; ++r) {
            const OutlineRow o = square ? squareOutlineRow(f, r) : roundOutlineRow(rows, r);
            if (!stretches.empty() && stretches.back().pixels == o && stretches.back().r1 == r - 1)
                stretches.back().r1 = r;
            else
                stretches.push_back({r, r, o});
        }
    }
    i64 steps = 0;
    for (const Stretch& s : stretches)
        steps += std::min(s.r1 + after, last) - std::max(s.r0 - before, first) + 1;
    if (steps > kMostSteps) return false;

    first_ = first;
    left_.assign(static_cast<std::size_t>(last - first + 1), Cover{});
    right_.assign(left_.size(), Cover{});
    // Within a stretch the widest row of the round end that reaches row y
    // is the one nearest its middle.
    const i64 middle = (w - 1) / 2;
    for (const Stretch& s : stretches) {
        if (!s.pixels.any) continue;
        const i64 to = std::min(s.r1 + after, last);
        for (i64 y = std::max(s.r0 - before, first); y <= to; ++y) {
            const i64 k = std::clamp(middle, std::max<i64>(y - s.r1 + before, 0), std::min(y - s.r0 + before, w - 1));
            const i64 lo = endLo[static_cast<std::size_t>(k)], hi = endHi[static_cast<std::size_t>(k)];
            Cover& l = left_[static_cast<std::size_t>(y - first)];
            Cover& r = right_[static_cast<std::size_t>(y - first)];
            l.lo = std::min(l.lo, s.pixels.leftLo + lo);
            l.hi = std::max(l.hi, s.pixels.leftHi + hi);
            r.lo = std::min(r.lo, s.pixels.rightLo + lo);
            r.hi = std::max(r.hi, s.pixels.rightHi + hi);
        }
    }
    return true;
}

}  // namespace raster::detail
