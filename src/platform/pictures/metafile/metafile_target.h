// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <vector>

#include "metafile_drawing_state.h"
#include "metafile_geometry.h"
#include "pictures/picture.h"

// What the record players draw on: the raster canvas when a metafile is
// shown, or the old-form writer when an enhanced file is converted. The
// players resolve every coordinate to device pixels before they get here.
namespace pictures::metafile {

class DrawTarget {
public:
    virtual ~DrawTarget() = default;
    virtual void fill(const Contours& shape, FillRule rule, const Brush& brush) = 0;
    // `width` is in device pixels.
    virtual void stroke(const Contours& shape, double width, const Pen& pen) = 0;
    // A figure in an upright box, filled with the brush and outlined with the
    // pen of `penWidth` device pixels; `corner` is a rounded rectangle's
    // corner ellipse in device pixels. By default its outline goes to fill
    // and stroke.
    virtual void boxFigure(BoxFigure kind, const DeviceBox& box, PointF corner, const Pen& pen, double penWidth,
                           const Brush& brush);
    // Cubic segments: a start point, then three points a segment. By default
    // flattened and stroked.
    virtual void polyBezier(const std::vector<PointF>& controls, double width, const Pen& pen);
    // One pixel of `colour`, whatever the raster operation.
    virtual void setPixel(PointF at, Colour colour);
    virtual void text(const TextRun& run) = 0;
    virtual void image(const ArgbImage& image, const Placement& placement) = 0;
    // Gradients, corners in device pixels: a box shading from `a`'s colour
    // to `b`'s across or down, and a triangle shading between its corners.
    // By default nothing is drawn: the old form has no gradients.
    virtual void gradientBox(const GradientVertex& a, const GradientVertex& b, bool vertical);
    virtual void gradientTriangle(const GradientVertex& a, const GradientVertex& b, const GradientVertex& c);
    virtual void floodFill(PointF at, Colour colour, FloodKind kind, const Brush& brush) = 0;
    virtual void setRasterOp(RasterOp op) = 0;
    virtual void combineClip(const Contours& shape, FillRule rule, ClipCombine how) = 0;
    virtual void save() = 0;
    // Restores the clip saved `levels` saves ago.
    virtual void restore(int levels) = 0;
};

}  // namespace pictures::metafile
