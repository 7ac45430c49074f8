/*
 * Keeps the drawing state of a metafile during playback and turns its figures, given in logical
 * coordinates, into shapes in output pixels for a DrawTarget. Points pass through the world
 * transform, then the page mapping, then deviceToOutput_. While a path is open, figures are
 * collected in path_ already mapped, and fillPath or selectClipPath hands them on and empties it.
 * Saving and restoring moves this state and the target's together, so the two stacks have to be
 * driven through here. Points and image pixels count against one budget, and figures that would
 * exceed it are left out.
 */
#include "metafile_player.h"

#include <algorithm>
#include <cmath>

namespace pictures::metafile {
namespace {

// Enough for any real file; a hostile one that nests deeper loses its
// oldest states rather than growing without bound.
constexpr std::size_t kMaxSavedStates = 1024;

// A zero extent or a ratio that is not finite falls back to 1, so a page mapping that is not fully
// set still draws.
double safeRatio(double num, double den) {
    const double r = den != 0 ? num / den : 1.0;
    return std::isfinite(r) ? r : 1.0;
}

// One segment for about three pixels of an approximate perimeter: radii of 30 give 188 / 3, so 62
// segments. Small ellipses still get 16, and none gets more than 256.
int ellipseSegments(double rx, double ry) {
    const double perimeter = 2 * M_PI * std::sqrt((rx * rx + ry * ry) / 2);
    return std::clamp(int(perimeter / 3), 16, 256);
}

}  // namespace

DcPlayer::DcPlayer(DrawTarget& target, Affine deviceToOutput, PointF pixelsPerMm, std::uint64_t pointBudget)
    : target_(target), deviceToOutput_(deviceToOutput), pixelsPerMm_(pixelsPerMm), pointBudget_(pointBudget) {}

// Builds the mapping from page units to device units. The fixed modes start as millimetres per
// unit, with y negative because their y axis points up.
Affine DcPlayer::page() const {
    double sx = 1, sy = 1;
    switch (dc_.mapMode) {
    case MapMode::Text: break;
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
            // Both axes take the smaller magnitude but keep their own sign, so a flip survives. A
            // viewport of 200 by -100 over a window of 100 by 100 gives 2 and -1, which become 1
            // and -1.
            const double m = std::min(std::fabs(sx), std::fabs(sy));
            sx = std::copysign(m, sx);
            sy = std::copysign(m, sy);
        }
        break;
    }
    const bool metric = dc_.mapMode != MapMode::Text && dc_.mapMode != MapMode::Isotropic &&
                        dc_.mapMode != MapMode::Anisotropic;
    // Only the fixed modes are in millimetres; the ratio modes and Text already yield device
    // units.
    if (metric) {
        sx *= pixelsPerMm_.x;
        sy *= pixelsPerMm_.y;
    }
    // The offset sends the window origin exactly to the viewport origin: at x = windowOrg.x the
    // scaled terms cancel and viewportOrg.x is left.
    return Affine{sx, 0, 0, sy, dc_.viewportOrg.x - dc_.windowOrg.x * sx, dc_.viewportOrg.y - dc_.windowOrg.y * sy};
}

Affine DcPlayer::logicalToDevice() const {
    const Affine m = deviceToOutput_.after(page().after(dc_.world));
    // One bad coefficient zeroes the whole transform, so finite points collapse to (0, 0) instead
    // of carrying NaN or infinity onwards.
    return m.isFinite() ? m : Affine{0, 0, 0, 0, 0, 0};
}

bool DcPlayer::spend(std::size_t points) {
    // The points are counted even when the answer is no, so the budget stays spent for later
    // calls.
    points_ += points;
    return hasBudget();
}

std::uint64_t DcPlayer::pixelAllowance() const {
    // The comparison comes first because the subtraction is unsigned and would wrap round once
    // points_ has passed the budget.
    return points_ < pointBudget_ ? (pointBudget_ - points_) * kPixelsPerPoint : 0;
}

// Rounded up, so even a single pixel costs a point.
void DcPlayer::spendPixels(std::uint64_t pixels) { points_ += (pixels + kPixelsPerPoint - 1) / kPixelsPerPoint; }

void DcPlayer::save() {
    if (saved_.size() >= kMaxSavedStates) saved_.erase(saved_.begin());
    // The copy holds the drawing state only; an open path is not part of it and carries on across
    // save and restore.
    saved_.push_back(dc_);
    target_.save();
}

// relative counts back from the newest state, -1 being the latest. Zero, positive values and more
// levels than are saved change nothing.
void DcPlayer::restore(int relative) {
    if (relative >= 0) return;
    // Widened before negation, since the lowest int has no positive counterpart.
    const std::size_t levels = std::size_t(-std::int64_t(relative));
    if (levels > saved_.size()) return;
    // With three states saved, -2 takes index 1 and leaves one: the restored state and the newer
    // ones are all removed.
    dc_ = saved_[saved_.size() - levels];
    saved_.resize(saved_.size() - levels);
    target_.restore(int(levels));
    target_.setRasterOp(dc_.rasterOp);
}

void DcPlayer::setRasterOp(int op) {
    // Checked before the cast, so that dc_.rasterOp always names one of the sixteen operations.
    if (op < 1 || op > 16) return;
    dc_.rasterOp = RasterOp(op);
    target_.setRasterOp(dc_.rasterOp);
}

void DcPlayer::selectObject(const GdiObject& object) {
    switch (object.kind) {
    case GdiObject::Kind::Pen: dc_.pen = object.pen; break;
    case GdiObject::Kind::Brush: dc_.brush = object.brush; break;
    case GdiObject::Kind::Font: dc_.font = object.font; break;
    case GdiObject::Kind::Empty:
    case GdiObject::Kind::Other: break;
    }
}

// Indexes 9 and 15 and those above 19 match no branch and leave the current objects as they are.
void DcPlayer::selectStock(std::uint32_t index) {
    static const std::uint32_t brushGreys[] = {0xFFFFFF, 0xC0C0C0, 0x808080, 0x404040, 0x000000};
    if (index <= 4) dc_.brush = Brush{false, brushGreys[index]};
    else if (index == 5) dc_.brush = Brush{true, 0};
    else if (index == 6) dc_.pen = Pen{false, 0, 0xFFFFFF};
    else if (index == 7) dc_.pen = Pen{false, 0, 0};
    else if (index == 8) dc_.pen = Pen{true, 0, 0};
    else if (index >= 10 && index <= 17 && index != 15) dc_.font = Font{};
    else if (index == 18) dc_.brush = Brush{false, 0xFFFFFF};
    else if (index == 19) dc_.pen = Pen{false, 0, 0};
}

// Last stop for figures already in device pixels. Within a path they are kept whatever the pen and
// brush, which are looked at only when the path is drawn.
void DcPlayer::output(Shape shape, bool fillable) {
    if (inPath_) {
        for (Contour& c : shape) path_.push_back(std::move(c));
        // The added figure is complete, so a following lineTo must begin a contour of its own.
        figureOpen_ = false;
        return;
    }
    if (fillable && !dc_.brush.null) target_.fill(shape, dc_.fillRule, dc_.brush);
    // Stroked after the fill, so that the outline lies on top.
    if (!dc_.pen.null) target_.stroke(shape, dc_.pen.width * deviceScale(), dc_.pen);
}

void DcPlayer::draw(const std::vector<std::vector<PointF>>& figures, bool closed, bool fillable) {
    const Affine m = logicalToDevice();
    Shape shape;
    for (const auto& f : figures) {
        // Running out in the middle drops the whole call, not just the remaining figures.
        if (!spend(f.size())) return;
        Contour c;
        c.closed = closed;
        c.points.reserve(f.size());
        for (PointF p : f) c.points.push_back(m.map(p));
        shape.push_back(std::move(c));
    }
    output(std::move(shape), fillable);
}

void DcPlayer::moveTo(PointF p) {
    // No contour is started yet: lineTo does that when a line follows, so repeated moves leave no
    // single-point figures in the path.
    dc_.position = p;
    figureOpen_ = false;
}

// The lines start at the current position, which then moves to the last point even with a null
// pen. An empty list or a spent budget leaves it where it was.
void DcPlayer::lineTo(const std::vector<PointF>& points) {
    if (points.empty() || !spend(points.size())) return;
    const Affine m = logicalToDevice();
    if (inPath_) {
        if (!figureOpen_ || path_.empty()) {
            path_.push_back(Contour{{m.map(dc_.position)}, false});
            figureOpen_ = true;
        }
        for (PointF p : points) path_.back().points.push_back(m.map(p));
    } else if (!dc_.pen.null) {
        Contour c{{m.map(dc_.position)}, false};
        for (PointF p : points) c.points.push_back(m.map(p));
        target_.stroke(Shape{std::move(c)}, dc_.pen.width * deviceScale(), dc_.pen);
    }
    dc_.position = points.back();
}

// Expects a start point followed by groups of three; leftovers that do not make a full group are
// ignored, so five points give one curve.
std::vector<PointF> DcPlayer::flattenBezier(const std::vector<PointF>& controls) const {
    std::vector<PointF> out;
    if (controls.empty()) return out;
    out.push_back(controls[0]);
    const double scale = deviceScale();
    for (std::size_t i = 1; i + 2 < controls.size(); i += 3) {
        // The last step has t = 1 and u = 0, so out.back() is the end point of the curve before
        // and the pieces join.
        const PointF p0 = out.back(), p1 = controls[i], p2 = controls[i + 1], p3 = controls[i + 2];
        const double length = (std::hypot(p1.x - p0.x, p1.y - p0.y) + std::hypot(p2.x - p1.x, p2.y - p1.y) +
                               std::hypot(p3.x - p2.x, p3.y - p2.y)) * scale;
        // The control polygon is at least as long as the curve, so its length in device pixels is
        // a cautious measure: 100 pixels give 25 lines, within limits of 4 and 64.
        const int n = std::clamp(std::isfinite(length) ? int(length / 4) : 1, 4, 64);
        for (int k = 1; k <= n; ++k) {
            const double t = double(k) / n, u = 1 - t;
            out.push_back({u * u * u * p0.x + 3 * u * u * t * p1.x + 3 * u * t * t * p2.x + t * t * t * p3.x,
                           u * u * u * p0.y + 3 * u * u * t * p1.y + 3 * u * t * t * p2.y + t * t * t * p3.y});
        }
    }
    return out;
}

void DcPlayer::bezierTo(const std::vector<PointF>& controls) {
    std::vector<PointF> all{dc_.position};
    all.insert(all.end(), controls.begin(), controls.end());
    std::vector<PointF> flat = flattenBezier(all);
    // The first point is the current position, which lineTo puts in itself. With fewer than three
    // controls nothing remains and the position does not move.
    flat.erase(flat.begin());
    lineTo(flat);
}

// The box's far edges belong outside it, one device pixel in, so that a
// null-pen fill is one pixel smaller and an outline stays inside the box.
void DcPlayer::rectangle(PointF a, PointF b) {
    const Affine m = logicalToDevice();
    // Under rotation or shear the sides no longer follow the pixel grid, so the four corners are
    // mapped one by one and the far edges are not pulled in.
    if (m.hasRotation()) {
        draw({{a, {b.x, a.y}, b, {a.x, b.y}}}, true, true);
        return;
    }
    const PointF da = m.map(a), db = m.map(b);
    // Corners may come in any order, or be swapped by a flipping map. A box from 10 to 20 becomes
    // l = 10 and r = 19.
    const double l = std::min(da.x, db.x), r = std::max(da.x, db.x) - 1;
    const double t = std::min(da.y, db.y), btm = std::max(da.y, db.y) - 1;
    output(Shape{Contour{{{l, t}, {r, t}, {r, btm}, {l, btm}}, true}}, true);
}

Shape DcPlayer::ellipseShape(PointF a, PointF b) const {
    const Affine m = logicalToDevice();
    const PointF da = m.map(a), db = m.map(b);
    const double l = std::min(da.x, db.x), r = std::max(da.x, db.x) - 1;
    const double t = std::min(da.y, db.y), btm = std::max(da.y, db.y) - 1;
    // Taken from the box after its far edges are pulled in: x from 0 to 11 gives r = 10, so centre
    // 5 and radius 5.
    const double cx = (l + r) / 2, cy = (t + btm) / 2, rx = (r - l) / 2, ry = (btm - t) / 2;
    const int n = ellipseSegments(rx, ry);
    Contour c{{}, true};
    for (int i = 0; i < n; ++i) {
        const double th = 2 * M_PI * i / n;
        c.points.push_back({cx + rx * std::cos(th), cy + ry * std::sin(th)});
    }
    return Shape{std::move(c)};
}

void DcPlayer::ellipse(PointF a, PointF b) {
    if (spend(64)) output(ellipseShape(a, b), true);
}

void DcPlayer::roundRect(PointF a, PointF b, PointF corner) {
    if (!spend(64)) return;
    const Affine m = logicalToDevice();
    const PointF da = m.map(a), db = m.map(b);
    const double l = std::min(da.x, db.x), r = std::max(da.x, db.x) - 1;
    const double t = std::min(da.y, db.y), btm = std::max(da.y, db.y) - 1;
    // corner holds the full width and height of the corner ellipse, hence the halving. The cap at
    // half the box keeps opposite corners from overlapping.
    const double rx = std::min(std::fabs(corner.x * std::hypot(m.a, m.b)) / 2, (r - l) / 2);
    const double ry = std::min(std::fabs(corner.y * std::hypot(m.c, m.d)) / 2, (btm - t) / 2);
    // Top right, top left, bottom left, bottom right: the order in which the falling angle below
    // passes them. The straight sides come from joining one quarter's last point to the next one's
    // first.
    const PointF centres[4] = {{r - rx, t + ry}, {l + rx, t + ry}, {l + rx, btm - ry}, {r - rx, btm - ry}};
    Contour c{{}, true};
    const int n = std::max(4, ellipseSegments(rx, ry) / 4);
    for (int q = 0; q < 4; ++q)
        for (int i = 0; i <= n; ++i) {
            const double th = -M_PI / 2 * (q + double(i) / n);
            c.points.push_back({centres[q].x + rx * std::cos(th), centres[q].y + ry * std::sin(th)});
        }
    output(Shape{std::move(c)}, true);
}

void DcPlayer::arc(PointF a, PointF b, PointF start, PointF end, ArcKind kind) {
    if (!spend(64)) return;
    const Affine m = logicalToDevice();
    const PointF da = m.map(a), db = m.map(b), ds = m.map(start), de = m.map(end);
    const double l = std::min(da.x, db.x), r = std::max(da.x, db.x) - 1;
    const double t = std::min(da.y, db.y), btm = std::max(da.y, db.y) - 1;
    const double cx = (l + r) / 2, cy = (t + btm) / 2, rx = (r - l) / 2, ry = (btm - t) / 2;
    // Angles as seen on the screen; the arc runs counter-clockwise there,
    // which a mapping that flips y turns into clockwise on the device.
    double a0 = std::atan2(-(ds.y - cy), ds.x - cx), a1 = std::atan2(-(de.y - cy), de.x - cx);
    const bool flipped = m.determinant() < 0;
    // Exchanging the ends makes the rising angle cover the other part of the ellipse. Equal angles
    // get a full turn added below, so coinciding ends give a whole ellipse.
    if (flipped) std::swap(a0, a1);
    while (a1 <= a0) a1 += 2 * M_PI;
    // The share of a full ellipse's segments that the sweep takes: a quarter turn of 64 gets 16.
    const int n = std::max(4, int(ellipseSegments(rx, ry) * (a1 - a0) / (2 * M_PI)));
    Contour c{{}, kind != ArcKind::Arc};
    for (int i = 0; i <= n; ++i) {
        const double th = a0 + (a1 - a0) * i / n;
        c.points.push_back({cx + rx * std::cos(th), cy - ry * std::sin(th)});
    }
    // After the exchange the points run from end to start; this puts them back in drawing order.
    if (flipped) std::reverse(c.points.begin(), c.points.end());
    // Added last, so that the line to the centre and the closing line back to the start form the
    // two straight sides.
    if (kind == ArcKind::Pie) c.points.push_back({cx, cy});
    output(Shape{std::move(c)}, kind != ArcKind::Arc);
}

void DcPlayer::beginPath() {
    path_.clear();
    inPath_ = true;
    figureOpen_ = false;
}

void DcPlayer::abortPath() {
    path_.clear();
    inPath_ = false;
}

void DcPlayer::closeFigure() {
    if (!path_.empty()) path_.back().closed = true;
    figureOpen_ = false;
}

// The path was mapped as it was recorded, so later transform changes do not move it, but the pen
// width follows the scale in force now.
void DcPlayer::fillPath(bool fill, bool stroke) {
    inPath_ = false;
    if (fill && !dc_.brush.null) target_.fill(path_, dc_.fillRule, dc_.brush);
    if (stroke && !dc_.pen.null) target_.stroke(path_, dc_.pen.width * deviceScale(), dc_.pen);
    path_.clear();
}

void DcPlayer::selectClipPath(ClipCombine how) {
    // The path ends here whether or not it held any figures, and the current fill rule decides
    // what it covers.
    inPath_ = false;
    target_.combineClip(path_, dc_.fillRule, how);
    path_.clear();
}

void DcPlayer::clipRect(PointF a, PointF b, ClipCombine how) {
    const Affine m = logicalToDevice();
    // All four corners are mapped, so under rotation the clip is the turned rectangle and not its
    // bounding box.
    Contour c{{m.map(a), m.map({b.x, a.y}), m.map(b), m.map({a.x, b.y})}, true};
    target_.combineClip(Shape{std::move(c)}, FillRule::Winding, how);
}

void DcPlayer::clipRegion(const std::vector<std::pair<PointF, PointF>>& rects, ClipCombine how) {
    Shape shape;
    // Region rectangles are in device units already, so the world and page mappings are left out.
    const Affine& m = deviceToOutput_;
    for (const auto& [a, b] : rects)
        shape.push_back(Contour{{m.map(a), m.map({b.x, a.y}), m.map(b), m.map({a.x, b.y})}, true});
    // An empty region goes through only for Copy, which the canvas takes as removing the clip.
    if (shape.empty() && how != ClipCombine::Copy) return;
    target_.combineClip(shape, FillRule::Winding, how);
}

void DcPlayer::text(std::u16string text, PointF logicalOrigin, const std::vector<double>& logicalAdvances) {
    if (text.empty() || !spend(text.size() * 8)) return;
    constexpr int kUpdateCp = 1;
    const Affine m = logicalToDevice();
    const double xScale = std::hypot(m.a, m.b), yScale = std::hypot(m.c, m.d);
    TextRun run;
    run.text = std::move(text);
    // With the update bit set, the text starts at the current position and the given origin is
    // ignored.
    run.origin = m.map((dc_.textAlign & kUpdateCp) ? dc_.position : logicalOrigin);
    const double h = dc_.font.height;
    // The sign selects the measure: a height of -12 at a scale of 2 gives emPixels 24 and
    // cellPixels 0, while 12 gives the reverse. Zero falls back to 12 units at the average scale.
    run.emPixels = h < 0 ? -h * yScale : 0;
    run.cellPixels = h > 0 ? h * yScale : 0;
    if (h == 0) run.emPixels = 12 * m.scale();
    run.logicalHeight = h;
    // escapement is in tenths of a degree, so 900 becomes 90.
    run.angle = dc_.font.escapement / 10.0;
    run.align = dc_.textAlign;
    run.font = dc_.font;
    run.colour = dc_.textColour;
    double total = 0;
    for (double adv : logicalAdvances) {
        run.advances.push_back(adv * xScale);
        // Summed unscaled, because the current position it moves is in logical units.
        total += adv;
    }
    target_.text(run);
    if (dc_.textAlign & kUpdateCp) dc_.position.x += total;
}

void DcPlayer::image(const ArgbImage& img, PointF dest, PointF destSize, PointF src, PointF srcSize) {
    if (srcSize.x != 0 && srcSize.y != 0 && spend(4)) {
        const double sx = destSize.x / srcSize.x, sy = destSize.y / srcSize.y;
        // Sends the source corner to the destination corner: with dest 10, size 20, src 5 and
        // source size 10, the scale is 2 and the offset 0, so 5 maps to 10 and 15 to 30. Sizes of
        // opposite sign mirror the image.
        const Affine srcToLogical{sx, 0, 0, sy, dest.x - src.x * sx, dest.y - src.y * sy};
        target_.image(img, Placement{logicalToDevice().after(srcToLogical)});
    }
    // Charged for the whole image even when a zero source size or a spent budget kept it from
    // being drawn.
    spendPixels(std::uint64_t(img.width) * std::uint64_t(img.height));
}

void DcPlayer::floodFill(PointF at, std::uint32_t colour, bool surfaceFill) {
    // The brush is tested first, so a null brush costs no budget.
    if (!dc_.brush.null && spend(1)) target_.floodFill(toDevice(at), colour, surfaceFill, dc_.brush);
}

}  // namespace pictures::metafile
