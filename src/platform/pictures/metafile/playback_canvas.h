// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <vector>

#include "metafile_budget.h"
#include "metafile_drawing_state.h"
#include "metafile_geometry.h"
#include "metafile_target.h"
#include "pictures/picture.h"
#include "raster/clip.h"
#include "raster/surface.h"

// The pixels a metafile is played onto, the players' draw target when it is
// shown: a drawing surface, which draws every figure, fill and clip by the
// canvas's pixel rules, and the work budget that bounds a playback. Figures arrive in device coordinates, an integer
// naming a pixel; they are rounded to whole pixels here. Bitmaps and text
// are blended here, through the surface's clip.
namespace pictures::metafile {

using raster::ClipMask;

class PlaybackCanvas : public DrawTarget {
public:
    // Every pixel the canvas touches is charged to `budget`.
    PlaybackCanvas(int width, int height, PlaybackBudget& budget);

    int width() const { return surface_.width(); }
    int height() const { return surface_.height(); }
    // The pixels drawn, without the playback state; the canvas is spent.
    raster::Surface release();

    void setRasterOp(RasterOp op) override { surface_.setRasterOp(op); }
    const ClipMask& clip() const { return surface_.clip(); }
    // Combines the clip with the area `contours` cover; empty contours with
    // Copy remove the clip.
    void combineClip(const Contours& contours, FillRule rule, ClipCombine how) override;
    // Keeps the clip of each saved state.
    void save() override { saved_.push_back(surface_.clip()); }
    void restore(int levels) override;

    void fill(const Contours& contours, FillRule rule, const Brush& brush) override;
    // A pen of `width` device pixels; below two, one-pixel lines.
    void stroke(const Contours& contours, double width, const Pen& pen) override;
    void boxFigure(BoxFigure kind, const DeviceBox& box, PointF corner, const Pen& pen, double penWidth,
                   const Brush& brush) override;
    void polyBezier(const std::vector<PointF>& controls, double width, const Pen& pen) override;
    void setPixel(PointF at, Colour colour) override;
    void floodFill(PointF at, Colour colour, FloodKind kind, const Brush& brush) override;
    // Draws text glyphs with Qt; does nothing when no Qt GUI application
    // exists to provide fonts.
    void text(const TextRun& run) override;

    // Stretches the placement's source pixels of `src` (straight ARGB) over
    // the whole device pixels their corners round to, combined with what is
    // there by its raster operation; a turned placement is sampled through
    // its mapping instead. Pixels that RLE skipped are left alone.
    void image(const ArgbImage& src, const Placement& placement) override;
    void gradientBox(const GradientVertex& a, const GradientVertex& b, bool vertical) override;
    void gradientTriangle(const GradientVertex& a, const GradientVertex& b, const GradientVertex& c) override;
    // Blends a coverage map of `colour` at (x, y); used for text.
    void blendCoverage(int x, int y, int w, int h, const std::uint8_t* coverage, raster::Colour colour);

private:
    static std::int32_t toPixel(double v);
    static raster::Point toPixel(PointF p);
    void stretchImage(const ArgbImage& src, const Placement& placement);
    void sampleImage(const ArgbImage& src, const Affine& toDevice);
    // Rounds the contours to pixels, one after another, with their counts.
    struct PixelContours {
        std::vector<raster::Point> points;
        std::vector<std::size_t> counts;
    };
    PixelContours toPixels(const Contours& shape) const;
    // Charges the work a figure over these points may take: its points and
    // the rows and pixels of its extent, grown by `reach`, in the picture.
    // False when the budget does not cover it; nothing is drawn then.
    bool afford(const std::vector<raster::Point>& points, std::int64_t reach, std::uint64_t perRow);
    bool clipped(int x, int y) const { return clip() && !clip()->contains(x, y); }
    void setPen(double width, raster::Colour colour);
    // A one-pixel pen's dashes, after setPen.
    void setDashes(const Pen& pen);
    // Selects the brush on the surface, its pattern as a tile; `edges` lets
    // the pen draw with the tile too.
    void setBrush(const Brush& brush, bool edges = false);
    // The brush's pattern as stored pixels; gaps left alone unless the
    // brush fills them. Kept for the next figure of the same brush.
    raster::SharedBrushTile tileFor(const Brush& brush);
    // An extended pen's lines: dashed, and with its ends and joins when it
    // is geometric and wide (styled_stroke.cpp).
    void styledStroke(const Contours& contours, double width, const Pen& pen);

    raster::Surface surface_;
    PlaybackBudget& budget_;
    std::vector<ClipMask> saved_;
    Brush tileBrush_;
    raster::SharedBrushTile tile_;
};

}  // namespace pictures::metafile
