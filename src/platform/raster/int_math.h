// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Exact integer division for the figures' edge walks, wide enough that
// products of 32-bit coordinates cannot overflow.
namespace raster::detail {

__extension__ typedef __int128 Wide;

// The quotient rounded towards minus infinity; b != 0.
inline Wide floorDiv(Wide a, Wide b) {
    Wide q = a / b;
    if ((a % b != 0) && ((a < 0) != (b < 0))) --q;
    return q;
}

inline Wide ceilDiv(Wide a, Wide b) { return -floorDiv(-a, b); }

}  // namespace raster::detail
