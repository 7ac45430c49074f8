// SPDX-License-Identifier: GPL-3.0-or-later
// Figures as outlines of points, for paths, rotated mappings and the
// old-form writer; and the default figure drawing of a target.
#include <algorithm>
#include <cmath>

#include "metafile_geometry.h"
#include "metafile_target.h"

namespace pictures::metafile {

int ellipseSegments(double rx, double ry) {
    const double perimeter = 2 * M_PI * std::sqrt((rx * rx + ry * ry) / 2);
    // Clamped before the conversion, which a huge ellipse would overflow.
    return std::isfinite(perimeter) ? int(std::clamp(perimeter / 3, 16.0, 256.0)) : 16;
}

Shape rectangleShape(const DeviceBox& box) {
    const DeviceBox b = box.inner();
    return Shape{Contour{{{b.left, b.top}, {b.right, b.top}, {b.right, b.bottom}, {b.left, b.bottom}}, true}};
}

Shape ellipseShape(const DeviceBox& box) {
    const DeviceBox b = box.inner();
    const PointF c = b.centre();
    const double rx = (b.right - b.left) / 2, ry = (b.bottom - b.top) / 2;
    const int n = ellipseSegments(rx, ry);
    Contour out{{}, true};
    for (int i = 0; i < n; ++i) {
        const double th = 2 * M_PI * i / n;
        out.points.push_back({c.x + rx * std::cos(th), c.y + ry * std::sin(th)});
    }
    return Shape{std::move(out)};
}

Shape roundRectShape(const DeviceBox& box, PointF corner) {
    const DeviceBox b = box.inner();
    const double rx = std::min(std::fabs(corner.x) / 2, (b.right - b.left) / 2);
    const double ry = std::min(std::fabs(corner.y) / 2, (b.bottom - b.top) / 2);
    const PointF centres[4] = {{b.right - rx, b.top + ry}, {b.left + rx, b.top + ry},
                               {b.left + rx, b.bottom - ry}, {b.right - rx, b.bottom - ry}};
    Contour out{{}, true};
    const int n = std::max(4, ellipseSegments(rx, ry) / 4);
    for (int q = 0; q < 4; ++q)
        for (int i = 0; i <= n; ++i) {
            const double th = -M_PI / 2 * (q + double(i) / n);
            out.points.push_back({centres[q].x + rx * std::cos(th), centres[q].y + ry * std::sin(th)});
        }
    return Shape{std::move(out)};
}

std::vector<PointF> flattenBezier(const std::vector<PointF>& controls, double scale) {
    std::vector<PointF> out;
    if (controls.empty()) return out;
    out.push_back(controls[0]);
    for (std::size_t i = 1; i + 2 < controls.size(); i += 3) {
        const PointF p0 = out.back(), p1 = controls[i], p2 = controls[i + 1], p3 = controls[i + 2];
        const double length = (std::hypot(p1.x - p0.x, p1.y - p0.y) + std::hypot(p2.x - p1.x, p2.y - p1.y) +
                               std::hypot(p3.x - p2.x, p3.y - p2.y)) * scale;
        const int n = std::clamp(std::isfinite(length) ? int(length / 4) : 1, 4, 64);
        for (int k = 1; k <= n; ++k) {
            const double t = double(k) / n, u = 1 - t;
            out.push_back({u * u * u * p0.x + 3 * u * u * t * p1.x + 3 * u * t * t * p2.x + t * t * t * p3.x,
                           u * u * u * p0.y + 3 * u * u * t * p1.y + 3 * u * t * t * p2.y + t * t * t * p3.y});
        }
    }
    return out;
}

namespace {

PointF wholePixel(PointF p) { return {std::floor(p.x + 0.5), std::floor(p.y + 0.5)}; }
PointF middle(PointF a, PointF b) { return {(a.x + b.x) / 2, (a.y + b.y) / 2}; }

// Appends the pieces of the cubic a, b, c, d after its start point: it is
// halved until both inner control points lie within 0.9 pixels of the
// chord, the flatness at which playback's pieces match the platform's.
void halve(PointF a, PointF b, PointF c, PointF d, int depth, std::vector<PointF>& out) {
    const PointF ab = middle(a, b), bc = middle(b, c), cd = middle(c, d);
    const PointF abc = middle(ab, bc), bcd = middle(bc, cd), mid = middle(abc, bcd);
    const double chord = std::hypot(d.x - a.x, d.y - a.y);
    auto offChord = [&](PointF p) {
        return chord > 0 ? std::fabs((p.x - a.x) * (d.y - a.y) - (p.y - a.y) * (d.x - a.x)) / chord
                         : std::hypot(p.x - a.x, p.y - a.y);
    };
    const double off = std::max(offChord(b), offChord(c));
    // Eight halvings make 256 pieces, finer than any pixel of a sane curve.
    if (!(off > 0.9) || depth >= 8) {
        out.push_back(d);
        return;
    }
    halve(a, ab, abc, mid, depth + 1, out);
    halve(mid, bcd, cd, d, depth + 1, out);
}

}  // namespace

std::vector<PointF> flattenPathBezier(const std::vector<PointF>& controls) {
    std::vector<PointF> out;
    if (controls.empty()) return out;
    out.push_back(wholePixel(controls[0]));
    for (std::size_t i = 1; i + 2 < controls.size(); i += 3)
        halve(out.back(), wholePixel(controls[i]), wholePixel(controls[i + 1]), wholePixel(controls[i + 2]), 0, out);
    return out;
}

void DrawTarget::boxFigure(BoxFigure kind, const DeviceBox& box, PointF corner, const Pen& pen, double penWidth,
                           const Brush& brush) {
    const Shape shape = kind == BoxFigure::Rectangle ? rectangleShape(box)
                        : kind == BoxFigure::Ellipse ? ellipseShape(box)
                                                     : roundRectShape(box, corner);
    if (!brush.null) fill(shape, FillRule::Alternate, brush);
    if (!pen.null) stroke(shape, penWidth, pen);
}

void DrawTarget::polyBezier(const std::vector<PointF>& controls, double width, const Pen& pen) {
    if (!pen.null) stroke(Shape{Contour{flattenBezier(controls, 1), false}}, width, pen);
}

void DrawTarget::setPixel(PointF at, Colour colour) {
    stroke(Shape{Contour{{at}, false}}, 0, Pen{false, 0, colour});
}

}  // namespace pictures::metafile
