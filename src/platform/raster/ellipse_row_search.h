// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cmath>
#include <cstdint>

#include "ellipse_rows.h"

// The searches that find an ellipse's rows (see ellipse_rows.h), inline so
// that a figure's row loop can work out each row as it paints it.
namespace raster::detail::ellipse_search {

// Products of two squares of 32-bit values need 128 bits.
__extension__ typedef unsigned __int128 Wide;

inline double toDouble(Wide m) {
    return static_cast<double>(static_cast<std::uint64_t>(m >> 64)) * 0x1p64 +
           static_cast<double>(static_cast<std::uint64_t>(m));
}

// Whether c * v² < m; v is below 2^32, so the product fits.
inline double toDouble(std::uint64_t m) { return static_cast<double>(m); }

template <class W>
inline bool below(std::uint64_t c, std::int64_t v, W m) {
    const auto u = static_cast<std::uint64_t>(v);
    return static_cast<W>(c) * (u * u) < m;
}

// The largest v in [0, max] with v's parity such that c * v² < m, or -1.
// A floating-point square root lands within a step or two of the answer, and
// exact products settle it: a 128-bit division here would cost more than the
// row's pixels.
template <class W>
__attribute__((noinline)) std::int64_t largestBelow(std::uint64_t c, W m, std::uint32_t parity, std::uint32_t max) {
    if (m == 0) return -1;
    std::int64_t v = max;
    if (c != 0) {
        const double estimate = std::sqrt(toDouble(m) / static_cast<double>(c));
        if (estimate < static_cast<double>(max)) v = static_cast<std::int64_t>(estimate);
        while (v > 0 && !below(c, v, m)) --v;
        while (v < static_cast<std::int64_t>(max) && below(c, v + 1, m)) ++v;
    }
    if ((v & 1) != static_cast<std::int64_t>(parity & 1)) --v;
    return v;
}

// largestBelow(c, m, parity, max) given its answer `from` for some m' <= m:
// neighbouring rows differ by a few columns except where the outline runs
// flat, so a few steps up usually finish the search.
template <class W>
inline std::int64_t largestBelowFrom(std::int64_t from, std::uint64_t c, W m, std::uint32_t parity, std::uint32_t max) {
    if (m == 0) return -1;
    std::int64_t v = from < 0 ? static_cast<std::int64_t>(parity & 1) - 2 : from;
    for (int i = 0; i < 4; ++i) {
        if (v + 2 > static_cast<std::int64_t>(max) || !below(c, v + 2, m)) return v < 0 ? -1 : v;
        v += 2;
    }
    return largestBelow(c, m, parity, max);
}

// The searches one row needs, as a row's own column (`side`) and the columns
// that choose this row or an outer one (`reaching`).
//
// W holds products of two squares: unsigned 128 bits for any radii below
// 2^32, or 64 bits for radii below 2^16, which most figures have and whose
// products cost a single multiply.
template <class W>
class BasicRowSearch {
public:
    BasicRowSearch(std::uint32_t a, std::uint32_t b, ColumnTie tie = ColumnTie::Outer)
        : a_(a), b_(b), tieOuter_(tie == ColumnTie::Outer), a2_(static_cast<std::uint64_t>(a) * a), b2_(static_cast<std::uint64_t>(b) * b),
          ab_(static_cast<W>(a2_) * b2_) {}

    // This row's own choice: the largest X whose midpoint test towards X - 2
    // (with the implicit value's bias of one) still lies inside, less one;
    // -1 when there is none.
    std::int64_t side(std::uint32_t y, const std::int64_t* from) const {
        const W rowBound = static_cast<W>(a2_) * (b2_ - static_cast<std::uint64_t>(y) * y);
        if (a_ < 1 || rowBound <= b2_) return -1;
        const std::uint32_t parity = (a_ & 1) ^ 1u;
        return from != nullptr ? largestBelowFrom(*from, b2_, rowBound - b2_, parity, a_ - 1)
                               : largestBelow(b2_, rowBound - b2_, parity, a_ - 1);
    }

    // Columns choose row y or an outer one while b²X² <= a²b² - a²((y-1)² + 1)
    // (strictly below it when ties go inwards).
    std::int64_t reaching(std::uint32_t y, const std::int64_t* from) const {
        if (y == (b_ & 1)) return a_;
        const W t = static_cast<W>(a2_) * (static_cast<std::uint64_t>(y - 1) * (y - 1) + 1);
        if (ab_ < t || (ab_ == t && !tieOuter_)) return -1;
        // ab_ < 2^128 - 1, so the bound one above stays in range.
        const W bound = ab_ - t + (tieOuter_ ? 1 : 0);
        return from != nullptr ? largestBelowFrom(*from, b2_, bound, a_ & 1, a_)
                               : largestBelow(b2_, bound, a_ & 1, a_);
    }

    // Whether column x (0 <= x <= a) chooses row y or an outer one.
    bool columnReaches(std::int64_t x, std::uint32_t y) const {
        const auto ux = static_cast<std::uint64_t>(x);
        const W t = static_cast<W>(a2_) * (static_cast<std::uint64_t>(y - 1) * (y - 1) + 1);
        return ab_ >= t && static_cast<W>(b2_) * (ux * ux) <= ab_ - t;
    }

    // The row column x chooses: the highest it reaches.
    std::int64_t columnRow(std::int64_t x) const {
        const auto ux = static_cast<std::uint64_t>(x);
        const W used = a2_ + static_cast<W>(b2_) * (ux * ux);
        if (used > ab_ || b_ < 1) return b_ & 1;
        const std::int64_t below = largestBelow(a2_, ab_ - used + 1, (b_ & 1) ^ 1u, b_ - 1);
        return below >= 0 ? below + 1 : b_ & 1;
    }

    // Whether a step sideways from the path's pixel (x, y) could be nearer
    // than the diagonal one: only where a²(y + 1) > b²(x - 2). Along the path
    // this turns true once and stays true, which the search relies on.
    bool mayTurn(std::int64_t x, std::uint32_t y) const {
        return x < 2 || static_cast<W>(a2_) * (static_cast<std::uint64_t>(y) + 1) >
                            static_cast<W>(b2_) * static_cast<std::uint64_t>(x - 2);
    }

    // The highest row whose own choice is column x or an outer one; -1 when
    // not even the widest row's is.
    std::int64_t rowsReaching(std::int64_t x) const {
        const std::uint64_t d = static_cast<std::uint64_t>(x > 0 ? x - 1 : 1);
        const W t = static_cast<W>(b2_) * (d * d + 1);
        if (ab_ <= t) return -1;
        return largestBelow(a2_, ab_ - t, b_ & 1, b_);
    }

    EllipseRow row(std::int64_t side, std::int64_t reaching, std::int64_t reachingBeyond) const {
        EllipseRow r;
        const std::int64_t pa = a_ & 1;
        r.side = side >= 0 ? side + 1 : pa;
        r.runHi = reaching;
        r.runLo = reachingBeyond < 0 ? pa : reachingBeyond + 2;
        return r;
    }

    std::uint32_t a() const { return a_; }
    std::uint32_t b() const { return b_; }

private:
    std::uint32_t a_;
    std::uint32_t b_;
    bool tieOuter_;
    std::uint64_t a2_;
    std::uint64_t b2_;
    W ab_;
};

using RowSearch = BasicRowSearch<Wide>;

// Whether radii a and b (doubled) may take the 64-bit search.
inline bool fitsSixtyFourBits(std::uint32_t a, std::uint32_t b) { return a < (1u << 16) && b < (1u << 16); }

}  // namespace raster::detail::ellipse_search
