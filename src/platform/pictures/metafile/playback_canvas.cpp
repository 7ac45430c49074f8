// SPDX-License-Identifier: GPL-3.0-or-later
#include "playback_canvas.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace pictures::metafile {
namespace {

// Coordinates are clamped to this before any integer conversion, so that a
// hostile transform cannot overflow; it is far outside any canvas.
constexpr double kFar = 1e7;
// A pixel nothing has been drawn on: no opacity, white colour bits.
constexpr std::uint32_t kUndrawn = 0x00FFFFFFu;
// Pens wider than this cover any picture they touch.
constexpr double kWidestPen = 1 << 20;

double clampFar(double v) {
    if (!std::isfinite(v)) return 0;
    return std::clamp(v, -kFar, kFar);
}


int penPixels(double width) {
    if (!(width >= 1)) return 1;
    return int(std::lround(std::min(width, kWidestPen)));
}

}  // namespace

// Half a pixel rounds up, as the records' own integers do.
std::int32_t PlaybackCanvas::toPixel(double v) {
    if (!(v > -kFar && v < kFar)) v = clampFar(v);
    // floor(v + 0.5) without a call into the maths library, which every
    // point of every figure would pay for: truncation rounds up below zero.
    const double t = v + 0.5;
    const auto i = std::int32_t(t);
    return i > t ? i - 1 : i;
}
raster::Point PlaybackCanvas::toPixel(PointF p) { return {toPixel(p.x), toPixel(p.y)}; }

PlaybackCanvas::PlaybackCanvas(int width, int height, PlaybackBudget& budget)
    : surface_(std::max(0, width), std::max(0, height), raster::Surface::Fill::Uninitialised), budget_(budget) {
    // Transparent where nothing is drawn, and white underneath: a raster
    // operation that reads the picture reads the white it is shown on, so
    // that drawing twice with XOR gives that white back, not black.
    std::fill_n(surface_.bits(), std::size_t(surface_.width()) * surface_.height(), kUndrawn);
}

raster::Surface PlaybackCanvas::release() {
    saved_.clear();
    surface_.resetPlaybackState();
    return std::move(surface_);
}

PlaybackCanvas::PixelContours PlaybackCanvas::toPixels(const Contours& shape) const {
    PixelContours out;
    std::size_t total = 0;
    for (const Contour& c : shape) total += c.points.size();
    out.points.reserve(total);
    out.counts.reserve(shape.size());
    for (const Contour& c : shape) {
        for (PointF p : c.points) out.points.push_back(toPixel(p));
        out.counts.push_back(c.points.size());
    }
    return out;
}

bool PlaybackCanvas::afford(const std::vector<raster::Point>& points, std::int64_t reach, std::uint64_t perRow) {
    std::uint64_t work = points.size() + 1;
    if (!points.empty()) {
        std::int64_t l = points[0].x, t = points[0].y, r = l, b = t;
        for (raster::Point p : points) {
            l = std::min<std::int64_t>(l, p.x), r = std::max<std::int64_t>(r, p.x);
            t = std::min<std::int64_t>(t, p.y), b = std::max<std::int64_t>(b, p.y);
        }
        l = std::max<std::int64_t>(l - reach, 0), t = std::max<std::int64_t>(t - reach, 0);
        r = std::min<std::int64_t>(r + reach + 1, width()), b = std::min<std::int64_t>(b + reach + 1, height());
        if (l < r && t < b) work += std::uint64_t(b - t) * (perRow + std::uint64_t(r - l));
    }
    return budget_.take(work);
}

void PlaybackCanvas::setPen(double width, raster::Colour colour) {
    surface_.setPenColour(colour);
    surface_.setPenWidth(penPixels(width));
    surface_.setPenDashes({});
}

void PlaybackCanvas::setDashes(const Pen& pen) {
    // The platform's pieces for one-pixel styled lines, in pixels.
    static const std::vector<int> kDashes[] = {{18, 6}, {3, 3}, {9, 6, 3, 6}, {9, 3, 3, 3, 3, 3}};
    if (pen.dash < 1 || pen.dash > 4 || surface_.penWidth() > 1) return;
    surface_.setPenDashes(
        raster::PenDashes{kDashes[pen.dash - 1], pen.opaqueGaps ? raster::toPixel(pen.gap & 0xFFFFFFu) : raster::kNoInk});
}

void PlaybackCanvas::restore(int levels) {
    if (levels <= 0 || std::size_t(levels) > saved_.size()) return;
    surface_.setClip(saved_[saved_.size() - std::size_t(levels)]);
    saved_.resize(saved_.size() - std::size_t(levels));
}

void PlaybackCanvas::combineClip(const Contours& shape, FillRule rule, ClipCombine how) {
    if (how == ClipCombine::Copy && shape.empty()) {
        surface_.setClip(nullptr);
        return;
    }
    const PixelContours s = toPixels(shape);
    if (!afford(s.points, 0, s.points.size())) return;
    budget_.charge(std::uint64_t(width()) * height());
    raster::ClipArea area =
        raster::coverageArea(width(), height(), s.points.data(), s.counts.data(), s.counts.size(), rule);
    surface_.setClip(raster::combineClip(surface_.clip(), std::move(area), how));
}

void PlaybackCanvas::fill(const Contours& shape, FillRule rule, const Brush& brush) {
    const PixelContours s = toPixels(shape);
    if (!afford(s.points, 0, s.points.size())) return;
    setBrush(brush);
    surface_.fillArea(s.points.data(), s.counts.data(), s.counts.size(), rule);
}

void PlaybackCanvas::stroke(const Contours& shape, double width, const Pen& pen) {
    if (pen.style) {
        styledStroke(shape, width, pen);
        return;
    }
    setPen(width, pen.colour);
    setDashes(pen);
    const std::int64_t reach = surface_.penWidth();
    for (const Contour& c : shape) {
        if (c.points.size() < 2) continue;
        std::vector<raster::Point> pts;
        pts.reserve(c.points.size());
        for (PointF p : c.points) pts.push_back(toPixel(p));
        // Each segment costs its own extent, so that a long wide outline
        // over the picture is charged for every pass over it.
        std::uint64_t work = 0;
        for (std::size_t i = 0; i < pts.size(); ++i) {
            const raster::Point a = pts[i], b = pts[i + 1 < pts.size() ? i + 1 : 0];
            const std::int64_t l = std::max<std::int64_t>(std::min(a.x, b.x) - reach, 0);
            const std::int64_t r = std::min<std::int64_t>(std::max(a.x, b.x) + reach + 1, this->width());
            const std::int64_t t = std::max<std::int64_t>(std::min(a.y, b.y) - reach, 0);
            const std::int64_t btm = std::min<std::int64_t>(std::max(a.y, b.y) + reach + 1, height());
            work += 1;
            if (l < r && t < btm)
                work += reach > 1 ? std::uint64_t(r - l) * std::uint64_t(btm - t)
                                  : std::uint64_t(std::max(r - l, btm - t));
        }
        if (!budget_.take(work)) return;
        surface_.polyline(pts.data(), pts.size(), c.closed ? raster::Closure::Closed : raster::Closure::Open);
    }
}

void PlaybackCanvas::boxFigure(BoxFigure kind, const DeviceBox& box, PointF corner, const Pen& pen, double penWidth,
                       const Brush& brush) {
    if (pen.style && !pen.null) {
        // The inside as without a pen, then the outline in the pen's style.
        boxFigure(kind, box, corner, Pen{true, 0, 0}, 0, brush);
        stroke(kind == BoxFigure::Rectangle ? rectangleContours(box)
               : kind == BoxFigure::Ellipse ? ellipseContours(box)
                                            : roundRectContours(box, corner),
               penWidth, pen);
        return;
    }
    if (pen.null && brush.null) return;
    if (kind == BoxFigure::Rectangle && !pen.null && !brush.null && penPixels(penWidth) == 1 &&
        surface_.rasterOp() != RasterOp::CopyPen) {
        // The platform fills a rectangle's inside as it would without a
        // pen, under the outline's near edges too, and then mixes the
        // outline over it: under a mix mode that reads the picture those
        // edges hold both.
        boxFigure(kind, box, corner, Pen{true, 0, 0}, 0, brush);
        boxFigure(kind, box, corner, pen, penWidth, Brush{true, 0});
        return;
    }
    raster::Point a = toPixel(PointF{box.left, box.top}), b = toPixel(PointF{box.right, box.bottom});
    if (pen.null) {
        // Without a pen the inside reaches where a one-pixel outline would
        // have been, and the far edges stay outside: the same pixels as an
        // outline of the brush's colour (or pattern) round a box one pixel
        // smaller.
        setPen(1, brush.colour);
        b = {b.x - 1, b.y - 1};
    } else {
        setPen(penWidth, pen.colour);
    }
    setBrush(brush, pen.null);
    if (!afford({a, b}, surface_.penWidth(), 4)) return;
    switch (kind) {
    case BoxFigure::Rectangle: surface_.rectangle(a.x, a.y, b.x, b.y); break;
    case BoxFigure::Ellipse: surface_.ellipse(a.x, a.y, b.x, b.y); break;
    case BoxFigure::RoundRect:
        surface_.roundRect(a.x, a.y, b.x, b.y, toPixel(std::fabs(corner.x)), toPixel(std::fabs(corner.y)));
        break;
    }
}

void PlaybackCanvas::polyBezier(const std::vector<PointF>& controls, double width, const Pen& pen) {
    if (pen.null || controls.size() < 4) return;
    if (pen.style) {
        stroke(Contours{Contour{flattenPathBezier(controls), false}}, width, pen);
        return;
    }
    // A start point and whole segments only.
    const std::size_t count = controls.size() - (controls.size() - 1) % 3;
    std::vector<raster::Point> pts;
    pts.reserve(count);
    for (std::size_t i = 0; i < count; ++i) pts.push_back(toPixel(controls[i]));
    setPen(width, pen.colour);
    // A segment is at most 2^10 pieces, each within the control points' extent.
    if (!afford(pts, surface_.penWidth(), (count / 3) << 10)) return;
    surface_.polyBezier(pts.data(), pts.size());
}

void PlaybackCanvas::setPixel(PointF at, Colour colour) {
    budget_.charge(1);
    surface_.setPixel(toPixel(at), colour);
}

void PlaybackCanvas::floodFill(PointF at, Colour colour, FloodKind kind, const Brush& brush) {
    budget_.charge(2 * std::uint64_t(width()) * height());
    // A fill spreads by comparing colours, so it paints in the brush's colour.
    surface_.setBrushHollow(false);
    surface_.setBrushTile(nullptr);
    surface_.setBrushColour(brush.colour);
    if (kind == FloodKind::Surface)
        surface_.floodFillSurface(toPixel(at), colour);
    else
        surface_.floodFillBorder(toPixel(at), colour);
}

void PlaybackCanvas::setBrush(const Brush& brush, bool edges) {
    surface_.setBrushHollow(brush.null);
    surface_.setBrushColour(brush.colour);
    surface_.setBrushTile(brush.null || !brush.pattern ? nullptr : tileFor(brush));
    surface_.setPenTiled(edges);
}

raster::SharedBrushTile PlaybackCanvas::tileFor(const Brush& brush) {
    if (tile_ && tileBrush_.pattern == brush.pattern && tileBrush_.foreground == brush.foreground &&
        tileBrush_.background == brush.background && tileBrush_.opaqueBackground == brush.opaqueBackground)
        return tile_;
    const BrushPattern& p = *brush.pattern;
    auto tile = std::make_shared<raster::BrushTile>();
    tile->width = p.width, tile->height = p.height;
    tile->pixels.reserve(p.cells.size());
    const std::uint32_t fg = raster::toPixel(brush.foreground & 0xFFFFFFu);
    const std::uint32_t bg = brush.opaqueBackground ? raster::toPixel(brush.background & 0xFFFFFFu) : raster::kNoInk;
    for (std::uint32_t c : p.cells)
        tile->pixels.push_back(c == BrushPattern::kForeground   ? fg
                               : c == BrushPattern::kBackground ? bg
                                                                : raster::toPixel(c & 0xFFFFFFu));
    tileBrush_ = brush;
    tile_ = std::move(tile);
    return tile_;
}

}  // namespace pictures::metafile
