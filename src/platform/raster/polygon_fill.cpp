// SPDX-License-Identifier: GPL-3.0-or-later
#include "polygon_fill.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include "clip.h"
#include "cosmetic_walk.h"
#include "int_math.h"
#include "pixel_fill.h"
#include "processor.h"

namespace raster::detail {

namespace {

using i64 = std::int64_t;
__extension__ typedef __int128 i128;

// Where the polygon is sampled inside a pixel, in half pixels from its
// top-left corner.
constexpr i64 kSampleX = 1;
constexpr i64 kSampleY = 1;

// One non-horizontal edge, oriented downwards. A pixel is inside when its
// integer point is: an edge counts for the rows from its upper end up to, not
// including, its lower end, and a crossing counts for the pixels at it and
// right of it. While active the edge tracks where the current row crosses
// it as a quotient and a remainder, so stepping a row needs no division.
struct Edge {
    i64 x0 = 0, y0 = 0;  // upper end
    i64 dx = 0, dy = 0;  // to the lower end, dy > 0
    i64 q = 0, r = 0;    // crossing: q + r / dy, 0 <= r < dy
    i64 stepQ = 0, stepR = 0;
    int dir = 1;       // +1 where the contour runs downwards

    // The first column right of the crossing, kept with it: the sort and
    // the spans read it several times a row.
    i64 col = 0;

    i64 bottom() const { return y0 + dy; }
    i64 column() const { return col; }

    void start(i64 y) {
        const i128 n = i128(x0) * dy + i128(y - y0) * dx;
        q = static_cast<i64>(floorDiv(n, dy));
        r = static_cast<i64>(n - i128(q) * dy);
        stepQ = static_cast<i64>(floorDiv(dx, dy));
        stepR = dx - stepQ * dy;
        col = q + (r > 0 ? 1 : 0);
    }
    void step() {
        q += stepQ;
        r += stepR;
        if (r >= dy) {
            ++q;
            r -= dy;
        }
        col = q + (r > 0 ? 1 : 0);
    }
};

void addEdges(std::vector<Edge>& edges, const Point* points, std::size_t count) {
    for (std::size_t i = 0; i < count; ++i) {
        Point a = points[i];
        Point b = points[i + 1 == count ? 0 : i + 1];
        if (a.y == b.y) continue;
        Edge e;
        e.dir = a.y < b.y ? 1 : -1;
        if (a.y > b.y) std::swap(a, b);
        e.x0 = a.x;
        e.y0 = a.y;
        e.dx = i64(b.x) - a.x;
        e.dy = i64(b.y) - a.y;
        edges.push_back(e);
    }
}

// Insertion sort while the order is nearly right, as it is from one row to the
// next; edges that start together in any order, or many crossing in one row,
// hand over to a full sort, so that a row never costs more than sorting it.
void sortByColumn(std::vector<Edge>& edges) {
    std::size_t budget = 2 * edges.size() + 16;
    for (std::size_t i = 1; i < edges.size(); ++i) {
        if (edges[i - 1].column() <= edges[i].column()) continue;
        const Edge e = edges[i];
        const i64 column = e.column();
        std::size_t j = i;
        for (; j > 0 && edges[j - 1].column() > column && budget > 0; --j, --budget) edges[j] = edges[j - 1];
        edges[j] = e;
        if (budget == 0) {
            std::sort(edges.begin(), edges.end(), [](const Edge& l, const Edge& r) { return l.column() < r.column(); });
            return;
        }
    }
}

struct NoRowHook {
    void operator()(i64) const {}
};

// Hands each row's spans to sink(y, from, to), then the row to rowDone(y).
// Inline into its callers, which may be built for wider stores than the rest
// of the program.
template <class Sink, class RowDone = NoRowHook>
__attribute__((always_inline)) inline void scanContours(const Point* points, const std::size_t* counts,
                                                        std::size_t contours, FillRule rule, i64 width, i64 height,
                                                        Sink&& sink, RowDone&& rowDone = RowDone{}) {
    std::vector<Edge> edges;
    std::size_t total = 0;
    for (std::size_t c = 0; c < contours; ++c) {
        if (counts[c] >= 3) addEdges(edges, points + total, counts[c]);
        total += counts[c];
    }
    if (edges.empty()) return;
    std::sort(edges.begin(), edges.end(), [](const Edge& l, const Edge& r) { return l.y0 < r.y0; });
    i64 bottom = 0;
    for (const Edge& e : edges) bottom = std::max(bottom, e.bottom());
    const i64 first = std::max<i64>(edges.front().y0, 0);
    const i64 last = std::min<i64>(bottom, height) - 1;

    // The edges crossing the current row, in the order of their crossings,
    // which mostly carries over from the row before.
    std::vector<Edge> active;
    std::size_t next = 0;
    for (i64 y = first; y <= last; ++y) {
        std::size_t kept = 0;
        for (std::size_t i = 0; i < active.size(); ++i) {
            if (active[i].bottom() <= y) continue;
            if (kept != i) active[kept] = active[i];
            active[kept++].step();
        }
        active.resize(kept);
        for (; next < edges.size() && edges[next].y0 <= y; ++next) {
            if (edges[next].bottom() <= y) continue;
            active.push_back(edges[next]);
            active.back().start(y);
        }
        sortByColumn(active);
        int winding = 0;
        for (std::size_t i = 0; i + 1 < active.size(); ++i) {
            winding += rule == FillRule::Winding ? active[i].dir : 1;
            const bool inside = rule == FillRule::Winding ? winding != 0 : (winding & 1) != 0;
            if (!inside) continue;
            const i64 from = std::max<i64>(active[i].column(), 0);
            const i64 to = std::min<i64>(active[i + 1].column() - 1, width - 1);
            if (from <= to) sink(y, from, to);
        }
        rowDone(y);
    }
}

// The contours' spans, written with `write(at, count)`. Spans go straight
// into the row; the changed rectangle is reported once, as per-span
// bookkeeping costs as much as a short span.
struct Contours {
    const Point* points;
    const std::size_t* counts;
    std::size_t contours;
    FillRule rule;
};

template <class Write>
__attribute__((always_inline)) inline void fillSpans(Surface& surface, const Contours& c, Covered& covered,
                                                     Write&& write) {
    std::uint32_t* const pixels = surface.row(0);
    const auto stride = static_cast<std::size_t>(surface.width());
    scanContours(c.points, c.counts, c.contours, c.rule, surface.width(), surface.height(),
                 [&](i64 y, i64 from, i64 to) __attribute__((always_inline)) {
                     write(pixels + static_cast<std::size_t>(y) * stride + from,
                           static_cast<std::size_t>(to - from + 1));
                     covered.add(y, from, to);
                 });
}

// With plain stores the spans' loop calls nothing between them (see
// fillLongRunInline), and takes the widest stores where it is built for them.
void fillSpansPlain(Surface& surface, const Contours& c, Covered& covered, std::uint32_t pixel) {
    fillSpans(surface, c, covered, [pixel](std::uint32_t* at, std::size_t count) __attribute__((always_inline)) {
        fillLongRunInline(at, count, pixel);
    });
}

#if defined(__x86_64__)
__attribute__((target("avx2"))) void fillSpansAvx2(Surface& surface, const Contours& c, Covered& covered,
                                                   std::uint32_t pixel) {
    fillSpans(surface, c, covered, [pixel](std::uint32_t* at, std::size_t count) __attribute__((always_inline)) {
        fillLongRunInline(at, count, pixel);
    });
}
#endif

// One edge of a one-pixel outline, walked in the order of its rows so that
// it can stop at the end of a band of rows and go on in the next. An edge
// running upwards is walked from its last pixel back to its first: the same
// pixels, with the error term mirrored.
struct OutlineWalker {
    std::ptrdiff_t at;  // the next pixel, from the picture's first
    i64 row;            // its row
    i64 left;           // pixels still to write
    i64 err, twoDu, twoDv;
    std::ptrdiff_t uStep, vStep;
    bool steep;  // a row a step
};

bool walkerOf(Point a, Point b, i64 width, i64 height, OutlineWalker& out, Rect& bounds) {
    using namespace cosmetic;
    Walk w;
    bool xMajor = false;
    i64 first = 0, last = 0;
    if (!walkOf(a, b, width, height, w, xMajor, first, last)) return false;
    const i64 twoDu = 2 * w.du, twoDv = 2 * w.dv;
    // Pixel (x, y) and error term of step k.
    const auto step = [&](i64 k, i64& x, i64& y, i64& err) {
        const i128 n = i128(twoDv) * k + w.bias;
        const i64 m = static_cast<i64>(floorDiv(n, twoDu));
        err = static_cast<i64>(n - i128(m) * twoDu);
        const i64 u = w.u0 + w.su * k, v = w.v0 + w.sv * m;
        x = xMajor ? u : v;
        y = xMajor ? v : u;
    };
    i64 x0, y0, e0, x1, y1, e1;
    step(first, x0, y0, e0);
    step(last, x1, y1, e1);
    bounds = Rect{static_cast<int>(std::min(x0, x1)), static_cast<int>(std::min(y0, y1)),
                  static_cast<int>(std::max(x0, x1)) + 1, static_cast<int>(std::max(y0, y1)) + 1};
    const bool down = y1 >= y0;
    const std::ptrdiff_t uStep = xMajor ? w.su : w.su * width, vStep = xMajor ? w.sv * width : w.sv;
    out.twoDu = twoDu;
    out.twoDv = twoDv;
    out.steep = !xMajor;
    out.left = last - first + 1;
    out.at = (down ? y0 : y1) * width + (down ? x0 : x1);
    out.row = down ? y0 : y1;
    out.err = down ? e0 : twoDu - 1 - e1;
    out.uStep = down ? uStep : -uStep;
    out.vStep = down ? vStep : -vStep;
    return true;
}

// Writes the walker's pixels on the rows before `end`.
__attribute__((always_inline)) inline void walkUpTo(OutlineWalker& w, i64 end, std::uint32_t* pixels,
                                                    std::uint32_t pen) {
    std::ptrdiff_t at = w.at;
    i64 err = w.err;
    const i64 twoDu = w.twoDu, twoDv = w.twoDv;
    const std::ptrdiff_t uStep = w.uStep, vStep = w.vStep;
    if (w.steep) {
        const i64 n = std::min(w.left, end - w.row);
        if (n <= 0) return;
        for (i64 i = 0; i < n; ++i) {
            pixels[at] = pen;
            at += uStep;
            err += twoDv;
            if (err >= twoDu) {
                err -= twoDu;
                at += vStep;
            }
        }
        w.row += n;
        w.left -= n;
    } else {
        i64 row = w.row, left = w.left;
        for (; left > 0 && row < end; --left) {
            pixels[at] = pen;
            at += uStep;
            err += twoDv;
            if (err >= twoDu) {
                err -= twoDu;
                at += vStep;
                ++row;
            }
        }
        w.row = row;
        w.left = left;
    }
    w.at = at;
    w.err = err;
}

// Rows a band holds: the outline's pixels are written after the band's
// spans, while those rows are still in the nearest cache (eight rows of a
// picture 1024 wide fill it). Written in the order of the edges instead,
// each pixel of a steep edge would land on a row of its own, far from the
// last and long out of the cache.
constexpr i64 kOutlineBand = 8;

struct OutlinedPolygon {
    const Point* points;
    std::size_t count;
    std::uint32_t brush, pen;
};

__attribute__((always_inline)) inline void paintOutlinedPolygon(Surface& surface, const OutlinedPolygon& p,
                                                                std::vector<OutlineWalker>& walkers,
                                                                Covered& fill) {
    std::uint32_t* const pixels = surface.row(0);
    const auto stride = static_cast<std::size_t>(surface.width());
    const std::uint32_t brush = p.brush, pen = p.pen;
    const auto outlineUpTo = [&](i64 end) __attribute__((always_inline)) {
        for (OutlineWalker& w : walkers) walkUpTo(w, end, pixels, pen);
    };
    if (p.count >= 3) {
        const std::size_t counts[] = {p.count};
        scanContours(
            p.points, counts, 1, FillRule::Alternate, surface.width(), surface.height(),
            [&](i64 y, i64 from, i64 to) __attribute__((always_inline)) {
                fillLongRunInline(pixels + static_cast<std::size_t>(y) * stride + from,
                                  static_cast<std::size_t>(to - from + 1), brush);
                fill.add(y, from, to);
            },
            [&](i64 y) __attribute__((always_inline)) {
                if ((y + 1) % kOutlineBand == 0) outlineUpTo(y + 1);
            });
    }
    outlineUpTo(surface.height());
}

void paintOutlinedPolygonPlain(Surface& surface, const OutlinedPolygon& p, std::vector<OutlineWalker>& walkers,
                               Covered& fill) {
    paintOutlinedPolygon(surface, p, walkers, fill);
}

#if defined(__x86_64__)
__attribute__((target("avx2"))) void paintOutlinedPolygonAvx2(Surface& surface, const OutlinedPolygon& p,
                                                              std::vector<OutlineWalker>& walkers, Covered& fill) {
    paintOutlinedPolygon(surface, p, walkers, fill);
}
#endif

}  // namespace

void fillContours(SpanPainter& painter, const Point* points, const std::size_t* counts, std::size_t contours,
                  FillRule rule) {
    if (points == nullptr || counts == nullptr) return;
    Surface& surface = painter.surface();
    const std::uint32_t pixel = painter.pixelValue();
    const Contours c{points, counts, contours, rule};
    Covered covered;
    if (!Ink::writesPlainly(surface))
        fillSpans(surface, c, covered, [&](std::uint32_t* at, std::size_t count) {
            Ink::writeMixed(surface, at, count, pixel);
        });
#if defined(__x86_64__)
    else if (processorHasAvx2())
        fillSpansAvx2(surface, c, covered, pixel);
#endif
    else
        fillSpansPlain(surface, c, covered, pixel);
    if (!covered.empty()) painter.markChanged(covered.rect());
}

void paintThinOutlinedPolygon(SpanPainter& painter, const Point* points, std::size_t count, std::uint32_t pen) {
    if (points == nullptr || count < 2) return;
    Surface& surface = painter.surface();
    std::vector<OutlineWalker> walkers;
    walkers.reserve(count);
    for (std::size_t i = 0; i < count; ++i) {
        OutlineWalker w;
        Rect bounds;
        if (!walkerOf(points[i], points[i + 1 == count ? 0 : i + 1], surface.width(), surface.height(), w, bounds))
            continue;
        walkers.push_back(w);
        painter.markChanged(bounds);
    }
    const OutlinedPolygon p{points, count, painter.pixelValue(), pen};
    Covered fill;
#if defined(__x86_64__)
    if (processorHasAvx2())
        paintOutlinedPolygonAvx2(surface, p, walkers, fill);
    else
#endif
        paintOutlinedPolygonPlain(surface, p, walkers, fill);
    if (!fill.empty()) painter.markChanged(fill.rect());
}

void fillPolygonEvenOdd(SpanPainter& painter, const Point* points, std::size_t count) {
    if (points == nullptr || count < 3) return;
    fillContours(painter, points, &count, 1, FillRule::Alternate);
}

}  // namespace raster::detail

namespace raster {

ClipArea coverageArea(int width, int height, const Point* points, const std::size_t* counts, std::size_t contours,
                      FillRule rule) {
    ClipArea area(width, height);
    if (points == nullptr || counts == nullptr || width <= 0 || height <= 0) return area;
    detail::scanContours(points, counts, contours, rule, width, height,
                         [&](std::int64_t y, std::int64_t from, std::int64_t to) {
                             area.add(int(y), int(from), int(to + 1));
                         });
    return area;
}

}  // namespace raster
