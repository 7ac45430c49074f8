// SPDX-License-Identifier: GPL-3.0-or-later
#include "ellipse_rows.h"

#include <algorithm>

#include "ellipse_row_search.h"

namespace raster::detail {

using ellipse_search::RowSearch;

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
