// SPDX-License-Identifier: GPL-3.0-or-later
// Bitmaps and text on the metafile canvas.
//
// A bitmap goes onto whole device pixels: the corners of its destination
// are rounded, and its source pixels are spread over the pixels between
// them. Each device pixel shows the source pixel under its centre; when
// the bitmap is shrunk, the AND, OR and halftone stretch modes instead
// combine every source pixel whose centre falls in it, so that a thin black
// line survives on white (AND) or a white one on black (OR). The result
// meets the pixel already there through the record's raster operation.
#include <algorithm>
#include <cmath>

#include "playback_canvas.h"
#include "raster_operation.h"

namespace pictures::metafile {
namespace {

// Straight-alpha "source over destination"; `rgb` is laid out as the
// ARGB pixels are.
std::uint32_t blendOver(std::uint32_t dst, std::uint32_t rgb, unsigned alpha) {
    if (alpha >= 255) return 0xFF000000u | (rgb & 0xFFFFFFu);
    if (alpha == 0) return dst;
    const double sa = alpha / 255.0, da = (dst >> 24) / 255.0;
    const double oa = sa + da * (1 - sa);
    std::uint32_t out = std::uint32_t(std::lround(oa * 255)) << 24;
    for (int shift = 0; shift <= 16; shift += 8) {
        const double s = (rgb >> shift) & 0xFF, d = (dst >> shift) & 0xFF;
        const double c = (s * sa + d * da * (1 - sa)) / oa;
        out |= std::uint32_t(std::clamp(std::lround(c), 0L, 255L)) << shift;
    }
    return out;
}

// The source pixels [first, first + count) that one device pixel takes,
// counted from the start of the source rectangle along one axis.
struct Run {
    std::int64_t first = 0, count = 1;
};

// Device pixel i of `dest` takes the source pixel under its centre; shrunk
// with `combine`, every source pixel whose centre lies inside it. A centre
// on the border between two pixels belongs to the one before it.
Run sourceRun(std::int64_t i, std::int64_t source, std::int64_t dest, bool combine) {
    if (!combine || source <= dest) return {std::max<std::int64_t>(0, ((2 * i + 1) * source - 1) / (2 * dest)), 1};
    // The first source pixel s with (2s + 1) * dest > 2 * k * source.
    auto firstOf = [&](std::int64_t k) {
        const std::int64_t num = 2 * k * source - dest;
        return num < 0 ? 0 : num / (2 * dest) + 1;
    };
    const std::int64_t first = firstOf(i);
    return {first, std::max<std::int64_t>(1, firstOf(i + 1) - first)};
}

// One axis of a stretch: the source rectangle [sourceFirst, +sourceCount),
// read backwards when `sourceMirrored`, over device pixels [deviceFirst,
// +deviceCount), laid backwards when `deviceMirrored`.
struct Axis {
    std::int64_t sourceFirst = 0, sourceCount = 0, deviceFirst = 0, deviceCount = 0;
    bool mirrored = false;

    Axis(std::int64_t from, std::int64_t to, std::int32_t deviceFrom, std::int32_t deviceTo) {
        sourceFirst = std::min(from, to), sourceCount = std::llabs(to - from);
        deviceFirst = std::min(deviceFrom, deviceTo), deviceCount = std::llabs(std::int64_t(deviceTo) - deviceFrom);
        mirrored = (to < from) != (deviceTo < deviceFrom);
    }
    bool empty() const { return sourceCount == 0 || deviceCount == 0; }
    // The source run of device pixel `at`, as source coordinates.
    Run run(std::int64_t at, bool combine) const {
        std::int64_t i = at - deviceFirst;
        if (mirrored) i = deviceCount - 1 - i;
        Run r = sourceRun(i, sourceCount, deviceCount, combine);
        r.first += sourceFirst;
        return r;
    }
};

// The colour that the source pixels of a run in both axes give, or false
// when all of them are outside the bitmap or skipped.
bool combined(const ArgbImage& src, Run cols, Run rows, StretchMode mode, std::uint32_t& out) {
    std::uint32_t andBits = 0xFFFFFFu, orBits = 0;
    std::uint64_t sum[3] = {0, 0, 0}, n = 0;
    const std::int64_t x0 = std::max<std::int64_t>(cols.first, 0);
    const std::int64_t x1 = std::min<std::int64_t>(cols.first + cols.count, src.width);
    const std::int64_t y0 = std::max<std::int64_t>(rows.first, 0);
    const std::int64_t y1 = std::min<std::int64_t>(rows.first + rows.count, src.height);
    for (std::int64_t y = y0; y < y1; ++y) {
        for (std::int64_t x = x0; x < x1; ++x) {
            const std::uint32_t p = src.pixels[std::size_t(y) * src.width + std::size_t(x)];
            if ((p >> 24) == 0) continue;
            andBits &= p, orBits |= p, ++n;
            for (int c = 0; c < 3; ++c) sum[c] += (p >> (8 * c)) & 0xFFu;
        }
    }
    if (n == 0) return false;
    switch (mode) {
    case StretchMode::AndScans: out = andBits & 0xFFFFFFu; break;
    case StretchMode::OrScans: out = orBits & 0xFFFFFFu; break;
    case StretchMode::DeleteScans: out = orBits & 0xFFFFFFu; break;  // a run of one
    case StretchMode::Halftone:
        out = 0;
        for (int c = 0; c < 3; ++c) out |= std::uint32_t((sum[c] + n / 2) / n) << (8 * c);
        break;
    }
    return true;
}

// The source pixel `s` (alpha in its top byte) blended over `d` as the blend
// says: s * c + d * (1 - a * c) with the premultiplied source's alpha a, or
// s * c + d * (1 - c) for a plain source. Over an opaque destination that is
// all; where the picture is still transparent the result keeps the
// coverage as its alpha, so that it shows the same over white.
std::uint32_t blendPixel(std::uint32_t s, std::uint32_t d, const Placement::Blend& blend) {
    const unsigned c = blend.constantAlpha;
    const unsigned a = blend.sourceAlpha ? (s >> 24) : 255;
    const unsigned da = d >> 24;
    if (da == 255) {
        std::uint32_t out = 0xFF000000u;
        for (int shift = 0; shift <= 16; shift += 8) {
            const unsigned sc = (s >> shift) & 0xFFu, dc = (d >> shift) & 0xFFu;
            const unsigned v = (sc * c * 255 + dc * (255 * 255 - a * c) + 255 * 255 / 2) / (255 * 255);
            out |= std::min(v, 255u) << shift;
        }
        return out;
    }
    const double cover = a * c / (255.0 * 255.0), keep = (da / 255.0) * (1 - cover);
    const double oa = cover + keep;
    if (oa <= 0) return d;
    std::uint32_t out = std::uint32_t(std::lround(oa * 255)) << 24;
    for (int shift = 0; shift <= 16; shift += 8) {
        const double sc = (s >> shift) & 0xFFu, dc = (d >> shift) & 0xFFu;
        const double premultiplied = sc * c / 255.0 + dc * keep;
        out |= std::uint32_t(std::clamp(std::lround(premultiplied / oa), 0L, 255L)) << shift;
    }
    return out;
}

}  // namespace

void PlaybackCanvas::image(const ArgbImage& src, const Placement& placement) {
    if (src.width <= 0 || src.height <= 0 || !placement.toDevice.isFinite()) return;
    if (placement.toDevice.hasRotation()) sampleImage(src, placement.toDevice);
    else stretchImage(src, placement);
}

void PlaybackCanvas::stretchImage(const ArgbImage& src, const Placement& placement) {
    const raster::Point from = toPixel(placement.toDevice.map({double(placement.left), double(placement.top)}));
    const raster::Point to = toPixel(placement.toDevice.map({double(placement.right), double(placement.bottom)}));
    const Axis xs(placement.left, placement.right, from.x, to.x), ys(placement.top, placement.bottom, from.y, to.y);
    if (xs.empty() || ys.empty()) return;
    const bool combine = placement.stretch != StretchMode::DeleteScans && !placement.blend.active;
    const std::int64_t x0 = std::max<std::int64_t>(xs.deviceFirst, 0);
    const std::int64_t x1 = std::min<std::int64_t>(xs.deviceFirst + xs.deviceCount, width());
    const std::int64_t y0 = std::max<std::int64_t>(ys.deviceFirst, 0);
    const std::int64_t y1 = std::min<std::int64_t>(ys.deviceFirst + ys.deviceCount, height());
    if (x0 >= x1 || y0 >= y1) return;
    std::vector<Run> columns;
    std::uint64_t perRow = 0;
    for (std::int64_t x = x0; x < x1; ++x) {
        columns.push_back(xs.run(x, combine));
        perRow += std::uint64_t(columns.back().count);
    }
    std::uint32_t brush = raster::toPixel(placement.brush) & 0xFFFFFFu;
    // A patterned brush gives each device pixel its cell, gaps included.
    raster::SharedBrushTile tile;
    if (placement.brushPattern.pattern) {
        Brush b = placement.brushPattern;
        b.opaqueBackground = true;
        tile = tileFor(b);
    }
    std::uint32_t* pixels = surface_.bits();
    for (std::int64_t y = y0; y < y1; ++y) {
        const Run rows = ys.run(y, combine);
        if (!budget_.take(perRow * std::uint64_t(rows.count) + std::uint64_t(x1 - x0))) return;
        for (std::int64_t x = x0; x < x1; ++x) {
            const std::size_t i = std::size_t(y) * std::size_t(width()) + std::size_t(x);
            if (placement.blend.active) {
                // A blend takes the source pixel under the device pixel's centre.
                const Run& col = columns[std::size_t(x - x0)];
                if (clipped(int(x), int(y)) || col.first < 0 || col.first >= src.width || rows.first < 0 || rows.first >= src.height)
                    continue;
                const std::uint32_t s = src.pixels[std::size_t(rows.first) * std::size_t(src.width) + std::size_t(col.first)];
                pixels[i] = blendPixel(s, pixels[i], placement.blend);
                continue;
            }
            std::uint32_t s = 0;
            if (clipped(int(x), int(y)) || !combined(src, columns[std::size_t(x - x0)], rows, placement.stretch, s)) continue;
            const std::uint32_t d = pixels[i] & 0xFFFFFFu;
            if (tile)
                brush = tile->pixels[std::size_t(y % tile->height) * std::size_t(tile->width) +
                                     std::size_t(x % tile->width)] & 0xFFFFFFu;
            pixels[i] = 0xFF000000u | (placement.rop == kSourceCopy ? s : ternaryOp(placement.rop, brush, s, d));
        }
    }
}

void PlaybackCanvas::sampleImage(const ArgbImage& src, const Affine& toDevice) {
    const double det = toDevice.determinant();
    if (!std::isfinite(det) || std::fabs(det) < 1e-12) return;
    const Affine inv{toDevice.d / det, -toDevice.b / det, -toDevice.c / det, toDevice.a / det,
                     (toDevice.c * toDevice.f - toDevice.d * toDevice.e) / det,
                     (toDevice.b * toDevice.e - toDevice.a * toDevice.f) / det};
    int l = width(), t = height(), r = 0, b = 0;
    for (PointF p : {PointF{0, 0}, PointF{double(src.width), 0}, PointF{0, double(src.height)},
                     PointF{double(src.width), double(src.height)}}) {
        const raster::Point d = toPixel(toDevice.map(p));
        l = std::min(l, d.x - 1), r = std::max(r, d.x + 1);
        t = std::min(t, d.y - 1), b = std::max(b, d.y + 1);
    }
    const int x0 = std::max(0, l), x1 = std::min(width(), r);
    const int y0 = std::max(0, t), y1 = std::min(height(), b);
    std::uint32_t* pixels = surface_.bits();
    for (int y = y0; y < y1 && budget_.left(); ++y) {
        budget_.charge(std::uint64_t(std::max(0, x1 - x0)));
        for (int x = x0; x < x1; ++x) {
            const PointF s = inv.map({x + 0.5, y + 0.5});
            if (!(s.x >= 0 && s.y >= 0 && s.x < src.width && s.y < src.height)) continue;
            const std::size_t i = std::size_t(y) * width() + x;
            if (clipped(x, y)) continue;
            const std::uint32_t p = src.pixels[std::size_t(int(s.y)) * src.width + int(s.x)];
            pixels[i] = blendOver(pixels[i], p, p >> 24);
        }
    }
}

void PlaybackCanvas::blendCoverage(int x, int y, int w, int h, const std::uint8_t* coverage, raster::Colour colour) {
    budget_.charge(std::uint64_t(std::max(0, w)) * std::max(0, h));
    const std::uint32_t rgb = raster::toPixel(colour) & 0xFFFFFFu;
    std::uint32_t* pixels = surface_.bits();
    for (int j = 0; j < h; ++j) {
        const int cy = y + j;
        if (cy < 0 || cy >= height()) continue;
        for (int i = 0; i < w; ++i) {
            const int cx = x + i;
            const std::uint8_t a = coverage[std::size_t(j) * w + i];
            if (cx < 0 || cx >= width() || a == 0) continue;
            const std::size_t k = std::size_t(cy) * width() + cx;
            if (!clipped(cx, cy)) pixels[k] = blendOver(pixels[k], rgb, a);
        }
    }
}

}  // namespace pictures::metafile
