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
__attribute__((always_inline)) inline void fillPixels(std::uint32_t* out, std::size_t count, std::uint32_t value) {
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

// As fillLongRun, wholly inline, for loops that must call nothing between
// their stores (a call stores its return address, and that store waits
// behind the pixels'). Inlined into a function built for AVX2 its long runs
// take 32-byte stores, aligned so that none straddles a cache line, with
// unaligned ends that write some pixels twice; elsewhere pairs of 16-byte
// stores.
__attribute__((always_inline)) inline void fillLongRunInline(std::uint32_t* out, std::size_t count, std::uint32_t value) {
    if (count < 32) {
        fillPixels(out, count, value);
        return;
    }
    typedef std::uint32_t Pixels8 __attribute__((vector_size(32)));
    const Pixels8 v = {value, value, value, value, value, value, value, value};
    std::memcpy(out, &v, sizeof v);
    std::uint32_t* p =
        reinterpret_cast<std::uint32_t*>((reinterpret_cast<std::uintptr_t>(out) + 32) & ~std::uintptr_t(31));
    std::uint32_t* const end = out + count;
    for (; end - p >= 32; p += 32) {
        std::memcpy(__builtin_assume_aligned(p, 32), &v, sizeof v);
        std::memcpy(__builtin_assume_aligned(p + 8, 32), &v, sizeof v);
        std::memcpy(__builtin_assume_aligned(p + 16, 32), &v, sizeof v);
        std::memcpy(__builtin_assume_aligned(p + 24, 32), &v, sizeof v);
    }
    for (; end - p >= 8; p += 8) std::memcpy(__builtin_assume_aligned(p, 32), &v, sizeof v);
    std::memcpy(end - 8, &v, sizeof v);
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
