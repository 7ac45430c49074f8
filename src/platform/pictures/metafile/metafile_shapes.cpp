// SPDX-License-Identifier: GPL-3.0-or-later
// Figures as outlines of points, for paths, rotated mappings and the
// old-form writer; and the default figure drawing of a target.
#include <algorithm>
#include <cmath>
#include <cstdint>

#include "raster/bezier_flattening.h"

#include "metafile_geometry.h"
#include "metafile_target.h"

namespace pictures::metafile {

// Turns rectangles, ellipses, rounded rectangles and Bézier curves into point lists, with a
// segment count that grows with size between fixed limits. The closed outlines feed DrawTarget's
// default boxFigure, which passes them to fill and stroke, and PlaybackCanvas builds the same
// outlines when a pen has a style. Curves have two routes: one keeps fractional points, the other
// rounds the controls to whole pixels and lets the raster code flatten them.
int ellipseSegments(double rx, double ry) {
    // Uses the root mean square of the radii, exact for a circle: radii of 100 give about 628
    // pixels, so 209 segments.
    const double perimeter = 2 * M_PI * std::sqrt((rx * rx + ry * ry) / 2);
    // Clamped before the conversion, which a huge ellipse would overflow.
    return std::isfinite(perimeter) ? int(std::clamp(perimeter / 3, 16.0, 256.0)) : 16;
}

Contours rectangleContours(const DeviceBox& box) {
    const DeviceBox b = box.inner();
    return Contours{Contour{{{b.left, b.top}, {b.right, b.top}, {b.right, b.bottom}, {b.left, b.bottom}}, true}};
}

Contours ellipseContours(const DeviceBox& box) {
    const DeviceBox b = box.inner();
    const PointF c = b.centre();
    const double rx = (b.right - b.left) / 2, ry = (b.bottom - b.top) / 2;
    const int n = ellipseSegments(rx, ry);
    Contour out{{}, true};
    // Stops before the full turn, since the closed contour joins the last point to the first.
    for (int i = 0; i < n; ++i) {
        const double th = 2 * M_PI * i / n;
        out.points.push_back({c.x + rx * std::cos(th), c.y + ry * std::sin(th)});
    }
    return Contours{std::move(out)};
}

Contours roundRectContours(const DeviceBox& box, PointF corner) {
    const DeviceBox b = box.inner();
    // The corner is given as full width and height, hence the halving. The cap keeps arcs from
    // overlapping: a corner 20 wide in a box 12 wide gets radius 6, not 10.
    const double rx = std::min(std::fabs(corner.x) / 2, (b.right - b.left) / 2);
    const double ry = std::min(std::fabs(corner.y) / 2, (b.bottom - b.top) / 2);
    const PointF centres[4] = {{b.right - rx, b.top + ry}, {b.left + rx, b.top + ry},
                               {b.left + rx, b.bottom - ry}, {b.right - rx, b.bottom - ry}};
    Contour out{{}, true};
    const int n = std::max(4, ellipseSegments(rx, ry) / 4);
    for (int q = 0; q < 4; ++q)
        for (int i = 0; i <= n; ++i) {
            // Each quarter runs from q to q + 1 right angles, both ends included, starting at the
            // right edge and passing over the top. The straight sides are the joins between
            // quarters, so the order of centres must match.
            const double th = -M_PI / 2 * (q + double(i) / n);
            out.points.push_back({centres[q].x + rx * std::cos(th), centres[q].y + ry * std::sin(th)});
        }
    return Contours{std::move(out)};
}

std::vector<PointF> flattenBezier(const std::vector<PointF>& controls, double scale) {
    std::vector<PointF> out;
    if (controls.empty()) return out;
    out.push_back(controls[0]);
    // Each segment starts at the last point written, the previous end point. Leftover controls are
    // dropped: six give one segment.
    for (std::size_t i = 1; i + 2 < controls.size(); i += 3) {
        const PointF p0 = out.back(), p1 = controls[i], p2 = controls[i + 1], p3 = controls[i + 2];
        const double length = (std::hypot(p1.x - p0.x, p1.y - p0.y) + std::hypot(p2.x - p1.x, p2.y - p1.y) +
                               std::hypot(p3.x - p2.x, p3.y - p2.y)) * scale;
        // The control polygon is never shorter than the curve, so steps span at most about four
        // scaled pixels until the cap of 64.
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

// Far outside any picture, and well inside what the flattening's grid holds.
constexpr double kFar = 1e7;

std::int32_t wholePixel(double v) {
    // Halves round up: 2.5 gives 3 and -2.5 gives -2.
    return std::isfinite(v) ? std::int32_t(std::floor(std::clamp(v, -kFar, kFar) + 0.5)) : 0;
}

raster::Point wholePixel(PointF p) { return {wholePixel(p.x), wholePixel(p.y)}; }

}  // namespace

std::vector<PointF> flattenPathBezier(const std::vector<PointF>& controls) {
    std::vector<PointF> out;
    // Must come first, as size() - 1 below would wrap round on an empty list.
    if (controls.empty()) return out;
    // A start point and whole segments only.
    const std::size_t count = controls.size() - (controls.size() - 1) % 3;
    std::vector<raster::Point> pixels;
    pixels.reserve(count);
    for (std::size_t i = 0; i < count; ++i) pixels.push_back(wholePixel(controls[i]));
    std::vector<raster::Point> flat = raster::flattenBezier(pixels.data(), pixels.size());
    // Keeps the start point, so non-empty controls never yield an empty path.
    if (flat.empty()) flat.push_back(pixels[0]);
    out.reserve(flat.size());
    for (raster::Point p : flat) out.push_back({double(p.x), double(p.y)});
    return out;
}

void DrawTarget::boxFigure(BoxFigure kind, const DeviceBox& box, PointF corner, const Pen& pen, double penWidth,
                           const Brush& brush) {
    const Contours shape = kind == BoxFigure::Rectangle ? rectangleContours(box)
                        : kind == BoxFigure::Ellipse ? ellipseContours(box)
                                                     : roundRectContours(box, corner);
    // Filled before stroking, so the outline lies over the inside.
    if (!brush.null) fill(shape, FillRule::Alternate, brush);
    if (!pen.null) stroke(shape, penWidth, pen);
}

void DrawTarget::polyBezier(const std::vector<PointF>& controls, double width, const Pen& pen) {
    if (!pen.null) stroke(Contours{Contour{flattenBezier(controls, 1), false}}, width, pen);
}

void DrawTarget::setPixel(PointF at, Colour colour) {
    // A contour of one point: a target that keeps this default needs a stroke that draws it,
    // whereas PlaybackCanvas's stroke skips such contours and overrides setPixel.
    stroke(Contours{Contour{{at}, false}}, 0, Pen{false, 0, colour});
}

void DrawTarget::gradientBox(const GradientVertex&, const GradientVertex&, bool) {}
void DrawTarget::gradientTriangle(const GradientVertex&, const GradientVertex&, const GradientVertex&) {}

}  // namespace pictures::metafile
