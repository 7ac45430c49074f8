// SPDX-License-Identifier: GPL-3.0-or-later
#include "metafile_player.h"
#include "raster_operation.h"

#include "wmf_records.h"

#include <algorithm>
#include <cmath>

namespace pictures::metafile {
namespace {

// Enough for any real file; a hostile one that nests deeper loses its
// oldest states rather than growing without bound.
constexpr std::size_t kMaxSavedStates = 1024;

// A zero extent, or a quotient that overflows, gives a scale of 1, so a bad window extent cannot
// put infinities into the page mapping.
double safeRatio(double num, double den) {
    const double r = den != 0 ? num / den : 1.0;
    return std::isfinite(r) ? r : 1.0;
}

}  // namespace

// `deviceToOutput` takes the recording device's pixels to the output's and comes last in the
// mapping; `pixelsPerMm` turns the metric modes' millimetres into recording device pixels.
DcPlayer::DcPlayer(DrawTarget& target, PlaybackBudget& budget, Affine deviceToOutput, PointF pixelsPerMm)
    : target_(target), budget_(budget), deviceToOutput_(deviceToOutput), pixelsPerMm_(pixelsPerMm) {}

// Builds x' = (x - windowOrg) * s + viewportOrg for each axis. With window origin 100, window
// extent 200, viewport origin 0 and viewport extent 400, the scale is 2 and the offset -200, so x
// = 150 lands on 100.
Affine DcPlayer::page() const {
    double sx = 1, sy = 1;
    switch (dc_.mapMode) {
    case MapMode::Text: break;
    // The metric modes first give millimetres per unit, with y negative because their y axis
    // points up; a hundredth of an inch is 0.254 mm.
    case MapMode::LoMetric: sx = 0.1; sy = -0.1; break;
    case MapMode::HiMetric: sx = 0.01; sy = -0.01; break;
    case MapMode::LoEnglish: sx = 0.254; sy = -0.254; break;
    case MapMode::HiEnglish: sx = 0.0254; sy = -0.0254; break;
    case MapMode::Twips: sx = 25.4 / 1440; sy = -25.4 / 1440; break;
    case MapMode::Isotropic:
    case MapMode::Anisotropic:
        sx = safeRatio(dc_.viewportExt.x, dc_.windowExt.x);
        sy = safeRatio(dc_.viewportExt.y, dc_.windowExt.y);
        if (dc_.mapMode == MapMode::Isotropic) {
            // The smaller magnitude serves both axes and each keeps its own sign: 2 and -3 become
            // 2 and -2.
            const double m = std::min(std::fabs(sx), std::fabs(sy));
            sx = std::copysign(m, sx);
            sy = std::copysign(m, sy);
        }
        break;
    }
    const bool metric = dc_.mapMode != MapMode::Text && dc_.mapMode != MapMode::Isotropic &&
                        dc_.mapMode != MapMode::Anisotropic;
    // At 4 pixels a millimetre, LoMetric's 0.1 becomes 0.4 pixels a unit. The extent-based modes
    // are already in pixels and must not be scaled again.
    if (metric) {
        sx *= pixelsPerMm_.x;
        sy *= pixelsPerMm_.y;
    }
    return Affine{sx, 0, 0, sy, dc_.viewportOrg.x - dc_.windowOrg.x * sx, dc_.viewportOrg.y - dc_.windowOrg.y * sy};
}

// The world transform applies first, then the page, then the output scale. A mapping that is not
// finite becomes all zeros, which puts every point on the origin and keeps NaN and infinity away
// from the target.
Affine DcPlayer::logicalToDevice() const {
    const Affine m = deviceToOutput_.after(page().after(dc_.world));
    return m.isFinite() ? m : Affine{0, 0, 0, 0, 0, 0};
}

// Charges first and then says whether anything is left, so the call that uses up the budget is
// itself refused. Callers give up the figure on false.
bool DcPlayer::spend(std::size_t points) {
    budget_.charge(std::uint64_t(points) * PlaybackBudget::kPerPoint);
    return budget_.left();
}

// Steps one device pixel along each logical axis: at a scale of 0.5 that is 2 units. With a
// rotation or a zero scale it adds one logical unit instead, which also avoids dividing by zero.
PointF DcPlayer::onePixelOn(PointF p) const {
    const Affine m = logicalToDevice();
    if (m.hasRotation() || m.a == 0 || m.d == 0) return {p.x + 1, p.y + 1};
    return {p.x + 1 / std::fabs(m.a), p.y + 1 / std::fabs(m.d)};
}

// The target saves alongside dc_, because restore() later asks it to go back the same number of
// levels.
void DcPlayer::save() {
    if (saved_.size() >= kMaxSavedStates) saved_.erase(saved_.begin());
    saved_.push_back(dc_);
    target_.save();
}

// `relative` counts back from the newest state, -1 being the last one saved. Zero, positive values
// and counts deeper than the stack are ignored, leaving both this state and the target's alone.
void DcPlayer::restore(int relative) {
    if (relative >= 0) return;
    // Widened before negating, because the lowest int has no positive counterpart in int.
    const std::size_t levels = std::size_t(-std::int64_t(relative));
    if (levels > saved_.size()) return;
    // The state is copied out before the resize destroys it. With three saved and -2 asked for,
    // index 1 is restored and one state remains.
    dc_ = saved_[saved_.size() - levels];
    saved_.resize(saved_.size() - levels);
    target_.restore(int(levels));
    // The raster operation is held both in dc_ and in the target, so it is sent again to make the
    // two agree.
    target_.setRasterOp(dc_.rasterOp);
}

// Values outside 1 to 16 leave the current operation in place, so the cast below never sees them.
void DcPlayer::setRasterOp(int op) {
    if (op < 1 || op > 16) return;
    dc_.rasterOp = RasterOp(op);
    target_.setRasterOp(dc_.rasterOp);
}

// Modes outside 1 to 8 are ignored; the cast relies on MapMode's enumerators having the records'
// numbers.
void DcPlayer::setMapMode(std::uint32_t mode) {
    if (mode >= 1 && mode <= 8) dc_.mapMode = MapMode(mode);
}

// A zero denominator on either axis leaves both axes as they were.
void DcPlayer::scaleExtent(PointF& ext, double xNum, double xDen, double yNum, double yDen) {
    if (xDen != 0 && yDen != 0) ext = {ext.x * xNum / xDen, ext.y * yNum / yDen};
}

void DcPlayer::setFillMode(std::uint32_t mode) {
    dc_.fillRule = mode == fillmode::Winding ? FillRule::Winding : FillRule::Alternate;
}

// Puts the object into the slot of its own kind; empty slots and other kinds change nothing.
void DcPlayer::selectObject(const GdiObject& object) {
    switch (object.kind) {
    case GdiObject::Kind::Pen: dc_.pen = object.pen; break;
    case GdiObject::Kind::Brush: dc_.brush = object.brush; break;
    case GdiObject::Kind::Font: dc_.font = object.font; break;
    case GdiObject::Kind::Empty:
    case GdiObject::Kind::Other: break;
    }
}

// All the stock fonts select the default Font. The palette and indices with no case here leave the
// state as it is.
void DcPlayer::selectStock(std::uint32_t index) {
    switch (StockObject(index)) {
    case StockObject::WhiteBrush: dc_.brush = Brush{false, 0xFFFFFF}; break;
    case StockObject::LightGreyBrush: dc_.brush = Brush{false, 0xC0C0C0}; break;
    case StockObject::GreyBrush: dc_.brush = Brush{false, 0x808080}; break;
    case StockObject::DarkGreyBrush: dc_.brush = Brush{false, 0x404040}; break;
    case StockObject::BlackBrush: dc_.brush = Brush{false, 0x000000}; break;
    case StockObject::NullBrush: dc_.brush = Brush{true, 0}; break;
    case StockObject::WhitePen: dc_.pen = Pen{false, 0, 0xFFFFFF}; break;
    case StockObject::BlackPen: dc_.pen = Pen{false, 0, 0}; break;
    case StockObject::NullPen: dc_.pen = Pen{true, 0, 0}; break;
    case StockObject::OemFixedFont:
    case StockObject::AnsiFixedFont:
    case StockObject::AnsiVariableFont:
    case StockObject::SystemFont:
    case StockObject::DeviceDefaultFont:
    case StockObject::SystemFixedFont:
    case StockObject::DefaultGuiFont: dc_.font = Font{}; break;
    // The colours of the DC brush and pen start white and black.
    case StockObject::DcBrush: dc_.brush = Brush{false, 0xFFFFFF}; break;
    case StockObject::DcPen: dc_.pen = Pen{false, 0, 0}; break;
    case StockObject::DefaultPalette: break;
    }
}

// Single exit for figures already in device pixels. In a path they are collected and nothing is
// drawn; otherwise the fill comes before the stroke, so the outline lies on top.
void DcPlayer::output(Contours shape, bool fillable) {
    if (inPath_) {
        for (Contour& c : shape) path_.push_back(std::move(c));
        // A complete figure ends the one being built, so a following line starts its own contour
        // instead of running on from this one.
        figureOpen_ = false;
        return;
    }
    if (fillable && !dc_.brush.null) target_.fill(shape, dc_.fillRule, drawingBrush());
    if (!dc_.pen.null) target_.stroke(shape, penWidth(), drawingPen());
}

// Areas are closed and may be filled; other kinds are left open and only stroked.
void DcPlayer::draw(const std::vector<std::vector<PointF>>& figures, FigureKind kind) {
    const bool closed = kind == FigureKind::Area;
    const Affine m = logicalToDevice();
    Contours shape;
    for (const auto& f : figures) {
        // Nothing has been output yet at this point, so when the budget runs out the whole set is
        // dropped, not just the remaining figures.
        if (!spend(f.size())) return;
        Contour c;
        c.closed = closed;
        c.points.reserve(f.size());
        for (PointF p : f) c.points.push_back(m.map(p));
        shape.push_back(std::move(c));
    }
    output(std::move(shape), closed);
}

// The new position is not added to the path here; addToPath() puts it in once a segment actually
// follows, so moves alone leave no empty contours.
void DcPlayer::moveTo(PointF p) {
    dc_.position = p;
    figureOpen_ = false;
}

// Draws from the current position through the points. The position is kept in logical units and
// moves on even with a null pen, since later records continue from it.
void DcPlayer::lineTo(const std::vector<PointF>& points) {
    if (points.empty() || !spend(points.size())) return;
    const Affine m = logicalToDevice();
    if (inPath_) {
        std::vector<PointF> device;
        device.reserve(points.size());
        for (PointF p : points) device.push_back(m.map(p));
        addToPath(device);
    } else if (!dc_.pen.null) {
        Contour c{{m.map(dc_.position)}, false};
        for (PointF p : points) c.points.push_back(m.map(p));
        target_.stroke(Contours{std::move(c)}, penWidth(), drawingPen());
    }
    dc_.position = points.back();
}

// Starts a contour at the current position if none is open. Callers must therefore update
// dc_.position after this call, not before, or the figure would begin at its own end.
void DcPlayer::addToPath(const std::vector<PointF>& device) {
    if (!figureOpen_ || path_.empty()) {
        path_.push_back(Contour{{toDevice(dc_.position)}, false});
        figureOpen_ = true;
    }
    path_.back().points.insert(path_.back().points.end(), device.begin(), device.end());
}

// The record leaves out the curve's start, so the current position goes in front of its control
// points.
void DcPlayer::bezierTo(const std::vector<PointF>& controls) {
    std::vector<PointF> all{dc_.position};
    all.insert(all.end(), controls.begin(), controls.end());
    if (inPath_) {
        if (controls.empty() || !spend(controls.size())) return;
        std::vector<PointF> flat = flattenPathBezier(toDevice(all));
        // The first flattened point is the curve's start, which the path already holds as the open
        // figure's last point or which addToPath() adds itself.
        flat.erase(flat.begin());
        addToPath(flat);
        dc_.position = controls.back();
        return;
    }
    polyBezier(all);
    if (!controls.empty()) dc_.position = controls.back();
}

// `controls` includes the start point. In a path the curve becomes one separate open contour;
// otherwise the target gets the control points and does its own flattening.
void DcPlayer::polyBezier(const std::vector<PointF>& controls) {
    if (controls.empty() || !spend(controls.size())) return;
    if (inPath_) {
        output(Contours{Contour{flattenPathBezier(toDevice(controls)), false}}, false);
        return;
    }
    if (!dc_.pen.null) target_.polyBezier(toDevice(controls), penWidth(), devicePen());
}

// A width of 0 stays 0 under any mapping.
double DcPlayer::penWidth() const { return dc_.pen.width * deviceScale(); }

// User dash lengths of a geometric pen are in logical units and grow with the mapping: 5 at a
// scale of 2 becomes 10. Other pens come back unchanged.
Pen DcPlayer::devicePen() const {
    if (!dc_.pen.style || !dc_.pen.style->geometric || dc_.pen.style->user.empty()) return dc_.pen;
    // Copies of a pen share one PenStyle, so the lengths are scaled in a fresh one. Scaling in
    // place would alter the selected pen and grow it again at each use.
    auto style = std::make_shared<PenStyle>(*dc_.pen.style);
    const double scale = deviceScale();
    for (double& length : style->user) length *= scale;
    Pen pen = dc_.pen;
    pen.style = std::move(style);
    return pen;
}

std::vector<PointF> DcPlayer::toDevice(const std::vector<PointF>& logical) const {
    const Affine m = logicalToDevice();
    std::vector<PointF> device;
    device.reserve(logical.size());
    for (PointF p : logical) device.push_back(m.map(p));
    return device;
}

// Fills `box` even when it returns false. Under a rotation the box then spans just the two mapped
// corners and need not enclose the turned figure.
bool DcPlayer::deviceBox(PointF a, PointF b, DeviceBox& box) const {
    const Affine m = logicalToDevice();
    box = DeviceBox::fromCorners(m.map(a), m.map(b));
    return !m.hasRotation();
}

// Figures in an upright box go to the target whole, so that the canvas
// draws them by its own rules; in a path, or turned by the mapping, they
// become outlines.
void DcPlayer::boxFigure(BoxFigure kind, PointF a, PointF b, PointF corner) {
    // The outline's size is not known from the record, so a flat 64 points are charged.
    if (!spend(64)) return;
    const Affine m = logicalToDevice();
    DeviceBox box;
    const bool upright = deviceBox(a, b, box);
    // The lengths of the mapped unit axes give the rounding's size, whatever the signs or rotation
    // of the mapping.
    const PointF deviceCorner{corner.x * std::hypot(m.a, m.b), corner.y * std::hypot(m.c, m.d)};
    // Under a scaled mapping the platform draws ellipses and rounded
    // corners of any size one pixel in at the far edges; a rectangle keeps
    // its box.
    const bool scaled = std::fabs(m.a) != 1 || std::fabs(m.d) != 1;
    // A box from 0 to 10 becomes 0 to 9, while one 3 pixels wide is left alone.
    if (kind != BoxFigure::Rectangle && scaled && box.right - box.left >= 3.5 && box.bottom - box.top >= 3.5) {
        box.right -= 1;
        box.bottom -= 1;
    }
    // An inside-frame pen wider than a pixel draws its outline that much
    // further in, so that the pen's outer edge is the box's.
    const double inset = dc_.pen.insideFrame && !dc_.pen.null ? (penWidth() - 1) / 2 : 0;
    // A pen 5 pixels wide gives an inset of 2, turning 0 to 20 into 2 to 18. Boxes no larger than
    // twice the inset are left as they are, so the sides cannot cross.
    if (inset > 0 && box.right - box.left > 2 * inset && box.bottom - box.top > 2 * inset) {
        box.left += inset, box.top += inset;
        box.right -= inset, box.bottom -= inset;
    }
    // With both pen and brush null the target is not called at all.
    if (!inPath_ && upright) {
        if (!dc_.pen.null || !dc_.brush.null)
            target_.boxFigure(kind, box, deviceCorner, drawingPen(), penWidth(), drawingBrush());
        return;
    }
    // A turned rectangle is drawn from its four logical corners, because `box` knows only two of
    // them after mapping. draw() maps the corners itself, so the adjustments made to `box` above
    // do not apply.
    if (kind == BoxFigure::Rectangle && !upright) {
        draw({{a, {b.x, a.y}, b, {a.x, b.y}}}, FigureKind::Area);
        return;
    }
    // These contours are in device pixels already and go to output() directly; sending them
    // through draw() would map them twice.
    output(kind == BoxFigure::Rectangle ? rectangleContours(box)
           : kind == BoxFigure::Ellipse ? ellipseContours(box)
                                        : roundRectContours(box, deviceCorner),
           true);
}

void DcPlayer::rectangle(PointF a, PointF b) { boxFigure(BoxFigure::Rectangle, a, b, {}); }
void DcPlayer::ellipse(PointF a, PointF b) { boxFigure(BoxFigure::Ellipse, a, b, {}); }
void DcPlayer::roundRect(PointF a, PointF b, PointF corner) { boxFigure(BoxFigure::RoundRect, a, b, corner); }

// Gives the arc's device points in order from start to end. `start` and `end` need not lie on the
// ellipse: just the direction from the centre to each matters. Equal directions give a full turn,
// since the end angle is then raised by 2 pi.
std::vector<PointF> DcPlayer::arcPoints(PointF a, PointF b, PointF start, PointF end) const {
    const Affine m = logicalToDevice();
    DeviceBox box;
    deviceBox(a, b, box);
    const DeviceBox in = box.inner();
    const PointF ds = m.map(start), de = m.map(end), c = in.centre();
    const double rx = (in.right - in.left) / 2, ry = (in.bottom - in.top) / 2;
    // Angles as seen on the screen; the arc runs counter-clockwise there,
    // which a mapping that flips y turns into clockwise on the device.
    double a0 = std::atan2(-(ds.y - c.y), ds.x - c.x), a1 = std::atan2(-(de.y - c.y), de.x - c.x);
    // In a mirroring mapping the sweep is computed from end to start, and the list is reversed at
    // the bottom so that it still begins at the start.
    const bool flipped = m.determinant() < 0;
    if (flipped) std::swap(a0, a1);
    while (a1 <= a0) a1 += 2 * M_PI;
    // The segment count is the arc's share of a whole ellipse's: a quarter of one with 100
    // segments takes 25, and a short arc at least 4.
    const int n = std::max(4, int(ellipseSegments(rx, ry) * (a1 - a0) / (2 * M_PI)));
    std::vector<PointF> out;
    for (int i = 0; i <= n; ++i) {
        const double th = a0 + (a1 - a0) * i / n;
        out.push_back({c.x + rx * std::cos(th), c.y - ry * std::sin(th)});
    }
    if (flipped) std::reverse(out.begin(), out.end());
    return out;
}

// A pie adds the centre as a last point, so closing the contour draws both radii. A chord closes
// straight from end to start, and a plain arc stays open and unfilled.
void DcPlayer::arc(PointF a, PointF b, PointF start, PointF end, ArcKind kind) {
    if (!spend(64)) return;
    Contour out{arcPoints(a, b, start, end), kind != ArcKind::Arc};
    // This must be the centre arcPoints() uses, far edges one pixel in, for the radii to meet
    // where the arc was measured from.
    if (kind == ArcKind::Pie) out.points.push_back(DeviceBox::fromCorners(toDevice(a), toDevice(b)).inner().centre());
    output(Contours{std::move(out)}, kind != ArcKind::Arc);
}

// Joins the current position to the arc's start by a straight line, then follows the arc.
void DcPlayer::arcTo(PointF a, PointF b, PointF start, PointF end) {
    if (!spend(64)) return;
    const std::vector<PointF> points = arcPoints(a, b, start, end);
    if (inPath_) {
        addToPath(points);
    } else if (!dc_.pen.null) {
        Contour c{{toDevice(dc_.position)}, false};
        c.points.insert(c.points.end(), points.begin(), points.end());
        target_.stroke(Contours{std::move(c)}, penWidth(), drawingPen());
    }
    // The position moves to where the end's ray from the centre meets the
    // ellipse, in logical units; `b` is one past the box, as for arc().
    const PointF centre{(a.x + b.x - 1) / 2, (a.y + b.y - 1) / 2};
    // `q` tells how many times farther out than the ellipse the end point lies along its ray. With
    // radii 10 and 5 and an end 20 to the right of the centre, `q` is 2 and the position goes to
    // 10 right of it.
    const double rx = (b.x - 1 - a.x) / 2, ry = (b.y - 1 - a.y) / 2, dx = end.x - centre.x, dy = end.y - centre.y;
    const double q = (rx != 0 && ry != 0) ? std::hypot(dx / rx, dy / ry) : 0;
    // A flat box, or an end on the centre itself, has no such meeting point and leaves the
    // position where it was.
    if (q > 0 && std::isfinite(q)) dc_.position = {centre.x + dx / q, centre.y + dy / q};
    // In a path the figure stays open, so that a following line continues from the arc.
    figureOpen_ = inPath_;
}

// Starts afresh: figures of an earlier path not yet used are thrown away.
void DcPlayer::beginPath() {
    path_.clear();
    inPath_ = true;
    figureOpen_ = false;
}

// Drops the collected figures without drawing or clipping with them.
void DcPlayer::abortPath() {
    path_.clear();
    inPath_ = false;
}

// Closes the newest contour but leaves the current position alone, so the next line starts a new
// contour from there.
void DcPlayer::closeFigure() {
    if (!path_.empty()) path_.back().closed = true;
    figureOpen_ = false;
}

// The path holds device points mapped when they were added, so a later change of mapping does not
// move it. Pen, brush and fill rule are those selected now. The path is used up either way, even
// when both are null.
void DcPlayer::fillPath(PathUse use) {
    const bool fill = use != PathUse::Stroke, stroke = use != PathUse::Fill;
    inPath_ = false;
    if (fill && !dc_.brush.null) target_.fill(path_, dc_.fillRule, drawingBrush());
    if (stroke && !dc_.pen.null) target_.stroke(path_, penWidth(), drawingPen());
    path_.clear();
}

// Like fillPath(), this ends and empties the path, which becomes a clip under the current fill
// rule.
void DcPlayer::selectClipPath(ClipCombine how) {
    inPath_ = false;
    target_.combineClip(path_, dc_.fillRule, how);
    path_.clear();
}

// All four corners are mapped, so under a rotation the clip is the turned rectangle and not its
// upright bounds.
void DcPlayer::clipRect(PointF a, PointF b, ClipCombine how) {
    const Affine m = logicalToDevice();
    Contour c{{m.map(a), m.map({b.x, a.y}), m.map(b), m.map({a.x, b.y})}, true};
    target_.combineClip(Contours{std::move(c)}, FillRule::Winding, how);
}

// Region rectangles here are in the recording device's pixels, so the world and page mappings are
// left out and only the output scale applies.
void DcPlayer::clipRegion(const std::vector<std::pair<PointF, PointF>>& rects, ClipCombine how) {
    Contours shape;
    const Affine& m = deviceToOutput_;
    for (const auto& [a, b] : rects)
        shape.push_back(Contour{{m.map(a), m.map({b.x, a.y}), m.map(b), m.map({a.x, b.y})}, true});
    // An empty list is passed on for Copy alone.
    if (shape.empty() && how != ClipCombine::Copy) return;
    target_.combineClip(shape, FillRule::Winding, how);
}

// Unlike clipRegion(), these rectangles are in logical units. The winding rule keeps the overlap
// of rectangles listed the same way round filled, where the alternate rule would leave a hole.
void DcPlayer::fillRegion(const std::vector<std::pair<PointF, PointF>>& rects) {
    if (rects.empty() || dc_.brush.null || inPath_ || !spend(rects.size())) return;
    Contours shape;
    const Affine m = logicalToDevice();
    for (const auto& [a, b] : rects)
        shape.push_back(Contour{{m.map(a), m.map({b.x, a.y}), m.map(b), m.map({a.x, b.y})}, true});
    target_.fill(shape, FillRule::Winding, drawingBrush());
}

// Paints a border just inside the region's outline with the current brush. The rectangles are
// first merged into a grid of cells, so edges where they touch or overlap get no frame; a finer
// grid then picks the cells lying within the frame's size of the outside.
void DcPlayer::frameRegion(const std::vector<std::pair<PointF, PointF>>& rects, double width, double height) {
    // A frame of no width draws nothing; beyond a few hundred rectangles the
    // grid below grows too large to be worth it.
    constexpr std::size_t kMostRects = 512;
    // The negated comparisons also turn away NaN. The charge is the square of the count because n
    // rectangles can give a grid of up to 2n - 1 cells a side.
    if (rects.empty() || rects.size() > kMostRects || !(width > 0) || !(height > 0) || dc_.brush.null || inPath_ ||
        !spend(rects.size() * rects.size()))
        return;
    // The region on the grid of its own edges: a cell is in it or not.
    std::vector<double> xs, ys;
    for (const auto& [a, b] : rects) xs.push_back(a.x), xs.push_back(b.x), ys.push_back(a.y), ys.push_back(b.y);
    auto unique = [](std::vector<double>& v) {
        std::sort(v.begin(), v.end());
        v.erase(std::unique(v.begin(), v.end()), v.end());
    };
    unique(xs), unique(ys);
    const std::size_t nx = xs.size(), ny = ys.size();
    // Exact for values taken from the edges themselves; for others it gives the next edge up.
    auto index = [](const std::vector<double>& v, double at) {
        return std::size_t(std::lower_bound(v.begin(), v.end(), at) - v.begin());
    };
    // Cells outside the region, counted from the top left corner, so that
    // any box of cells is tested at once.
    std::vector<std::uint32_t> outside((nx + 1) * (ny + 1), 0);
    // One fewer than the edges each way: cells lie between neighbouring edges. Rectangles all flat
    // on one axis leave no cells.
    std::vector<std::uint8_t> in((nx - 1) * (ny - 1), 0);
    for (const auto& [a, b] : rects)
        for (std::size_t j = index(ys, std::min(a.y, b.y)); j < index(ys, std::max(a.y, b.y)); ++j)
            for (std::size_t i = index(xs, std::min(a.x, b.x)); i < index(xs, std::max(a.x, b.x)); ++i)
                in[j * (nx - 1) + i] = 1;
    // Each entry adds its own cell to the sums above and to the left, then takes off the part
    // counted twice. The extra first row and column of zeros spare the edges a special case.
    for (std::size_t j = 0; j + 1 < ny; ++j)
        for (std::size_t i = 0; i + 1 < nx; ++i)
            outside[(j + 1) * (nx + 1) + i + 1] = (in[j * (nx - 1) + i] ? 0 : 1) + outside[j * (nx + 1) + i + 1] +
                                                  outside[(j + 1) * (nx + 1) + i] - outside[j * (nx + 1) + i];
    // Whether [x0, x1) x [y0, y1) lies wholly inside the region.
    auto covered = [&](double x0, double x1, double y0, double y1) {
        // Whatever reaches past the outermost edges has left the region.
        if (x0 < xs.front() || x1 > xs.back() || y0 < ys.front() || y1 > ys.back()) return false;
        // Widens the box to whole cells: with edges 0, 10 and 20, the span 5 to 15 gives i0 = 0
        // and i1 = 2, so both cells are tested.
        const std::size_t i0 = std::upper_bound(xs.begin(), xs.end(), x0) - xs.begin() - 1, i1 = index(xs, x1);
        const std::size_t j0 = std::upper_bound(ys.begin(), ys.end(), y0) - ys.begin() - 1, j1 = index(ys, y1);
        // Four corner sums give the number of outside cells in the box, however many cells it
        // spans.
        const std::uint32_t n = outside[j1 * (nx + 1) + i1] - outside[j0 * (nx + 1) + i1] -
                                outside[j1 * (nx + 1) + i0] + outside[j0 * (nx + 1) + i0];
        return n == 0;
    };
    // On the finer grid of the edges and the edges moved in by the frame, a
    // cell of the region is framed when its neighbourhood of the frame's
    // size leaves the region.
    std::vector<double> fx = xs, fy = ys;
    // Edges 0 and 100 with a width of 5 give -5, 0, 5, 95, 100 and 105. Widened by 5, the cell 0
    // to 5 reaches -5 and is framed, while 5 to 95 reaches just 0 to 100 and is not.
    for (double x : xs) fx.push_back(x - width), fx.push_back(x + width);
    for (double y : ys) fy.push_back(y - height), fy.push_back(y + height);
    unique(fx), unique(fy);
    if (!spend(fx.size() * fy.size())) return;
    Contours shape;
    const Affine m = logicalToDevice();
    for (std::size_t j = 0; j + 1 < fy.size(); ++j) {
        for (std::size_t i = 0; i + 1 < fx.size(); ++i) {
            const double x0 = fx[i], x1 = fx[i + 1], y0 = fy[j], y1 = fy[j + 1];
            // Skips cells outside the region and those so deep inside that the frame does not
            // reach them.
            if (!covered(x0, x1, y0, y1) || covered(x0 - width, x1 + width, y0 - height, y1 + height)) continue;
            // Runs of framed cells along the row make one rectangle.
            std::size_t k = i + 1;
            while (k + 1 < fx.size() && covered(fx[k], fx[k + 1], y0, y1) &&
                   !covered(fx[k] - width, fx[k + 1] + width, y0 - height, y1 + height))
                ++k;
            const PointF a{x0, y0}, b{fx[k], y1};
            shape.push_back(Contour{{m.map(a), m.map({b.x, a.y}), m.map(b), m.map({a.x, b.y})}, true});
            // The loop's own increment then resumes at cell k, the first one not in the run.
            i = k - 1;
        }
    }
    if (!shape.empty()) target_.fill(shape, FillRule::Winding, drawingBrush());
}

// Other values keep the current mode.
void DcPlayer::setBackgroundMode(std::uint32_t mode) {
    if (mode == bkmode::Transparent || mode == bkmode::Opaque) dc_.opaqueBackground = mode == bkmode::Opaque;
}

// Works in a fixed order: the opaque rectangle, the glyphs over it, then the current position. The
// record is taken by value because its text is moved into the run.
void DcPlayer::text(TextRecord record) {
    if (!spend(record.text.size() * 8 + 1)) return;
    if (record.opaque && !inPath_) {
        // The rectangle is filled whatever the background mode, without
        // its right and bottom edges, even when there is no text.
        const PointF a{std::min(record.boxA.x, record.boxB.x), std::min(record.boxA.y, record.boxB.y)};
        const PointF b{std::max(record.boxA.x, record.boxB.x), std::max(record.boxA.y, record.boxB.y)};
        // draw() paints with whatever dc_ holds, so pen and brush are replaced by no pen and the
        // background colour, then put back.
        const Pen pen = dc_.pen;
        const Brush brush = dc_.brush;
        dc_.pen = Pen{true, 0, 0};
        dc_.brush = Brush{false, dc_.background};
        if (b.x > a.x && b.y > a.y) draw({{a, {b.x, a.y}, b, {a.x, b.y}}}, FigureKind::Area);
        dc_.pen = pen;
        dc_.brush = brush;
    }
    if (record.text.empty()) return;
    constexpr int kUpdateCp = 1, kRight = 2, kCenter = 6;
    const Affine m = logicalToDevice();
    const double xScale = std::hypot(m.a, m.b), yScale = std::hypot(m.c, m.d);
    const bool useCp = dc_.textAlign & kUpdateCp;
    TextRun run;
    run.text = std::move(record.text);
    // With the update flag set, the record's own origin is ignored and the text starts at the
    // current position.
    run.origin = m.map(useCp ? dc_.position : record.origin);
    const double h = dc_.font.height;
    // A negative height is the em size and a positive one the cell height: -10 at a vertical scale
    // of 2 gives an em of 20 pixels. Zero falls back to an em of 12 units.
    run.emPixels = h < 0 ? -h * yScale : 0;
    run.cellPixels = h > 0 ? h * yScale : 0;
    if (h == 0) run.emPixels = 12 * m.scale();
    run.widthPixels = std::fabs(dc_.font.width) * xScale;
    run.logicalHeight = h;
    // A mapping that turns the logical x axis turns the baseline with it;
    // one that only flips an axis leaves the glyphs upright.
    const double turned = m.hasRotation() ? std::atan2(-m.b, m.a) * 180 / M_PI : 0;
    // Font angles are in tenths of a degree, so an escapement of 900 adds 90 degrees to the
    // mapping's own turn.
    run.angle = dc_.font.escapement / 10.0 + turned;
    // Glyphs turn against the baseline by the difference of the two angles, and only where the
    // record asks for it; otherwise they follow the baseline.
    if (record.advanced) run.glyphTurn = (dc_.font.orientation - dc_.font.escapement) / 10.0;
    run.align = dc_.textAlign;
    run.font = dc_.font;
    run.colour = dc_.textColour;
    run.opaqueBackground = dc_.opaqueBackground;
    run.background = dc_.background;
    double logicalWidth = 0;
    for (double adv : record.advances) {
        // The run takes device pixels, while the sum stays in logical units for moving the
        // position afterwards.
        run.advances.push_back(adv * xScale);
        logicalWidth += adv;
    }
    // Vertical advances go up the page where the mapping turns y up.
    const double rise = (m.hasRotation() ? m.determinant() : m.d) < 0 ? -yScale : yScale;
    for (double dy : record.rises) run.rises.push_back(dy * rise);
    if (record.clipped) {
        const PointF a = record.boxA, b = record.boxB;
        // Four mapped corners instead of a box, so the clip turns with the text.
        run.clipBox = {m.map(a), m.map({b.x, a.y}), m.map(b), m.map({a.x, b.y})};
    }
    target_.text(run);
    if (useCp) {
        // The position moves past the run the way it was aligned: to its
        // far end when left-aligned, to its start when right-aligned.
        if (run.advances.empty() && xScale > 0) logicalWidth = textRunWidth(run) / xScale;
        // Centre has to be tested first: its value 6 contains the right-align bit 2, so centred
        // text would otherwise move the position left. It stays put instead.
        if ((dc_.textAlign & kCenter) == kCenter) logicalWidth = 0;
        else if (dc_.textAlign & kRight) logicalWidth = -logicalWidth;
        // A width that is not finite would spoil the position for all later records that start
        // from it.
        if (std::isfinite(logicalWidth)) dc_.position.x += logicalWidth;
    }
}

void DcPlayer::setStretchMode(std::uint32_t mode) {
    if (mode >= 1 && mode <= 4) dc_.stretchMode = StretchMode(mode);
}

void DcPlayer::image(const ArgbImage& img, PointF dest, PointF destSize, PointF src, PointF srcSize,
                     std::uint32_t rop, const Placement::Blend& blend) {
    // Source rectangles are whole pixels; a far-out one draws nothing.
    constexpr double kFar = 1 << 30;
    // Limits below 2^30 keep position plus size within an int in the casts below; NaN fails the
    // comparisons too.
    const bool inRange = std::fabs(src.x) < kFar && std::fabs(src.y) < kFar && std::fabs(srcSize.x) < kFar &&
                         std::fabs(srcSize.y) < kFar;
    if (srcSize.x != 0 && srcSize.y != 0 && inRange && spend(4)) {
        const double sx = destSize.x / srcSize.x, sy = destSize.y / srcSize.y;
        // Takes source pixels to logical units. Source x = 10 and width 20 onto 100 and width 40
        // gives a scale of 2 and an offset of 80, so 10 goes to 100 and 30 to 140. A negative size
        // mirrors.
        const Affine srcToLogical{sx, 0, 0, sy, dest.x - src.x * sx, dest.y - src.y * sy};
        Placement p;
        p.toDevice = logicalToDevice().after(srcToLogical);
        p.left = int(src.x), p.top = int(src.y);
        p.right = int(src.x + srcSize.x), p.bottom = int(src.y + srcSize.y);
        p.stretch = dc_.stretchMode;
        p.rop = rop;
        // With a null brush, operations that use one get white.
        p.brush = dc_.brush.null ? 0xFFFFFF : dc_.brush.colour;
        if (!dc_.brush.null && dc_.brush.pattern) p.brushPattern = drawingBrush();
        p.blend = blend;
        target_.image(img, p);
    }
    // The image's pixels are charged whether or not it was drawn.
    budget_.charge(std::uint64_t(img.width) * std::uint64_t(img.height));
}

// Only the destination point goes through the mapping; the image keeps one source pixel to one
// output pixel whatever the scale. Sizes must be positive, so there is no mirroring here.
void DcPlayer::unscaledImage(const ArgbImage& img, PointF dest, PointF src, PointF size) {
    constexpr double kFar = 1 << 30;
    const bool inRange = std::fabs(src.x) < kFar && std::fabs(src.y) < kFar && std::fabs(size.x) < kFar &&
                         std::fabs(size.y) < kFar;
    const PointF at = toDevice(dest);
    if (size.x > 0 && size.y > 0 && inRange && std::isfinite(at.x) && std::isfinite(at.y) && spend(4)) {
        Placement p;
        p.toDevice = Affine{1, 0, 0, 1, at.x - src.x, at.y - src.y};
        p.left = int(src.x), p.top = int(src.y);
        p.right = int(src.x + size.x), p.bottom = int(src.y + size.y);
        p.stretch = dc_.stretchMode;
        p.rop = kSourceCopy;
        target_.image(img, p);
    }
    budget_.charge(std::uint64_t(img.width) * std::uint64_t(img.height));
}

// `toPicture` already leads to output pixels, so the world, page and output mappings are all left
// out.
void DcPlayer::pictureImage(const ArgbImage& img, const Affine& toPicture) {
    if (toPicture.isFinite() && spend(4)) {
        Placement p;
        p.toDevice = toPicture;
        p.right = img.width, p.bottom = img.height;
        p.stretch = dc_.stretchMode;
        target_.image(img, p);
    }
    budget_.charge(std::uint64_t(img.width) * std::uint64_t(img.height));
}

// Operations that need a source have none here, and those that keep the destination would change
// nothing, so both end at once.
void DcPlayer::blitWithoutSource(PointF dest, PointF destSize, std::uint32_t rop) {
    if (readsSource(rop) || keepsDestination(rop)) return;
    // Any opaque pixel stands for the source, which the operation ignores;
    // the bitmap path then gives the whole device pixels, clip and brush.
    static const ArgbImage kUnread{1, 1, {0xFF000000u}};
    image(kUnread, dest, destSize, {0, 0}, {1, 1}, rop);
}

void DcPlayer::setPixel(PointF at, Colour colour) {
    if (!spend(1)) return;
    if (inPath_) return;
    target_.setPixel(toDevice(at), colour);
}

// Modes 0 and 1 take indices in pairs as boxes, 1 shading from top to bottom; mode 2 takes them in
// threes as triangles. Vertices are mapped once, since several figures may name the same one.
void DcPlayer::gradient(const std::vector<GradientVertex>& vertices, const std::vector<std::uint32_t>& indices,
                        int mode) {
    if (inPath_ || mode < 0 || mode > 2) return;
    std::vector<GradientVertex> device = vertices;
    for (GradientVertex& v : device) v.at = toDevice(v.at);
    const std::size_t per = mode == 2 ? 3 : 2;
    // An incomplete last group is dropped: five indices in mode 2 make one triangle.
    for (std::size_t i = 0; i + per <= indices.size(); i += per) {
        if (!spend(16)) return;
        bool inside = true;
        for (std::size_t k = 0; k < per; ++k) inside = inside && indices[i + k] < device.size();
        // An index past the vertices loses its own figure, and the rest are still drawn.
        if (!inside) continue;
        if (mode == 2)
            target_.gradientTriangle(device[indices[i]], device[indices[i + 1]], device[indices[i + 2]]);
        else
            target_.gradientBox(device[indices[i]], device[indices[i + 1]], mode == 1);
    }
}

// The gaps of a dashed pen take the background colour and mode in force when the line is drawn,
// not when the pen was selected.
Pen DcPlayer::drawingPen() const {
    Pen p = devicePen();
    p.gap = dc_.background;
    p.opaqueGaps = dc_.opaqueBackground;
    return p;
}

// A hatch has its lines in the brush's colour and its gaps filled only in opaque mode. Other
// patterns take the text and background colours of the moment and are opaque in either mode.
Brush DcPlayer::drawingBrush() const {
    Brush b = dc_.brush;
    if (!b.pattern) return b;
    b.foreground = b.pattern->hatch ? b.colour : dc_.textColour;
    b.background = dc_.background;
    b.opaqueBackground = !b.pattern->hatch || dc_.opaqueBackground;
    return b;
}

// A null brush has nothing to flood with, so the record is skipped without a charge.
void DcPlayer::floodFill(PointF at, Colour colour, FloodKind kind) {
    if (!dc_.brush.null && spend(1)) target_.floodFill(toDevice(at), colour, kind, dc_.brush);
}

}  // namespace pictures::metafile
