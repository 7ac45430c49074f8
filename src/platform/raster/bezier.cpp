// PolyBezier: cubic segments flattened into a polyline and stroked with the
// pen.
//
// A segment is split in halves until each piece is flat: both inner control
// points lie within 7/8 pixel of the chord, measured along the chord's minor
// axis. The halving works on coordinates with four fractional bits whose
// midpoints round up, and the pieces' end points are rounded to whole pixels
// half up; that grid and rounding put the corners where the platform puts
// them. The depth is bounded, so a segment never yields more than 2^10 pieces
// whatever its coordinates.
//
// TODO: the platform's flatness test differs from this one on some pieces:
// it splits a few nearly straight ones that this test keeps and keeps a few
// more curved ones that this test splits (the loop of the Bezier segments
// case and the not-copy curve differ by a pixel along short stretches).
#include <algorithm>
#include <cstdint>

#include "pen_path.h"
#include "pen_stroke.h"
#include "surface.h"

namespace raster {

namespace {

using i64 = std::int64_t;
using i128 = __int128;

constexpr int kFractionBits = 4;
constexpr i64 kOne = i64(1) << kFractionBits;
constexpr i64 kTolerance = kOne * 7 / 8;
constexpr int kMaxDepth = 10;

struct FixedPoint {
    i64 x, y;
};

i64 absolute(i64 v) { return v < 0 ? -v : v; }
i128 absolute(i128 v) { return v < 0 ? -v : v; }

// Halves a + b rounding up; the sum fits easily since inputs are 32-bit
// values scaled by 2^4.
i64 midpoint(i64 a, i64 b) {
    const i64 s = a + b + 1;
    return s >= 0 ? s / 2 : -((-s + 1) / 2);
}

FixedPoint midpoint(FixedPoint a, FixedPoint b) { return {midpoint(a.x, b.x), midpoint(a.y, b.y)}; }

bool isFlat(const FixedPoint (&c)[4]) {
    const i64 dx = c[3].x - c[0].x, dy = c[3].y - c[0].y;
    const i64 major = std::max(absolute(dx), absolute(dy));
    for (int i = 1; i <= 2; ++i) {
        const i64 ux = c[i].x - c[0].x, uy = c[i].y - c[0].y;
        if (major == 0) {
            if (absolute(ux) > kTolerance || absolute(uy) > kTolerance) return false;
            continue;
        }
        // Distance along the minor axis is |cross| / major.
        const i128 cross = i128(ux) * dy - i128(uy) * dx;
        if (absolute(cross) > i128(kTolerance) * major) return false;
    }
    return true;
}

Point toPixel(FixedPoint p) {
    auto round = [](i64 v) {
        const i64 s = v + kOne / 2;
        return static_cast<std::int32_t>(s >= 0 ? s >> kFractionBits : -((-s + kOne - 1) >> kFractionBits));
    };
    return {round(p.x), round(p.y)};
}

void flatten(detail::PenPath& path, const FixedPoint (&c)[4], int depth) {
    if (depth >= kMaxDepth || isFlat(c)) {
        path.add(toPixel(c[3]));
        return;
    }
    const FixedPoint a = midpoint(c[0], c[1]), b = midpoint(c[1], c[2]), d = midpoint(c[2], c[3]);
    const FixedPoint e = midpoint(a, b), f = midpoint(b, d);
    const FixedPoint m = midpoint(e, f);
    const FixedPoint first[4] = {c[0], a, e, m};
    const FixedPoint second[4] = {m, f, d, c[3]};
    flatten(path, first, depth + 1);
    flatten(path, second, depth + 1);
}

FixedPoint toFixed(Point p) { return {i64(p.x) * kOne, i64(p.y) * kOne}; }

}  // namespace

Rect Surface::polyBezier(const Point* points, std::size_t count) {
    SpanPainter painter(*this, penPixel());
    if (points == nullptr || count < 4 || (count - 1) % 3 != 0) return painter.changed();
    detail::PenPath path(painter, penWidth_);
    path.add(points[0]);
    for (std::size_t i = 0; i + 3 < count; i += 3) {
        const FixedPoint c[4] = {toFixed(points[i]), toFixed(points[i + 1]), toFixed(points[i + 2]),
                                 toFixed(points[i + 3])};
        flatten(path, c, 0);
    }
    return painter.changed();
}

}  // namespace raster
