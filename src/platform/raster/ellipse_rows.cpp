// SPDX-License-Identifier: GPL-3.0-or-later
#include "ellipse_rows.h"

#include <algorithm>
#include <cmath>

namespace raster::detail {

namespace {

// Products of two squares of 32-bit values need 128 bits.
__extension__ typedef unsigned __int128 Wide;

double toDouble(Wide m) {
    return static_cast<double>(static_cast<std::uint64_t>(m >> 64)) * 0x1p64 +
           static_cast<double>(static_cast<std::uint64_t>(m));
}

// Whether c * v² < m; v is below 2^32, so the product fits.
bool below(std::uint64_t c, std::int64_t v, Wide m) {
    const auto u = static_cast<std::uint64_t>(v);
    return static_cast<Wide>(c) * (u * u) < m;
}

// The largest v in [0, max] with v's parity such that c * v² < m, or -1.
// A floating-point square root lands within a step or two of the answer, and
// exact products settle it: a 128-bit division here would cost more than the
// row's pixels.
std::int64_t largestBelow(std::uint64_t c, Wide m, std::uint32_t parity, std::uint32_t max) {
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
std::int64_t largestBelowFrom(std::int64_t from, std::uint64_t c, Wide m, std::uint32_t parity, std::uint32_t max) {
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
class RowSearch {
public:
    RowSearch(std::uint32_t a, std::uint32_t b, ColumnTie tie = ColumnTie::Outer)
        : a_(a), b_(b), tieOuter_(tie == ColumnTie::Outer), a2_(static_cast<std::uint64_t>(a) * a), b2_(static_cast<std::uint64_t>(b) * b),
          ab_(static_cast<Wide>(a2_) * b2_) {}

    // This row's own choice: the largest X whose midpoint test towards X - 2
    // (with the implicit value's bias of one) still lies inside, less one;
    // -1 when there is none.
    std::int64_t side(std::uint32_t y, const std::int64_t* from) const {
        const Wide rowBound = static_cast<Wide>(a2_) * (b2_ - static_cast<std::uint64_t>(y) * y);
        if (a_ < 1 || rowBound <= b2_) return -1;
        const std::uint32_t parity = (a_ & 1) ^ 1u;
        return from != nullptr ? largestBelowFrom(*from, b2_, rowBound - b2_, parity, a_ - 1)
                               : largestBelow(b2_, rowBound - b2_, parity, a_ - 1);
    }

    // Columns choose row y or an outer one while b²X² <= a²b² - a²((y-1)² + 1)
    // (strictly below it when ties go inwards).
    std::int64_t reaching(std::uint32_t y, const std::int64_t* from) const {
        if (y == (b_ & 1)) return a_;
        const Wide t = static_cast<Wide>(a2_) * (static_cast<std::uint64_t>(y - 1) * (y - 1) + 1);
        if (ab_ < t || (ab_ == t && !tieOuter_)) return -1;
        // ab_ < 2^128 - 1, so the bound one above stays in range.
        const Wide bound = ab_ - t + (tieOuter_ ? 1 : 0);
        return from != nullptr ? largestBelowFrom(*from, b2_, bound, a_ & 1, a_)
                               : largestBelow(b2_, bound, a_ & 1, a_);
    }

    // Whether column x (0 <= x <= a) chooses row y or an outer one.
    bool columnReaches(std::int64_t x, std::uint32_t y) const {
        const auto ux = static_cast<std::uint64_t>(x);
        const Wide t = static_cast<Wide>(a2_) * (static_cast<std::uint64_t>(y - 1) * (y - 1) + 1);
        return ab_ >= t && static_cast<Wide>(b2_) * (ux * ux) <= ab_ - t;
    }

    // The row column x chooses: the highest it reaches.
    std::int64_t columnRow(std::int64_t x) const {
        const auto ux = static_cast<std::uint64_t>(x);
        const Wide used = a2_ + static_cast<Wide>(b2_) * (ux * ux);
        if (used > ab_ || b_ < 1) return b_ & 1;
        const std::int64_t below = largestBelow(a2_, ab_ - used + 1, (b_ & 1) ^ 1u, b_ - 1);
        return below >= 0 ? below + 1 : b_ & 1;
    }

    // Whether a step sideways from the path's pixel (x, y) could be nearer
    // than the diagonal one: only where a²(y + 1) > b²(x - 2). Along the path
    // this turns true once and stays true, which the search relies on.
    bool mayTurn(std::int64_t x, std::uint32_t y) const {
        return x < 2 || static_cast<Wide>(a2_) * (static_cast<std::uint64_t>(y) + 1) >
                            static_cast<Wide>(b2_) * static_cast<std::uint64_t>(x - 2);
    }

    // The highest row whose own choice is column x or an outer one; -1 when
    // not even the widest row's is.
    std::int64_t rowsReaching(std::int64_t x) const {
        const std::uint64_t d = static_cast<std::uint64_t>(x > 0 ? x - 1 : 1);
        const Wide t = static_cast<Wide>(b2_) * (d * d + 1);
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
    Wide ab_;
};

}  // namespace

EllipseRow QuarterEllipse::row(std::uint32_t y) const {
    const RowSearch search(a_, b_, tie_);
    const std::int64_t beyond = static_cast<std::uint64_t>(y) + 2 > b_ ? -1 : search.reaching(y + 2, nullptr);
    return search.row(search.side(y, nullptr), search.reaching(y, nullptr), beyond);
}

OutlineTurn QuarterEllipse::turn() const {
    // Too thin to turn: the outline is the union, a full column or row.
    if (a_ < 2 || b_ < 2) return {a_, b_, b_};
    const RowSearch search(a_, b_);
    const std::uint32_t pb = b_ & 1;
    // The path starts at the widest row's outer pixel; below the first row
    // that may turn, each row shows its own choice.
    const auto pathColumn = [&](std::uint32_t y) -> std::int64_t {
        if (y == pb) return a_;
        const std::int64_t side = search.side(y, nullptr);
        return side >= 0 ? side + 1 : -1;
    };
    std::uint32_t lo = 0, hi = (b_ - pb) / 2;
    while (lo < hi) {
        const std::uint32_t mid = lo + (hi - lo) / 2;
        const std::uint32_t y = pb + 2 * mid;
        if (search.mayTurn(pathColumn(y), y)) hi = mid;
        else lo = mid + 1;
    }
    std::int64_t y = pb + 2 * static_cast<std::int64_t>(lo);
    std::int64_t x = pathColumn(static_cast<std::uint32_t>(y));
    // Walk the path: up a column as far as the rows choose it, then
    // diagonally while the next column reaches the next row.
    for (;;) {
        y = std::max(y, search.rowsReaching(x));
        if (x < 2 || y + 2 > b_ || !search.columnReaches(x - 2, static_cast<std::uint32_t>(y + 2))) break;
        x -= 2;
        y += 2;
    }
    const std::int64_t pa = a_ & 1;
    return {x, y, x > pa ? search.columnRow(pa) : y};
}

void QuarterEllipse::rows(std::uint32_t lo, std::uint32_t hi, EllipseRow* out) const {
    const RowSearch search(a_, b_, tie_);
    // Inwards from the outermost row, each answer bounds the next from below.
    std::int64_t beyond = static_cast<std::uint64_t>(hi) + 2 > b_ ? -1 : search.reaching(hi + 2, nullptr);
    std::int64_t side = search.side(hi, nullptr);
    for (std::uint32_t i = (hi - lo) / 2 + 1; i-- > 0;) {
        const std::uint32_t y = lo + 2 * i;
        if (y != hi) side = search.side(y, &side);
        const std::int64_t reaching = search.reaching(y, &beyond);
        out[i] = search.row(side, reaching, beyond);
        beyond = reaching;
    }
}

}  // namespace raster::detail
