// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace raster {

// The part of fillLongRun for runs of 32 pixels or more.
void fillWideRun(std::uint32_t* out, std::size_t count, std::uint32_t value);

// Writes `count` copies of one pixel value. Sixteen-byte stores: a plain loop
// of 32-bit stores runs at a fraction of the memory bandwidth, and every
// figure and fill spends most of its time here. The last store of a run
// overlaps the one before it instead of a loop over the remainder, so that
// the short runs of lines and outlines (a wide pen's rows of 5 to 7 pixels)
// take two stores and no branch that depends on their exact length.
inline void fillPixels(std::uint32_t* out, std::size_t count, std::uint32_t value) {
    typedef std::uint32_t Pixels4 __attribute__((vector_size(16)));
    typedef std::uint32_t Pixels2 __attribute__((vector_size(8)));
    const Pixels4 v = {value, value, value, value};
    if (count < 4) {
        if (count >= 2) {
            const Pixels2 v2 = {value, value};
            std::memcpy(out, &v2, sizeof v2);
            std::memcpy(out + count - 2, &v2, sizeof v2);
        } else if (count == 1) {
            *out = value;
        }
        return;
    }
    std::size_t i = 0;
    for (; i + 16 <= count; i += 16) {
        std::memcpy(out + i, &v, sizeof v);
        std::memcpy(out + i + 4, &v, sizeof v);
        std::memcpy(out + i + 8, &v, sizeof v);
        std::memcpy(out + i + 12, &v, sizeof v);
    }
    for (; i + 4 < count; i += 4) std::memcpy(out + i, &v, sizeof v);
    std::memcpy(out + count - 4, &v, sizeof v);
}

// As fillPixels, for runs that are often long, such as the rows of a filled
// figure: runs of 32 pixels or more take the widest stores the processor
// has, out of line. The short runs a figure's outline adds between them stay
// inline, without a call or the processor test.
inline void fillLongRun(std::uint32_t* out, std::size_t count, std::uint32_t value) {
    if (count >= 32)
        fillWideRun(out, count, value);
    else
        fillPixels(out, count, value);
}

}  // namespace raster
