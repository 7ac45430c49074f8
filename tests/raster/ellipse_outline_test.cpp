// SPDX-License-Identifier: GPL-3.0-or-later
// The thin outline of a quarter ellipse, found row by row from where its path
// turns, against the path walked pixel by pixel from the widest row: up while
// the next row still chooses the column, else diagonally while the next
// column reaches the next row, else sideways from then on, until it meets the
// axis. Doubled offsets, F = b²X² + a²Y² - a²b² as in the figures' rows.
#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <set>
#include <vector>

#include "raster/ellipse_rows.h"

namespace {

using raster::detail::EllipseRow;
using raster::detail::OutlineTurn;
using raster::detail::QuarterEllipse;
using Pixels = std::map<std::int64_t, std::set<std::int64_t>>;  // row -> columns
__extension__ typedef __int128 Wide;

Pixels walkedQuarter(std::int64_t a, std::int64_t b) {
    const auto f = [&](std::int64_t x, std::int64_t y) {
        return Wide(b) * b * x * x + Wide(a) * a * y * y - Wide(a) * a * b * b;
    };
    const auto rowKeeps = [&](std::int64_t x, std::int64_t y) { return f(x - 1, y) < -Wide(b) * b; };
    const auto columnReaches = [&](std::int64_t x, std::int64_t y) { return f(x, y - 1) <= -Wide(a) * a; };
    Pixels out;
    std::int64_t x = a, y = b & 1;
    bool steep = true;
    for (;;) {
        out[y].insert(x);
        if (steep && y + 2 <= b && rowKeeps(x, y + 2)) {
            y += 2;
            continue;
        }
        if (x - 2 < 0) return out;
        if (y + 2 <= b && columnReaches(x - 2, y + 2)) y += 2;
        else steep = false;
        x -= 2;
    }
}

Pixels rowByRow(std::uint32_t a, std::uint32_t b) {
    const QuarterEllipse q(a, b);
    const OutlineTurn turn = q.turn();
    Pixels out;
    for (std::uint32_t y = b & 1; y <= b; y += 2) {
        const EllipseRow o = q.outline(y, q.row(y), turn);
        if (o.hasSide()) out[y].insert(o.side);
        for (std::int64_t x = o.runLo; x <= o.runHi; x += 2) out[y].insert(x);
    }
    return out;
}

TEST(EllipseOutline, RowsFollowTheWalkedPath) {
    struct Radii {
        std::uint32_t a, b;
    };
    // Every small shape, then narrow, flat and large ones where the turn
    // lies far from both ends.
    std::vector<Radii> radii = {{3, 100001}, {4, 250000}, {9, 77777}, {100001, 3}, {250000, 6},
                                {4095, 4097}, {30001, 29999}, {12345, 54321}, {60000, 1001}};
    for (std::uint32_t a = 2; a < 90; ++a)
        for (std::uint32_t b = 2; b < 90; ++b) radii.push_back({a, b});
    for (const Radii& r : radii) {
        SCOPED_TRACE(testing::Message() << "a " << r.a << " b " << r.b);
        ASSERT_EQ(rowByRow(r.a, r.b), walkedQuarter(r.a, r.b));
    }
}

// The outline's highest row is where the figure's straight top edge goes:
// the box's top unless a narrow tall corner's path meets the axis first.
TEST(EllipseOutline, TopIsTheHighestRowOfThePath) {
    const std::uint32_t radii[][2] = {{4, 95}, {5, 88}, {8, 131}, {15, 49}, {72, 4}, {30, 30}};
    for (const auto& r : radii) {
        const Pixels walked = walkedQuarter(r[0], r[1]);
        EXPECT_EQ(QuarterEllipse(r[0], r[1]).turn().top, walked.rbegin()->first) << r[0] << " x " << r[1];
    }
}

}  // namespace
