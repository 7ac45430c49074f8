// SPDX-License-Identifier: GPL-3.0-or-later
// One-pixel lines as the platform draws pens of width 0 and 1.
//
// Along the major axis every step gets one pixel; the minor coordinate is the
// exact one rounded to the nearest integer, and an exact half rounds towards
// the smaller coordinate whatever the direction of drawing. The end point is
// left out. The line is clipped to the picture analytically: the first and the
// last step inside the picture are computed in closed form with 128-bit
// arithmetic, so the cost is the number of pixels drawn whatever the
// coordinates, and the pixels are exactly those of the unclipped line.
#include <algorithm>
#include <cstdint>

#include "int_math.h"
#include "pen_stroke.h"

namespace raster::detail {

namespace {

using i64 = std::int64_t;
using i128 = __int128;

// Step counts beyond the 64-bit range only matter as "past the end".
i64 clampSteps(i128 k) {
    if (k > INT64_MAX) return INT64_MAX;
    if (k < -1) return -1;
    return static_cast<i64>(k);
}

// The line as seen along its major axis u (one pixel a step) and its minor
// axis v: step k lands on u = u0 + su*k, v = v0 + sv*m(k) with
// m(k) = floor((2*dv*k + bias) / (2*du)).
struct Walk {
    i64 u0, v0;
    int su, sv;
    i64 du, dv;  // absolute extents, du >= dv, du > 0
    i64 bias;

    // Smallest k with m(k) >= t.
    i64 firstReaching(i64 t) const {
        if (dv == 0) return t <= 0 ? 0 : INT64_MAX;
        return clampSteps(ceilDiv(i128(2) * du * t - bias, i128(2) * dv));
    }
    // Largest k with m(k) <= t.
    i64 lastNotPassing(i64 t) const {
        if (dv == 0) return t >= 0 ? INT64_MAX : -1;
        return clampSteps(floorDiv(i128(2) * du * (t + 1) - bias - 1, i128(2) * dv));
    }
};

// The steps k in [first, last] whose pixel lies in [0, uSize) x [0, vSize).
bool clipSteps(const Walk& w, i64 uSize, i64 vSize, i64& first, i64& last) {
    first = 0;
    last = w.du - 1;
    // Along u the position is linear in k.
    if (w.su > 0) {
        first = std::max(first, -w.u0);
        last = std::min(last, uSize - 1 - w.u0);
    } else {
        first = std::max(first, w.u0 - (uSize - 1));
        last = std::min(last, w.u0);
    }
    if (first > last) return false;
    // Along v the offset m(k) only grows with k.
    const i64 mLow = w.sv > 0 ? -w.v0 : w.v0 - (vSize - 1);
    const i64 mHigh = w.sv > 0 ? vSize - 1 - w.v0 : w.v0;
    first = std::max(first, w.firstReaching(mLow));
    last = std::min(last, w.lastNotPassing(mHigh));
    return first <= last;
}

// Writes the steps first..last. The pixels run monotonically, so the first and
// the last one bound the rectangle reported as changed.
template <bool XMajor>
void walkPixels(SpanPainter& painter, const Walk& w, i64 first, i64 last) {
    Surface& s = painter.surface();
    const i64 twoDu = 2 * w.du, twoDv = 2 * w.dv;
    const i128 start = i128(twoDv) * first + w.bias;
    i64 m = static_cast<i64>(floorDiv(start, twoDu));
    i64 err = static_cast<i64>(start - i128(m) * twoDu);  // 0 <= err < twoDu
    i64 u = w.u0 + w.su * first;
    i64 v = w.v0 + w.sv * m;

    const std::ptrdiff_t stride = static_cast<std::ptrdiff_t>(s.width());
    const std::ptrdiff_t uStep = XMajor ? w.su : w.su * stride;
    const std::ptrdiff_t vStep = XMajor ? w.sv * stride : w.sv;

    // The painter writes the first pixel, which also gives the value to write.
    if (XMajor)
        painter.plot(u, v);
    else
        painter.plot(v, u);
    std::uint32_t* p = XMajor ? s.row(int(v)) + u : s.row(int(u)) + v;
    const bool plain = Ink::writesPlainly(s);
    const std::uint32_t value = plain ? *p : painter.pixelValue();
    for (i64 k = first + 1; k <= last; ++k) {
        p += uStep;
        err += twoDv;
        if (err >= twoDu) {
            err -= twoDu;
            p += vStep;
            v += w.sv;
        }
        if (plain)
            *p = value;
        else
            Ink::writeMixed(s, p, 1, value);
    }
    const i64 lastU = u + w.su * (last - first);
    if (XMajor)
        painter.plot(lastU, v);
    else
        painter.plot(v, lastU);
}

// Steps first..last of a dashed line, step k at `phase` + k of the dashes:
// drawn pieces in the painter's value, skipped ones in the gap value or not.
template <bool XMajor>
void walkDashed(SpanPainter& painter, const Walk& w, i64 first, i64 last, i64 phase) {
    Surface& s = painter.surface();
    const PenDashes& d = Ink::dashes(s);
    const i64 period = Ink::dashPeriod(s);
    const std::uint32_t ink = painter.pixelValue();
    const i64 twoDu = 2 * w.du, twoDv = 2 * w.dv;
    const i128 start = i128(twoDv) * first + w.bias;
    i64 m = static_cast<i64>(floorDiv(start, twoDu));
    i64 err = static_cast<i64>(start - i128(m) * twoDu);
    i64 u = w.u0 + w.su * first, v = w.v0 + w.sv * m;
    // The piece step `first` is in, and how far into it.
    i64 at = (phase + first) % period;
    std::size_t piece = 0;
    while (at >= d.lengths[piece]) at -= d.lengths[piece], piece = (piece + 1) % d.lengths.size();
    std::uint32_t current = ink;
    for (i64 k = first; k <= last; ++k) {
        const bool drawn = piece % 2 == 0;
        const std::uint32_t value = drawn ? ink : d.gap;
        if (value != 0) {
            if (value != current) painter.setPixelValue(current = value);
            if (XMajor)
                painter.plot(u, v);
            else
                painter.plot(v, u);
        }
        if (++at == d.lengths[piece]) at = 0, piece = (piece + 1) % d.lengths.size();
        u += w.su;
        err += twoDv;
        if (err >= twoDu) {
            err -= twoDu;
            v += w.sv;
        }
    }
    if (current != ink) painter.setPixelValue(ink);
}

}  // namespace

void cosmeticLine(SpanPainter& painter, Point a, Point b) {
    const i64 dx = i64(b.x) - a.x, dy = i64(b.y) - a.y;
    if (dx == 0 && dy == 0) return;
    const bool xMajor = (dx < 0 ? -dx : dx) >= (dy < 0 ? -dy : dy);
    Walk w{};
    const i64 du = xMajor ? dx : dy, dv = xMajor ? dy : dx;
    w.u0 = xMajor ? a.x : a.y;
    w.v0 = xMajor ? a.y : a.x;
    w.su = du > 0 ? 1 : -1;
    w.sv = dv >= 0 ? 1 : -1;
    w.du = du < 0 ? -du : du;
    w.dv = dv < 0 ? -dv : dv;
    // A half rounds towards the smaller coordinate: down when v grows, up in
    // magnitude when it shrinks.
    w.bias = w.sv > 0 ? w.du - 1 : w.du;

    const Surface& s = painter.surface();
    const i64 uSize = xMajor ? s.width() : s.height();
    const i64 vSize = xMajor ? s.height() : s.width();
    i64 first = 0, last = 0;
    // A dashed pen's pieces run on from line to line of one stroke, clipped
    // away or not.
    i64& phase = Ink::dashPhase(painter.surface());
    const i64 dashFrom = phase;
    const bool dashed = Ink::dashPeriod(s) > 0;
    if (dashed) phase = (phase + w.du) % Ink::dashPeriod(s);
    if (!clipSteps(w, uSize, vSize, first, last)) return;
    if (dashed) {
        if (xMajor)
            walkDashed<true>(painter, w, first, last, dashFrom);
        else
            walkDashed<false>(painter, w, first, last, dashFrom);
        return;
    }
    if (xMajor)
        walkPixels<true>(painter, w, first, last);
    else
        walkPixels<false>(painter, w, first, last);
}

}  // namespace raster::detail
