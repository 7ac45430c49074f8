// SPDX-License-Identifier: GPL-3.0-or-later
#include <vector>

#include "metafile.h"
#include "metafile_canvas.h"
#include "metafile_header.h"
#include "metafile_players.h"
#include "metafile_target.h"

namespace pictures {
namespace metafile {
namespace {

// Draws what the players resolve onto the raster canvas, keeping the clip of
// each saved state.
class CanvasTarget : public DrawTarget {
public:
    explicit CanvasTarget(Canvas& canvas) : canvas_(canvas) {}

    void fill(const Shape& shape, FillRule rule, const Brush& brush) override {
        canvas_.fill(shape, rule, brush.colour);
    }
    void stroke(const Shape& shape, double width, const Pen& pen) override {
        canvas_.stroke(shape, width, pen.colour);
    }
    void text(const TextRun& run) override { drawTextRun(canvas_, run); }
    void image(const ArgbImage& image, const Placement& placement) override {
        canvas_.drawImage(image, placement);
    }
    void boxFigure(BoxFigure kind, const DeviceBox& box, PointF corner, const Pen& pen, double penWidth,
                   const Brush& brush) override {
        canvas_.boxFigure(kind, box, corner, pen, penWidth, brush);
    }
    void polyBezier(const std::vector<PointF>& controls, double width, const Pen& pen) override {
        if (!pen.null) canvas_.polyBezier(controls, width, pen.colour);
    }
    void setPixel(PointF at, Colour colour) override { canvas_.setPixel(at, colour); }
    void floodFill(PointF at, Colour colour, FloodKind kind, const Brush& brush) override {
        canvas_.floodFill(at, colour, kind, brush.colour);
    }
    void setRasterOp(RasterOp op) override { canvas_.setRasterOp(op); }
    void combineClip(const Shape& shape, FillRule rule, ClipCombine how) override {
        canvas_.combineClip(shape, rule, how);
    }
    void save() override { saved_.push_back(canvas_.clip()); }
    void restore(int levels) override {
        if (levels <= 0 || std::size_t(levels) > saved_.size()) return;
        canvas_.setClip(saved_[saved_.size() - std::size_t(levels)]);
        saved_.resize(saved_.size() - std::size_t(levels));
    }

private:
    Canvas& canvas_;
    std::vector<ClipMask> saved_;
};

}  // namespace
}  // namespace metafile

ArgbImage playMetafile(const Metafile& m) { return playMetafile(m, m.width, m.height); }

ArgbImage playMetafile(const Metafile& m, int width, int height) {
    using namespace metafile;
    if (m.width <= 0 || m.height <= 0 || std::uint64_t(m.width) * std::uint64_t(m.height) > maxPicturePixels()) return {};
    if (width <= 0 || height <= 0 || std::uint64_t(width) * std::uint64_t(height) > maxPicturePixels()) return {};
    PlaybackBudget budget(m);
    Canvas canvas(width, height, budget);
    CanvasTarget target(canvas);
    if (m.form == Metafile::Form::Enhanced) playEnhancedRecords(m, target, budget, width, height);
    else playPlaceableRecords(m, target, budget, width, height);
    return canvas.take();
}

}  // namespace pictures
