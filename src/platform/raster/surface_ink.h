// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <cstdint>

#include "surface.h"

namespace raster::detail {

// How the drawing operations write a surface's pixels: plain stores while no
// clip, raster operation or hollow brush is in force, else the surface's
// mixed write, one ink at a time. Kept from the surface's public face, as
// only the painters may write past the pen and brush.
class Ink {
public:
    static bool writesPlainly(const Surface& s) { return s.writesPlainly(); }
    static void writeMixed(Surface& s, std::uint32_t* at, std::size_t count, std::uint32_t value) {
        s.writeMixed(at, count, value);
    }
    static void begin(Surface& s) { s.beginInk(); }
    static const PenDashes& dashes(const Surface& s) { return s.penDashes_; }
    static int dashPeriod(const Surface& s) { return s.dashPeriod_; }
    static std::int64_t& dashPhase(Surface& s) { return s.dashPhase_; }
};

}  // namespace raster::detail
