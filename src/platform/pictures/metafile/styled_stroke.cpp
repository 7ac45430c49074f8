// SPDX-License-Identifier: GPL-3.0-or-later
// Lines of extended pens on the playback canvas. A cosmetic pen is one
// pixel wide and its dashes are counted in the pixels it steps through; a
// geometric pen's dashes are measured along the line in multiples of its
// width, and a wide one is filled as the outline of its dashes with their
// ends and joins, all at once, so that a raster operation meets each pixel
// once.
#include <algorithm>
#include <vector>

#include "playback_canvas.h"
#include "wmf_records.h"

namespace pictures::metafile {
namespace {

constexpr std::uint64_t kMostDashes = std::uint64_t(1) << 18;

// The predefined styles' on and off lengths, in units of the pen's width
// for a geometric pen and of three pixels for a cosmetic one.
std::vector<double> predefinedPattern(std::uint32_t dash) {
    switch (dash) {
    case penstyle::Dash: return {3, 1};
    case penstyle::Dot: return {1, 1};
    case penstyle::DashDot: return {3, 1, 1, 1};
    case penstyle::DashDotDot: return {3, 1, 1, 1, 1, 1};
    default: return {};
    }
}

// The lengths of a pen's dashes in device pixels; empty for a solid line.
std::vector<double> dashPattern(const PenStyle& style, double width) {
    if (style.dash == penstyle::UserStyle) return style.user;
    if (style.dash == penstyle::Alternate) return {1, 1};
    const double unit = style.geometric ? std::max(width, 1.0) : 3.0;
    std::vector<double> pattern = predefinedPattern(style.dash);
    for (double& length : pattern) length *= unit;
    return pattern;
}

}  // namespace

void PlaybackCanvas::styledStroke(const Contours& contours, double width, const Pen& pen) {
    const PenStyle& style = *pen.style;
    const std::vector<double> pattern = dashPattern(style, width);
    const bool wide = style.geometric && width >= 2;
    const auto measure = wide ? raster::DashMeasure::Length : raster::DashMeasure::PixelSteps;
    // Dashes are made only where they may show: off the picture the
    // pattern runs on without making any.
    const double margin = width + 2;
    const raster::DashWindow window{-margin, -margin, this->width() + margin, height() + margin};
    std::vector<raster::Polyline> dashes;
    for (const Contour& c : contours) {
        if (c.points.size() < 2) continue;
        raster::Polyline line{{}, c.closed};
        line.points.reserve(c.points.size());
        for (PointF p : c.points) line.points.push_back({p.x, p.y});
        // No more dashes than the budget could pay two points each for, and
        // at most kMostDashes a figure (a few tens of MiB of them).
        const std::uint64_t affordable = budget_.remaining() / (2 * PlaybackBudget::kPerPoint) + 1;
        const std::size_t most = std::size_t(std::min<std::uint64_t>(affordable, kMostDashes));
        for (raster::Polyline& d : raster::dashLine(line, pattern, measure, most, &window)) {
            if (!budget_.take(d.points.size() * PlaybackBudget::kPerPoint)) return;
            dashes.push_back(std::move(d));
        }
    }
    if (!wide) {
        // Thin: each dash a one-pixel line, which leaves out its last pixel
        // as every line does, so that a dash of n steps sets n pixels.
        Contours thin;
        for (const raster::Polyline& d : dashes) {
            Contour c{{}, d.closed};
            for (raster::PointD p : d.points) c.points.push_back({p.x, p.y});
            thin.push_back(std::move(c));
        }
        Pen plain = pen;
        plain.style.reset();
        stroke(thin, 1, plain);
        return;
    }
    const raster::StrokeShape shape{width, style.cap, style.join, 10};
    std::vector<raster::Point> points;
    std::vector<std::size_t> counts;
    // Each dash's outline is paid for as a figure's points are, and a
    // figure's outline is cut short past kMostPoints points (32 MiB).
    constexpr std::size_t kMostPoints = std::size_t(1) << 22;
    for (const raster::Polyline& d : dashes) {
        const std::size_t before = points.size();
        raster::strokeOutline(d, shape, points, counts);
        if (!budget_.take((points.size() - before) * PlaybackBudget::kPerPoint)) return;
        if (points.size() > kMostPoints) break;
    }
    if (points.empty() || !afford(points, 0, points.size())) return;
    surface_.setBrushHollow(false);
    surface_.setBrushColour(pen.colour);
    surface_.fillArea(points.data(), counts.data(), counts.size(), FillRule::Winding);
}

}  // namespace pictures::metafile
