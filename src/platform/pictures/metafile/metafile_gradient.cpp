// SPDX-License-Identifier: GPL-3.0-or-later
// Gradients on the metafile canvas. A box shades column by column (or row
// by row) over the whole device pixels its corners round to; a triangle's
// pixels are those the surface's coverage of its corners gives, each
// shaded by where it lies between them. Colours are interpolated in the
// records' 16 bits a channel and keep the top eight.
#include <algorithm>
#include <cmath>

#include "playback_canvas.h"

namespace pictures::metafile {
namespace {

// 0x00RRGGBB of 16-bit channels.
std::uint32_t pixelOf(double r, double g, double b) {
    auto eight = [](double v) { return std::uint32_t(std::clamp(v, 0.0, 65535.0)) >> 8; };
    return eight(r) << 16 | eight(g) << 8 | eight(b);
}

}  // namespace

void PlaybackCanvas::gradientBox(const GradientVertex& a, const GradientVertex& b, bool vertical) {
    const raster::Point p = toPixel(a.at), q = toPixel(b.at);
    // The colours run from the first corner's side to the second's.
    const int x0 = std::max(0, std::min(p.x, q.x)), x1 = std::min(width(), std::max(p.x, q.x));
    const int y0 = std::max(0, std::min(p.y, q.y)), y1 = std::min(height(), std::max(p.y, q.y));
    if (x0 >= x1 || y0 >= y1) return;
    if (!budget_.take(std::uint64_t(x1 - x0) * std::uint64_t(y1 - y0))) return;
    const int from = vertical ? p.y : p.x, to = vertical ? q.y : q.x;
    const double span = double(to - from);
    std::uint32_t* pixels = surface_.bits();
    for (int y = y0; y < y1; ++y) {
        for (int x = x0; x < x1; ++x) {
            const std::size_t i = std::size_t(y) * std::size_t(width()) + std::size_t(x);
            if (clipped(x, y)) continue;
            const double t = span == 0 ? 0 : ((vertical ? y : x) - from) / span;
            pixels[i] = 0xFF000000u | pixelOf(a.red + (double(b.red) - a.red) * t,
                                              a.green + (double(b.green) - a.green) * t,
                                              a.blue + (double(b.blue) - a.blue) * t);
        }
    }
}

void PlaybackCanvas::gradientTriangle(const GradientVertex& a, const GradientVertex& b, const GradientVertex& c) {
    const raster::Point pts[3] = {toPixel(a.at), toPixel(b.at), toPixel(c.at)};
    const double det = double(pts[1].y - pts[2].y) * (pts[0].x - pts[2].x) +
                       double(pts[2].x - pts[1].x) * (pts[0].y - pts[2].y);
    if (det == 0 || !std::isfinite(det)) return;
    // The triangle's pixels, by the same coverage a filled figure has.
    if (!budget_.take(std::uint64_t(width()) * std::uint64_t(height()))) return;
    const std::size_t counts[1] = {3};
    const raster::ClipArea inside =
        raster::coverageArea(width(), height(), pts, counts, 1, raster::FillRule::Alternate);
    int l = width(), t = height(), r = 0, btm = 0;
    for (const raster::Point& p : pts) {
        l = std::min(l, p.x), r = std::max(r, p.x + 1);
        t = std::min(t, p.y), btm = std::max(btm, p.y + 1);
    }
    l = std::max(l, 0), t = std::max(t, 0), r = std::min(r, width()), btm = std::min(btm, height());
    std::uint32_t* pixels = surface_.bits();
    for (int y = t; y < btm; ++y) {
        for (int x = l; x < r; ++x) {
            const std::size_t i = std::size_t(y) * std::size_t(width()) + std::size_t(x);
            if (!inside.contains(x, y) || clipped(x, y)) continue;
            const double wa = (double(pts[1].y - pts[2].y) * (x - pts[2].x) + double(pts[2].x - pts[1].x) * (y - pts[2].y)) / det;
            const double wb = (double(pts[2].y - pts[0].y) * (x - pts[2].x) + double(pts[0].x - pts[2].x) * (y - pts[2].y)) / det;
            const double wc = 1 - wa - wb;
            pixels[i] = 0xFF000000u | pixelOf(a.red * wa + b.red * wb + c.red * wc,
                                              a.green * wa + b.green * wb + c.green * wc,
                                              a.blue * wa + b.blue * wb + c.blue * wc);
        }
    }
}

}  // namespace pictures::metafile
