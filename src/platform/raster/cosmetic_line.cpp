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

#include "cosmetic_walk.h"
#include "int_math.h"
#include "pen_stroke.h"

namespace raster::detail {

namespace {

using namespace cosmetic;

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
    const Surface& s = painter.surface();
    Walk w;
    bool xMajor = false;
    i64 first = 0, last = 0;
    if (!walkOf(a, b, w, xMajor)) return;
    // A dashed pen's pieces run on from line to line of one stroke, clipped
    // away or not.
    i64& phase = Ink::dashPhase(painter.surface());
    const i64 dashFrom = phase;
    const bool dashed = Ink::dashPeriod(s) > 0;
    if (dashed) phase = (phase + w.du) % Ink::dashPeriod(s);
    if (!clipSteps(w, xMajor ? s.width() : s.height(), xMajor ? s.height() : s.width(), first, last)) return;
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
