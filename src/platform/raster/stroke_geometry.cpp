// SPDX-License-Identifier: GPL-3.0-or-later
#include "stroke_geometry.h"

#include <algorithm>
#include <cmath>

namespace raster {
namespace {

// Far outside any picture; points are clamped here before rounding.
constexpr double kFar = 1e7;

// The distance covered along one segment, in the unit the dash lengths use. From (0,0) to (3,4)
// Length gives 5 and PixelSteps gives 4.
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
    // Sides come out about two pixels long, within 8 to 64 of them: a radius of 5 gives ceil(15.7)
    // = 16, while a radius of 2 gives 7 and is raised to 8.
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
    // Twice the signed area by the shoelace sum. Only the sign matters: a negative one means the
    // contour turns the other way, and a contour without area stays as it is.
    double area = 0;
    for (std::size_t i = 0; i < contour.size(); ++i) {
        const PointD a = contour[i], b = contour[(i + 1) % contour.size()];
        area += a.x * b.y - b.x * a.y;
    }
    if (area < 0) std::reverse(contour.begin(), contour.end());
}

bool finite(PointD p) { return std::isfinite(p.x) && std::isfinite(p.y); }

}  // namespace

namespace {

// Cuts one line into dashes, segment by segment.
class Dasher {
public:
    // left_ reads p_, not the moved-from parameter, which works because p_ is declared before it.
    // The pattern needs a positive sum and an even count of entries, which dashLine arranges.
    Dasher(std::vector<double> pattern, double cycle, PointD start, std::size_t maxPieces)
        : p_(std::move(pattern)), cycle_(cycle), left_(p_[0]), piece_{{start}, false}, maxPieces_(maxPieces) {}

    bool full() const { return out_.size() >= maxPieces_; }

    // Dashes along a to b, `len` long.
    void walk(PointD a, PointD b, double len) {
        // Distance used up since a; the unused part of an entry carries over to the next segment.
        // With a pattern of 3, 1 and len 10 the cuts fall at 3, 4, 7 and 8, and the dash begun at
        // 8 reaches b with left_ = 1.
        double at = 0;
        // An entry ending exactly at b is finished here. An "on" entry of length 0 passes through
        // too and leaves a piece of two equal points, which strokeContours reduces to one.
        while (len - at >= left_ && !full()) {
            at += left_;
            const PointD q = lerp(a, b, at / len);
            if (on_) {
                piece_.points.push_back(q);
                out_.push_back(std::move(piece_));
                piece_ = Polyline{};
            } else {
                piece_ = Polyline{{q}, false};
            }
            next();
        }
        left_ -= len - at;
        // The corner joins the open dash, so a dash bending round it stays one piece and gets a
        // join there.
        if (on_) piece_.points.push_back(b);
    }

    // The pattern runs on along a to b, `len` long, making nothing: the dash
    // under way ends at a and the one there then starts at b.
    void skip(PointD b, double len) {
        if (on_ && piece_.points.size() >= 2) out_.push_back(std::move(piece_));
        piece_ = Polyline{};
        if (len < left_) {
            left_ -= len;
        } else {
            // Whole cycles of the pattern change nothing.
            double rest = std::fmod(len - left_, cycle_);
            // Ends the current entry; the loop then covers less than one cycle, however long the
            // segment. With pattern 3, 1, left_ = 3 and len 10, rest is 7 mod 4 = 3, the gap takes
            // 1, and the next dash has 3 - 2 = 1 left, just as walk would leave it.
            next();
            while (rest >= left_) {
                rest -= left_;
                next();
            }
            left_ -= rest;
        }
        if (on_) piece_ = Polyline{{b}, false};
    }

    std::vector<Polyline> finish() {
        // A dash that would start where the line ends is not one.
        if (on_ && piece_.points.size() >= 2 &&
            (piece_.points.front().x != piece_.points.back().x || piece_.points.front().y != piece_.points.back().y ||
             piece_.points.size() > 2))
            out_.push_back(std::move(piece_));
        return std::move(out_);
    }

private:
    // The even entry count keeps on_ in step with index_: even entries are dashes and odd ones
    // gaps, also after the wrap to 0.
    void next() {
        on_ = !on_;
        index_ = (index_ + 1) % p_.size();
        left_ = p_[index_];
    }

    std::vector<double> p_;
    double cycle_;
    std::size_t index_ = 0;
    double left_;
    bool on_ = true;
    Polyline piece_;
    std::vector<Polyline> out_;
    std::size_t maxPieces_;
};

// The part [t0, t1] of a to b inside `w`; false when none is.
bool clipToWindow(PointD a, PointD b, const DashWindow& w, double& t0, double& t1) {
    // Each axis narrows [t0, t1] to the stretch between its two limits. From (0,0) to (10,0) with
    // x limits 2 and 6 and y limits -1 and 1, x gives 0.2 to 0.6 and y changes nothing.
    t0 = 0, t1 = 1;
    const double d[2] = {b.x - a.x, b.y - a.y}, from[2] = {a.x, a.y};
    const double low[2] = {w.left, w.top}, high[2] = {w.right, w.bottom};
    for (int k = 0; k < 2; ++k) {
        // Without movement along this axis there is nothing to divide by: the segment is within
        // the limits throughout or outside them throughout.
        if (d[k] == 0) {
            if (from[k] < low[k] || from[k] > high[k]) return false;
            continue;
        }
        double e0 = (low[k] - from[k]) / d[k], e1 = (high[k] - from[k]) / d[k];
        if (e0 > e1) std::swap(e0, e1);
        t0 = std::max(t0, e0), t1 = std::min(t1, e1);
    }
    return t0 < t1;
}

}  // namespace

std::vector<Polyline> dashLine(const Polyline& line, const std::vector<double>& pattern, DashMeasure how,
                               std::size_t maxPieces, const DashWindow* window) {
    std::vector<double> p;
    double total = 0;
    for (double v : pattern) {
        // An unusable length becomes 0 instead of being dropped, since removing an entry would
        // swap on and off for those after it.
        const double len = std::isfinite(v) ? std::max(v, 0.0) : 0.0;
        p.push_back(len);
        total += len;
    }
    if (p.empty() || !(total > 0) || line.points.empty()) return {line};
    if (p.size() % 2) {
        p.insert(p.end(), p.begin(), p.end());
        total *= 2;
    }
    std::vector<PointD> pts = line.points;
    if (line.closed) pts.push_back(pts.front());
    Dasher dasher(std::move(p), total, pts[0], maxPieces);
    for (std::size_t i = 0; i + 1 < pts.size() && !dasher.full(); ++i) {
        const PointD a = pts[i], b = pts[i + 1];
        const double len = measure(a, b, how);
        // walk divides by len, so a segment between equal points must not reach it; the pattern
        // does not advance here.
        if (!(len > 0) || !std::isfinite(len)) continue;
        double t0 = 0, t1 = 1;
        if (!window) {
            dasher.walk(a, b, len);
        } else if (!clipToWindow(a, b, *window, t0, t1)) {
            dasher.skip(b, len);
        } else {
            const PointD in = lerp(a, b, t0), out = lerp(a, b, t1);
            // The pattern advances over the hidden parts too, so the dashes keep their places.
            // With len 10 and 0.2 to 0.6 visible, this skips 2, walks 4 and skips 4.
            if (t0 > 0) dasher.skip(in, len * t0);
            dasher.walk(in, out, len * (t1 - t0));
            if (t1 < 1) dasher.skip(b, len * (1 - t1));
        }
    }
    return dasher.finish();
}

std::vector<std::vector<PointD>> strokeContours(const Polyline& line, const StrokeShape& shape) {
    std::vector<std::vector<PointD>> out;
    const double h = std::min(std::max(shape.width, 1.0), kFar) / 2;
    std::vector<PointD> pts;
    for (PointD q : line.points) {
        if (!finite(q)) continue;
        q = {std::clamp(q.x, -kFar, kFar), std::clamp(q.y, -kFar, kFar)};
        // Compared after clamping, which can make two points coincide; direction divides by the
        // distance between neighbours, so equal ones must go.
        if (pts.empty() || q.x != pts.back().x || q.y != pts.back().y) pts.push_back(q);
    }
    const bool closed = line.closed && pts.size() > 2;
    // The way from the last point back to the first is a segment of its own, and a repeated first
    // point would give it no length.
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
        // This is h times the sine of the turn, positive when the line bends towards n1, which
        // puts the outer side at -n1.
        const double turn = dot(d2, n1);
        if (std::fabs(turn) < 1e-12 * h) return;  // straight on, or straight back
        // The outer side is the one the line turns away from.
        const double s = turn < 0 ? 1 : -1;
        const PointD o1{n1.x * s, n1.y * s}, o2{n2.x * s, n2.y * s};
        const double hh = h * h, denominator = hh + dot(o1, o2);
        if (shape.join == LineJoin::Miter && denominator > 1e-12 * hh) {
            // Finds the miter's tip relative to v, where the two outer edges meet. For a right
            // angle with o1 = (0,-2) and o2 = (2,0), k is 1 and the tip (2,-2). As the line nears
            // doubling back the denominator nears 0, hence the test above.
            const double k = hh / denominator;
            const PointD u{(o1.x + o2.x) * k, (o1.y + o2.y) * k};
            // Both sides are half measures, half the miter against half the width, so the ratio is
            // the one miterLimit names. A longer miter falls through to the bevel.
            if (std::hypot(u.x, u.y) <= shape.miterLimit * h) {
                out.push_back({v, add(v, o1), add(v, u), add(v, o2)});
                return;
            }
        }
        out.push_back({v, add(v, o1), add(v, o2)});
    };
    // The two ends of an open line get caps instead of joins. Adding n before taking 1 away keeps
    // the unsigned index from wrapping at i = 0.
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
    // The pieces overlap, and two that turn opposite ways would cancel to a winding of 0 and leave
    // a hole.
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
