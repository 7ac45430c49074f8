#include "polygon_fill.h"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace raster::detail {

namespace {

using i64 = std::int64_t;
__extension__ typedef __int128 i128;

// Where the polygon is sampled inside a pixel, in half pixels from its
// top-left corner.
constexpr i64 kSampleX = 1;
constexpr i64 kSampleY = 1;

i64 floorDiv(i128 n, i128 d) {
    i128 q = n / d;
    if (n % d != 0 && ((n < 0) != (d < 0))) --q;
    return static_cast<i64>(q);
}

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

    i64 bottom() const { return y0 + dy; }

    void start(i64 y) {
        const i128 n = i128(x0) * dy + i128(y - y0) * dx;
        q = floorDiv(n, dy);
        r = static_cast<i64>(n - i128(q) * dy);
        stepQ = floorDiv(dx, dy);
        stepR = dx - stepQ * dy;
    }
    void step() {
        q += stepQ;
        r += stepR;
        if (r >= dy) {
            ++q;
            r -= dy;
        }
    }
    i64 firstColumnRight() const { return q + (r > 0 ? 1 : 0); }
};

std::vector<Edge> buildEdges(const Point* points, std::size_t count) {
    std::vector<Edge> edges;
    edges.reserve(count);
    for (std::size_t i = 0; i < count; ++i) {
        Point a = points[i];
        Point b = points[i + 1 == count ? 0 : i + 1];
        if (a.y == b.y) continue;
        if (a.y > b.y) std::swap(a, b);
        Edge e;
        e.x0 = a.x;
        e.y0 = a.y;
        e.dx = i64(b.x) - a.x;
        e.dy = i64(b.y) - a.y;
        edges.push_back(e);
    }
    std::sort(edges.begin(), edges.end(), [](const Edge& l, const Edge& r) { return l.y0 < r.y0; });
    return edges;
}

}  // namespace

void fillPolygonEvenOdd(SpanPainter& painter, const Point* points, std::size_t count) {
    if (points == nullptr || count < 3) return;
    std::vector<Edge> edges = buildEdges(points, count);
    if (edges.empty()) return;
    i64 bottom = 0;
    for (const Edge& e : edges) bottom = std::max(bottom, e.bottom());
    const i64 first = std::max<i64>(edges.front().y0, 0);
    const i64 last = std::min<i64>(bottom, painter.surface().height()) - 1;

    std::vector<Edge*> active;
    std::vector<i64> crossings;
    std::size_t next = 0;
    for (i64 y = first; y <= last; ++y) {
        active.erase(std::remove_if(active.begin(), active.end(), [y](const Edge* e) { return e->bottom() <= y; }),
                     active.end());
        for (Edge* e : active) e->step();
        for (; next < edges.size() && edges[next].y0 <= y; ++next) {
            if (edges[next].bottom() <= y) continue;
            edges[next].start(y);
            active.push_back(&edges[next]);
        }
        crossings.clear();
        for (const Edge* e : active) crossings.push_back(e->firstColumnRight());
        std::sort(crossings.begin(), crossings.end());
        for (std::size_t i = 0; i + 1 < crossings.size(); i += 2) painter.span(y, crossings[i], crossings[i + 1] - 1);
    }
}

}  // namespace raster::detail
