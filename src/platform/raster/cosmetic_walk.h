// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <algorithm>
#include <cstdint>

#include "int_math.h"
#include "surface.h"

// The steps of a one-pixel line (see cosmetic_line.cpp), clipped to the
// picture in closed form, for the painters that write its pixels.
namespace raster::detail::cosmetic {

using i64 = std::int64_t;
using i128 = __int128;

// Step counts beyond the 64-bit range only matter as "past the end".
inline i64 clampSteps(i128 k) {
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
inline bool clipSteps(const Walk& w, i64 uSize, i64 vSize, i64& first, i64& last) {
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

// The line from a to b, b left out, as seen along its major axis; false
// when none of its pixels lies in a picture width x height. Its visible
// steps are first..last.
inline bool walkOf(Point a, Point b, Walk& w, bool& xMajor);
inline bool walkOf(Point a, Point b, i64 width, i64 height, Walk& w, bool& xMajor, i64& first, i64& last) {
    return walkOf(a, b, w, xMajor) && clipSteps(w, xMajor ? width : height, xMajor ? height : width, first, last);
}

// The line from a to b unclipped; false when it has no length.
inline bool walkOf(Point a, Point b, Walk& w, bool& xMajor) {
    const i64 dx = i64(b.x) - a.x, dy = i64(b.y) - a.y;
    if (dx == 0 && dy == 0) return false;
    xMajor = (dx < 0 ? -dx : dx) >= (dy < 0 ? -dy : dy);
    w = Walk{};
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
    return true;
}

}  // namespace raster::detail::cosmetic
