// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <vector>

#include "metafile_budget.h"
#include "metafile_drawing_state.h"
#include "metafile_geometry.h"
#include "pictures/picture.h"
#include "raster/clip.h"
#include "raster/surface.h"

// The pixels a metafile is played onto: a drawing surface, which draws every
// figure, fill and clip by the canvas's pixel rules, and the work budget
// that bounds a playback. Figures arrive in device coordinates, an integer
// naming a pixel; they are rounded to whole pixels here. Bitmaps and text
// are blended here, through the surface's clip.
namespace pictures::metafile {

using raster::ClipMask;

class Canvas {
public:
    // Every pixel the canvas touches is charged to `budget`.
    Canvas(int width, int height, PlaybackBudget& budget);

    int width() const { return surface_.width(); }
    int height() const { return surface_.height(); }
    ArgbImage take();

    void setRasterOp(RasterOp op) { surface_.setRasterOp(op); }
    const ClipMask& clip() const { return surface_.clip(); }
    void setClip(ClipMask clip) { surface_.setClip(std::move(clip)); }
    // Combines the clip with the area `shape` covers; an empty shape with
    // Copy removes the clip.
    void combineClip(const Shape& shape, FillRule rule, ClipCombine how);

    void fill(const Shape& shape, FillRule rule, raster::Colour colour);
    // A pen of `width` device pixels; below two, one-pixel lines.
    void stroke(const Shape& shape, double width, raster::Colour colour);
    void boxFigure(BoxFigure kind, const DeviceBox& box, PointF corner, const Pen& pen, double penWidth,
                   const Brush& brush);
    void polyBezier(const std::vector<PointF>& controls, double width, raster::Colour colour);
    void setPixel(PointF at, raster::Colour colour);
    void floodFill(PointF at, raster::Colour colour, FloodKind kind, raster::Colour brush);

    // Stretches the placement's source pixels of `src` (straight ARGB) over
    // the whole device pixels their corners round to, combined with what is
    // there by its raster operation; a turned placement is sampled through
    // its mapping instead. Pixels that RLE skipped are left alone.
    void drawImage(const ArgbImage& src, const Placement& placement);
    // Blends a coverage map of `colour` at (x, y); used for text.
    void blendCoverage(int x, int y, int w, int h, const std::uint8_t* coverage, raster::Colour colour);

private:
    static std::int32_t toPixel(double v);
    static raster::Point toPixel(PointF p);
    void stretchImage(const ArgbImage& src, const Placement& placement);
    void sampleImage(const ArgbImage& src, const Affine& toDevice);
    // Rounds the contours to pixels, one after another, with their counts.
    struct PixelShape {
        std::vector<raster::Point> points;
        std::vector<std::size_t> counts;
    };
    PixelShape toPixels(const Shape& shape) const;
    // Charges the work a figure over these points may take: its points and
    // the rows and pixels of its extent, grown by `reach`, in the picture.
    // False when the budget does not cover it; nothing is drawn then.
    bool afford(const std::vector<raster::Point>& points, std::int64_t reach, std::uint64_t perRow);
    bool clipped(std::size_t index) const { return clip() && !(*clip())[index]; }
    void setPen(double width, raster::Colour colour);

    raster::Surface surface_;
    PlaybackBudget& budget_;
};

// Draws text glyphs with Qt; does nothing when no Qt GUI application exists
// to provide fonts.
void drawTextRun(Canvas& canvas, const TextRun& run);

}  // namespace pictures::metafile
