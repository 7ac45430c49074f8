// SPDX-License-Identifier: GPL-3.0-or-later
// Solid lines of pens two pixels wide or more.
//
// A wide line is the union of three pieces: the round end at each end point
// and the body between them. A round end is the filled ellipse of a box of
// the pen's width whose left/top edge is the end point minus half the width
// (rounded down), so the extra pixel of even widths goes up and to the left. The
// body of a sloped line is a parallelogram whose corners are the end points
// offset across the line by half the pen width rounded to whole pixels; the
// side towards +x gets the half rounded from one more pixel. It is filled
// scanline by scanline taking the pixels x with ceil(left edge) <= x <
// ceil(right edge), rows from the top corner down to, but not including, the
// bottom corner. Horizontal and vertical bodies are plain rectangles.
//
// Only the rows that meet the picture are visited, so the cost is bounded by
// the picture whatever the coordinates or the width.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "ellipse_rows.h"
#include "int_math.h"
#include "pen_stroke.h"
#include "wide_pen.h"

namespace raster::detail {

namespace {

using i64 = std::int64_t;
using i128 = __int128;

// Narrows [top, bottom) to the rows of the picture.
bool clipRows(SpanPainter& painter, i64& top, i64& bottom) {
    top = std::max<i64>(top, 0);
    bottom = std::min<i64>(bottom, painter.surface().height());
    return top < bottom;
}

// The x where an edge from (x1, y1) to (x2, y2), y1 < y2, crosses scanline
// y, rounded up; stepped one scanline at a time with exact integer arithmetic.
class EdgeWalker {
public:
    EdgeWalker() = default;
    EdgeWalker(i64 x1, i64 y1, i64 x2, i64 y2, i64 y) : dy_(y2 - y1) {
        const i64 dx = x2 - x1;
        stepWhole_ = static_cast<i64>(floorDiv(dx, dy_));
        stepPart_ = dx - stepWhole_ * dy_;
        const i128 n = i128(dx) * (y - y1);
        const i128 q = -floorDiv(-n, dy_);  // ceil(n / dy)
        x_ = x1 + static_cast<i64>(q);
        slack_ = static_cast<i64>(q * dy_ - n);
    }
    i64 x() const { return x_; }
    void next() {
        x_ += stepWhole_;
        slack_ -= stepPart_;
        if (slack_ < 0) {
            ++x_;
            slack_ += dy_;
        }
    }

private:
    i64 dy_ = 1;
    i64 stepWhole_ = 0;
    i64 stepPart_ = 0;
    i64 x_ = 0;
    i64 slack_ = 0;  // ceil(exact) - exact, in units of 1/dy
};

struct Vertex {
    i64 x, y;
};

// Fills a convex quadrilateral given in order around its outline.
void fillConvexQuad(SpanPainter& painter, const Vertex (&v)[4]) {
    i64 top = v[0].y, bottom = v[0].y;
    for (const Vertex& p : v) {
        top = std::min(top, p.y);
        bottom = std::max(bottom, p.y);
    }
    if (!clipRows(painter, top, bottom)) return;
    // Between two successive corner heights the same two edges are active.
    i64 y = top;
    while (y < bottom) {
        i64 bandEnd = bottom;
        for (const Vertex& p : v)
            if (p.y > y) bandEnd = std::min(bandEnd, p.y);
        EdgeWalker walkers[2];
        int active = 0;
        for (int i = 0; i < 4 && active < 2; ++i) {
            Vertex p = v[i], q = v[(i + 1) % 4];
            if (p.y == q.y) continue;
            if (p.y > q.y) std::swap(p, q);
            if (p.y <= y && y < q.y) {
                walkers[active] = EdgeWalker(p.x, p.y, q.x, q.y, y);
                ++active;
            }
        }
        if (active == 2) {
            LocalSpans spans(painter);
            EdgeWalker first = walkers[0], second = walkers[1];
            for (; y < bandEnd; ++y) {
                const i64 a = first.x(), b = second.x();
                spans.span(y, std::min(a, b), std::max(a, b) - 1);
                first.next();
                second.next();
            }
        }
        y = bandEnd;
    }
}

i64 roundHalfAway(double v) { return static_cast<i64>(std::llround(v)); }

}  // namespace

void fillPenDisc(SpanPainter& painter, Point centre, int width) {
    if (width < 1) return;
    const i64 w = width;
    const i64 left = i64(centre.x) - w / 2;
    i64 top = i64(centre.y) - w / 2, bottom = top + w;
    const i64 firstRow = top;
    if (!clipRows(painter, top, bottom)) return;
    // The end is the box's ellipse filled: each row spans its extent, the
    // outermost of the row's and the columns' choices. Rows are doubled
    // offsets from the box's middle; the visible ones are worked out together.
    const auto offset = [&](i64 y) {
        const i64 Y = 2 * (y - firstRow) + 1 - w;
        return static_cast<std::uint32_t>(Y < 0 ? -Y : Y);
    };
    const i64 middle = firstRow + w / 2;
    const std::uint32_t lo = top <= middle && middle < bottom ? static_cast<std::uint32_t>((w - 1) & 1)
                                                               : std::min(offset(top), offset(bottom - 1));
    const std::uint32_t hi = std::max(offset(top), offset(bottom - 1));
    std::vector<EllipseRow> extent((hi - lo) / 2 + 1);
    const QuarterEllipse disc(static_cast<std::uint32_t>(w - 1), static_cast<std::uint32_t>(w - 1));
    disc.rows(lo, hi, extent.data());
    const i64 centreX = 2 * left + w - 1;  // doubled
    LocalSpans spans(painter);
    for (i64 y = top; y < bottom; ++y) {
        const i64 outer = extent[(offset(y) - lo) / 2].outer();
        spans.span(y, (centreX - outer) >> 1, (centreX + outer) >> 1);
    }
}

void fillLineBody(SpanPainter& painter, Point a, Point b, int width) {
    const i64 w = width;
    const i64 dx = i64(b.x) - a.x, dy = i64(b.y) - a.y;
    if (dx == 0 && dy == 0) return;
    if (dy == 0) {
        i64 top = i64(a.y) - w / 2, bottom = top + w;
        if (!clipRows(painter, top, bottom)) return;
        LocalSpans spans(painter);
        for (i64 y = top; y < bottom; ++y) spans.span(y, std::min<i64>(a.x, b.x), std::max<i64>(a.x, b.x) - 1);
        return;
    }
    if (dx == 0) {
        i64 top = std::min<i64>(a.y, b.y), bottom = std::max<i64>(a.y, b.y);
        if (!clipRows(painter, top, bottom)) return;
        const i64 left = i64(a.x) - w / 2;
        LocalSpans spans(painter);
        for (i64 y = top; y < bottom; ++y) spans.span(y, left, left + w - 1);
        return;
    }
    // The pen's extent across the line, seen along x and along y.
    const double length = std::hypot(double(dx), double(dy));
    const double acrossX = double(w) * std::fabs(double(dy)) / length;
    const double acrossY = double(w) * std::fabs(double(dx)) / length;
    const i64 nearX = roundHalfAway(acrossX / 2), nearY = roundHalfAway(acrossY / 2);
    const i64 farX = roundHalfAway((acrossX + 1) / 2), farY = roundHalfAway((acrossY + 1) / 2);
    // Across the line towards +x, y moves against the slope's sign.
    const i64 s = (dx > 0) == (dy > 0) ? 1 : -1;
    const Vertex v[4] = {
        {a.x - nearX, a.y + s * nearY},
        {a.x + farX, a.y - s * farY},
        {b.x + farX, b.y - s * farY},
        {b.x - nearX, b.y + s * nearY},
    };
    fillConvexQuad(painter, v);
}

void wideLine(SpanPainter& painter, Point a, Point b, int width) {
    fillPenDisc(painter, a, width);
    if (b != a) fillPenDisc(painter, b, width);
    fillLineBody(painter, a, b, width);
}

}  // namespace raster::detail
