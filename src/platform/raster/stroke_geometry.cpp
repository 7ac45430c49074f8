// SPDX-License-Identifier: GPL-3.0-or-later
#include "stroke_geometry.h"

#include <algorithm>
#include <cmath>

namespace raster {
namespace {

// Far outside any picture; points are clamped here before rounding.
constexpr double kFar = 1e7;
// Dashes past this many are not made: a hostile pattern of tiny dashes on a
// long line must not make unbounded geometry.
constexpr std::size_t kMaxPieces = std::size_t(1) << 20;

double measure(PointD a, PointD b, DashMeasure how) {
    const double dx = std::fabs(b.x - a.x), dy = std::fabs(b.y - a.y);
    return how == DashMeasure::Length ? std::hypot(dx, dy) : std::max(dx, dy);
}

PointD lerp(PointD a, PointD b, double t) { return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t}; }

PointD add(PointD a, PointD b, double k = 1) { return {a.x + b.x * k, a.y + b.y * k}; }

double dot(PointD a, PointD b) { return a.x * b.x + a.y * b.y; }

// The unit direction from a to b; a and b differ.
PointD direction(PointD a, PointD b) {
    const double l = std::hypot(b.x - a.x, b.y - a.y);
    return {(b.x - a.x) / l, (b.y - a.y) / l};
}

// The normal of a direction, of length h.
PointD normal(PointD d, double h) { return {-d.y * h, d.x * h}; }

std::vector<PointD> circle(PointD c, double r) {
    const int n = std::clamp(int(std::ceil(2 * M_PI * r / 2)), 8, 64);
    std::vector<PointD> out;
    out.reserve(std::size_t(n));
    for (int i = 0; i < n; ++i) {
        const double a = 2 * M_PI * i / n;
        out.push_back({c.x + r * std::cos(a), c.y + r * std::sin(a)});
    }
    return out;
}

// Every contour turning the same way, so that the winding rule unites them.
void orient(std::vector<PointD>& contour) {
    double area = 0;
    for (std::size_t i = 0; i < contour.size(); ++i) {
        const PointD a = contour[i], b = contour[(i + 1) % contour.size()];
        area += a.x * b.y - b.x * a.y;
    }
    if (area < 0) std::reverse(contour.begin(), contour.end());
}

bool finite(PointD p) { return std::isfinite(p.x) && std::isfinite(p.y); }

}  // namespace

std::vector<Polyline> dashLine(const Polyline& line, const std::vector<double>& pattern, DashMeasure how) {
    std::vector<double> p;
    double total = 0;
    for (double v : pattern) {
        const double len = std::isfinite(v) ? std::max(v, 0.0) : 0.0;
        p.push_back(len);
        total += len;
    }
    if (p.empty() || !(total > 0) || line.points.empty()) return {line};
    if (p.size() % 2) p.insert(p.end(), p.begin(), p.end());

    std::vector<PointD> pts = line.points;
    if (line.closed) pts.push_back(pts.front());
    std::vector<Polyline> out;
    std::size_t index = 0;
    double left = p[0];
    bool on = true;
    Polyline piece{{pts[0]}, false};
    for (std::size_t i = 0; i + 1 < pts.size() && out.size() < kMaxPieces; ++i) {
        const PointD a = pts[i], b = pts[i + 1];
        const double len = measure(a, b, how);
        if (!(len > 0)) continue;
        double at = 0;
        while (len - at >= left && out.size() < kMaxPieces) {
            at += left;
            const PointD q = lerp(a, b, at / len);
            if (on) {
                piece.points.push_back(q);
                out.push_back(std::move(piece));
                piece = Polyline{};
            } else {
                piece = Polyline{{q}, false};
            }
            on = !on;
            index = (index + 1) % p.size();
            left = p[index];
        }
        left -= len - at;
        if (on) piece.points.push_back(b);
    }
    // A dash that would start where the line ends is not one.
    if (on && piece.points.size() >= 2 &&
        (piece.points.front().x != piece.points.back().x || piece.points.front().y != piece.points.back().y ||
         piece.points.size() > 2))
        out.push_back(std::move(piece));
    return out;
}

std::vector<std::vector<PointD>> strokeContours(const Polyline& line, const StrokeShape& shape) {
    std::vector<std::vector<PointD>> out;
    const double h = std::min(std::max(shape.width, 1.0), kFar) / 2;
    std::vector<PointD> pts;
    for (PointD q : line.points) {
        if (!finite(q)) continue;
        q = {std::clamp(q.x, -kFar, kFar), std::clamp(q.y, -kFar, kFar)};
        if (pts.empty() || q.x != pts.back().x || q.y != pts.back().y) pts.push_back(q);
    }
    const bool closed = line.closed && pts.size() > 2;
    if (closed && pts.front().x == pts.back().x && pts.front().y == pts.back().y) pts.pop_back();
    if (pts.empty()) return out;
    if (pts.size() == 1) {
        // A dash of no length: a dot as wide as the pen, or nothing.
        const PointD c = pts[0];
        if (shape.cap == LineCap::Round) out.push_back(circle(c, h));
        else if (shape.cap == LineCap::Square)
            out.push_back({{c.x - h, c.y - h}, {c.x + h, c.y - h}, {c.x + h, c.y + h}, {c.x - h, c.y + h}});
        for (auto& c2 : out) orient(c2);
        return out;
    }
    const std::size_t n = pts.size();
    const std::size_t segments = closed ? n : n - 1;
    for (std::size_t i = 0; i < segments; ++i) {
        const PointD a = pts[i], b = pts[(i + 1) % n];
        const PointD nrm = normal(direction(a, b), h);
        out.push_back({add(a, nrm), add(b, nrm), add(b, nrm, -1), add(a, nrm, -1)});
    }
    const auto join = [&](PointD v, PointD d1, PointD d2) {
        if (shape.join == LineJoin::Round) {
            out.push_back(circle(v, h));
            return;
        }
        const PointD n1 = normal(d1, h), n2 = normal(d2, h);
        const double turn = dot(d2, n1);
        if (std::fabs(turn) < 1e-12 * h) return;  // straight on, or straight back
        // The outer side is the one the line turns away from.
        const double s = turn < 0 ? 1 : -1;
        const PointD o1{n1.x * s, n1.y * s}, o2{n2.x * s, n2.y * s};
        const double hh = h * h, denominator = hh + dot(o1, o2);
        if (shape.join == LineJoin::Miter && denominator > 1e-12 * hh) {
            const double k = hh / denominator;
            const PointD u{(o1.x + o2.x) * k, (o1.y + o2.y) * k};
            if (std::hypot(u.x, u.y) <= shape.miterLimit * h) {
                out.push_back({v, add(v, o1), add(v, u), add(v, o2)});
                return;
            }
        }
        out.push_back({v, add(v, o1), add(v, o2)});
    };
    for (std::size_t i = closed ? 0 : 1; i < (closed ? n : n - 1); ++i) {
        const PointD prev = pts[(i + n - 1) % n], v = pts[i], next = pts[(i + 1) % n];
        join(v, direction(prev, v), direction(v, next));
    }
    if (!closed) {
        const auto cap = [&](PointD end, PointD outward) {
            if (shape.cap == LineCap::Round) {
                out.push_back(circle(end, h));
            } else if (shape.cap == LineCap::Square) {
                const PointD nrm = normal(outward, h), far = add(end, outward, h);
                out.push_back({add(end, nrm), add(far, nrm), add(far, nrm, -1), add(end, nrm, -1)});
            }
        };
        cap(pts[0], direction(pts[1], pts[0]));
        cap(pts[n - 1], direction(pts[n - 2], pts[n - 1]));
    }
    for (auto& c : out) orient(c);
    return out;
}

void strokeOutline(const Polyline& line, const StrokeShape& shape, std::vector<Point>& points,
                   std::vector<std::size_t>& counts) {
    for (const std::vector<PointD>& contour : strokeContours(line, shape)) {
        for (PointD q : contour)
            points.push_back({std::int32_t(std::floor(q.x + 0.5)), std::int32_t(std::floor(q.y + 0.5))});
        counts.push_back(contour.size());
    }
}

}  // namespace raster
