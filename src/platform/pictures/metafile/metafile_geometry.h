// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <algorithm>
#include <cmath>
#include <vector>

#include "raster/surface.h"

// Plain geometry shared by the metafile players, the rasteriser and the
// old-form writer.
namespace pictures::metafile {

struct PointF {
    double x = 0;
    double y = 0;
};

// x' = a*x + c*y + e, y' = b*x + d*y + f: the layout of the enhanced form's
// transform records.
struct Affine {
    double a = 1, b = 0, c = 0, d = 1, e = 0, f = 0;

    PointF map(PointF p) const { return {a * p.x + c * p.y + e, b * p.x + d * p.y + f}; }
    // Applies `this` after `first`.
    Affine after(const Affine& first) const {
        return {a * first.a + c * first.b, b * first.a + d * first.b,
                a * first.c + c * first.d, b * first.c + d * first.d,
                a * first.e + c * first.f + e, b * first.e + d * first.f + f};
    }
    double determinant() const { return a * d - b * c; }
    // How much a length grows on average; used for pen widths and font sizes.
    double scale() const { return std::sqrt(std::fabs(determinant())); }
    bool isFinite() const {
        return std::isfinite(a) && std::isfinite(b) && std::isfinite(c) && std::isfinite(d) &&
               std::isfinite(e) && std::isfinite(f);
    }
    bool hasRotation() const { return b != 0 || c != 0; }
};

// One figure of a shape or a path, in device pixels.
struct Contour {
    std::vector<PointF> points;
    bool closed = false;
};

using Contours = std::vector<Contour>;

using FillRule = raster::FillRule;

// A figure's box in device pixels, corners sorted; the right and bottom
// edges lie outside the figure, as the records mean them.
struct DeviceBox {
    double left = 0, top = 0, right = 0, bottom = 0;

    static DeviceBox fromCorners(PointF a, PointF b) {
        return {std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)};
    }
    // The box of the pixels themselves: the far edges one pixel in.
    DeviceBox inner() const { return {left, top, right - 1, bottom - 1}; }
    PointF centre() const { return {(left + right) / 2, (top + bottom) / 2}; }
};

// Outlines of figures for the places that need them as points: paths, a
// rotated mapping and the old-form writer. The canvas draws the figures
// themselves by its own rules.
Contours rectangleContours(const DeviceBox& box);
Contours ellipseContours(const DeviceBox& box);
// `corner` is the rounding ellipse's size in device pixels.
Contours roundRectContours(const DeviceBox& box, PointF corner);
// A start point and then three points a segment; `scale` is device pixels
// per unit of the points, to choose how finely.
std::vector<PointF> flattenBezier(const std::vector<PointF>& controls, double scale);
int ellipseSegments(double rx, double ry);
// A path's Béziers as playback flattens them: the control points on whole
// device pixels, then flattened as the pen flattens a curve. `controls` are
// device points, a start point and then three a segment; the result starts
// at the rounded start point.
std::vector<PointF> flattenPathBezier(const std::vector<PointF>& controls);

}  // namespace pictures::metafile
