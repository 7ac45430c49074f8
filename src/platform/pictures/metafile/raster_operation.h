// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>

// The ternary raster operations of the bitmap records. The operation's third
// byte is its truth table over the brush (pattern), the source and the
// destination: bit (p << 2 | s << 1 | d) of it is the result for those bits.
// The low word only says how the operation was compiled and is not read.
namespace pictures::metafile {

inline unsigned ropTable(std::uint32_t rop) { return (rop >> 16) & 0xFFu; }

// Whether the result depends on the source: some pair of table bits that
// differ only in s differs.
inline bool readsSource(std::uint32_t rop) {
    const unsigned t = ropTable(rop);
    return (((t >> 2) ^ t) & 0x33u) != 0;
}

inline bool readsPattern(std::uint32_t rop) {
    const unsigned t = ropTable(rop);
    return (((t >> 4) ^ t) & 0x0Fu) != 0;
}

// The destination's own truth table: such an operation changes nothing.
inline bool keepsDestination(std::uint32_t rop) { return ropTable(rop) == 0xAAu; }

// Combines the 24 colour bits of p, s and d bit by bit as the table says.
inline std::uint32_t ternaryOp(std::uint32_t rop, std::uint32_t p, std::uint32_t s, std::uint32_t d) {
    const unsigned table = ropTable(rop);
    std::uint32_t out = 0;
    for (unsigned i = 0; i < 8; ++i)
        if ((table >> i) & 1u) out |= ((i & 4) ? p : ~p) & ((i & 2) ? s : ~s) & ((i & 1) ? d : ~d);
    return out & 0xFFFFFFu;
}

}  // namespace pictures::metafile
