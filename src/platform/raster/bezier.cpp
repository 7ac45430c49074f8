// SPDX-License-Identifier: GPL-3.0-or-later
// PolyBezier: cubic segments flattened into a polyline and stroked with the
// pen.
//
// The platform flattens on a grid of sixteenths of a pixel, and its corners
// come from that grid's rounding, so this follows it step by step:
//  - control points are scaled by 16; a grid value v is the pixel
//    (v + 8) >> 4, shifting arithmetically;
//  - a piece is halved by de Casteljau's construction with midpoints
//    (a + b + 1) / 2, the division truncating toward zero;
//  - a piece is kept when both inner points lie between its ends along the
//    chord's major axis and, along the minor axis, within one pixel of the
//    chord's slope taken in whole pixels; a piece eight halvings deep is
//    kept whatever its shape, so a segment never yields more than 256;
//  - the polyline runs through the start and the end of every kept piece.
#include <cstdint>
#include <utility>
#include <vector>

#include "bezier_flattening.h"

#include "pen_path.h"
#include "span_painter.h"
#include "surface.h"

namespace raster {

namespace {

using i64 = std::int64_t;
__extension__ typedef __int128 i128;

constexpr int kFractionBits = 4;
constexpr i64 kOne = i64(1) << kFractionBits;
constexpr int kMaxDepth = 8;

struct FixedPoint {
    i64 x, y;
};

i64 absolute(i64 v) { return v < 0 ? -v : v; }
i128 absolute(i128 v) { return v < 0 ? -v : v; }

// Scaled 32-bit coordinates and their midpoints stay far inside 64 bits.
i64 midpoint(i64 a, i64 b) { return (a + b + 1) / 2; }

FixedPoint midpoint(FixedPoint a, FixedPoint b) { return {midpoint(a.x, b.x), midpoint(a.y, b.y)}; }

i64 toPixels(i64 v) { return (v + kOne / 2) >> kFractionBits; }

// The test along one axis: `major` runs along the chord's longer extent and
// `minor` across it. c[i].major and c[i].minor pick the coordinates.
template <i64 FixedPoint::*Major, i64 FixedPoint::*Minor>
bool isFlatAlong(const FixedPoint (&c)[4]) {
    const i64 start = c[0].*Major, end = c[3].*Major;
    for (int i = 1; i <= 2; ++i) {
        const i64 v = c[i].*Major;
        // An inner point must not overshoot the far end on its side of the start.
        if (v < start ? v < end : v > end) return false;
    }
    const i64 steps = toPixels(end - start);
    if (steps == 0) return true;
    const i64 slope = (c[3].*Minor - c[0].*Minor) / steps;
    for (int i = 1; i <= 2; ++i) {
        const i128 along = toPixels(c[i].*Major - start);
        const i128 off = i128(c[i].*Minor - c[0].*Minor) - i128(slope) * along;
        if (absolute(off) > kOne) return false;
    }
    return true;
}

bool isFlat(const FixedPoint (&c)[4]) {
    const i64 dx = c[3].x - c[0].x, dy = c[3].y - c[0].y;
    if (absolute(dy) <= absolute(dx)) return isFlatAlong<&FixedPoint::x, &FixedPoint::y>(c);
    return isFlatAlong<&FixedPoint::y, &FixedPoint::x>(c);
}

// Grid values come from 32-bit coordinates and their midpoints, so the
// pixels fit 32 bits again.
Point toPixel(FixedPoint p) {
    return {static_cast<std::int32_t>(toPixels(p.x)), static_cast<std::int32_t>(toPixels(p.y))};
}

// `Out` takes each kept piece's end as a pixel: the pen, or a list.
template <class Out>
void flatten(Out& path, const FixedPoint (&c)[4], int depth) {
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

template <class Out>
void flattenSegments(Out& path, const Point* points, std::size_t count) {
    path.add(points[0]);
    for (std::size_t i = 0; i + 3 < count; i += 3) {
        const FixedPoint c[4] = {toFixed(points[i]), toFixed(points[i + 1]), toFixed(points[i + 2]),
                                 toFixed(points[i + 3])};
        flatten(path, c, 0);
    }
}

struct PointList {
    std::vector<Point> points;
    void add(Point p) { points.push_back(p); }
};

bool isBezierRun(const Point* points, std::size_t count) {
    return points != nullptr && count >= 4 && (count - 1) % 3 == 0;
}

}  // namespace

std::vector<Point> flattenBezier(const Point* points, std::size_t count) {
    PointList out;
    if (isBezierRun(points, count)) flattenSegments(out, points, count);
    return std::move(out.points);
}

Rect Surface::polyBezier(const Point* points, std::size_t count) {
    SpanPainter painter(*this, penPixel());
    if (!isBezierRun(points, count)) return painter.changed();
    detail::PenPath path(painter, penWidth_);
    flattenSegments(path, points, count);
    return painter.changed();
}

}  // namespace raster
