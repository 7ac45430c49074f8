// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>

// Rows of an ellipse as the platform rasterises it, in closed form so that a
// clipped row costs the same whatever the ellipse's size.
//
// Offsets are doubled so that half-pixel centres stay integral: an ellipse
// w pixels wide has a doubled radius A = w - 1, and its pixel columns sit at
// the doubled offsets -A, -A + 2, ..., A from the centre (likewise rows with
// B = h - 1). With F = B²X² + A²Y² - A²B², every row chooses a column by
// the midpoint towards its inner neighbour (the largest X with
// F(X - 1, Y) < -B²), and every column a row by the midpoint below it (the
// largest Y with F(X, Y - 1) <= -A²).
//
// The union of both choices is the figure's extent, which the brush fills.
// The outline is a path traced from the widest row towards the top: one
// pixel a row (the row's choice) while the outline is steep, then one pixel
// a column (the column's choice) once a step straight sideways is nearer
// than a diagonal one. The path stops where it meets the axis, so a narrow
// tall ellipse ends a few rows below its box; see OutlineTurn.
namespace raster::detail {

// Pixels of one row of the right half (offset X >= 0); the left half
// mirrors it.
struct EllipseRow {
    // The pixel this row's own choice gives; negative when the row shows none.
    std::int64_t side = 0;
    // The run of columns whose choice is this row; empty when runLo > runHi.
    std::int64_t runLo = 1;
    std::int64_t runHi = 0;

    bool hasSide() const { return side >= 0; }
    bool hasRun() const { return runLo <= runHi; }
    // The outermost pixel: the row spans [-outer, outer].
    std::int64_t outer() const { return hasRun() && runHi > side ? runHi : side; }
};

// Where the traced outline of a quarter turns: it follows the rows' choices
// below row y, shows column x in row y, and the columns' choices to the left
// of x (which, once the path is flat, never climb more than a row a column).
// When x is the innermost column the path ends there instead, and the rows
// above y show no outline. `top` is the highest row the outline reaches.
struct OutlineTurn {
    std::int64_t x = 0;
    std::int64_t y = 0;
    std::int64_t top = 0;
};

// Which row a column takes when its midpoint lies exactly on the bound:
// the outer one, as thin outlines and filled discs do, or the inner one, as
// the wide outlines were made with.
enum class ColumnTie { Outer, Inner };

class QuarterEllipse {
public:
    // Doubled radii, each below 2^32.
    QuarterEllipse(std::uint32_t a, std::uint32_t b, ColumnTie tie = ColumnTie::Outer) : a_(a), b_(b), tie_(tie) {}

    std::uint32_t a() const { return a_; }
    std::uint32_t b() const { return b_; }

    // Row at doubled offset y from the centre: 0 <= y <= b, y of b's parity.
    EllipseRow row(std::uint32_t y) const;

    // The rows at doubled offsets lo, lo + 2, ..., hi into out[0], out[1], ...;
    // lo <= hi <= b, both of b's parity. The same as calling row() for each,
    // but neighbouring rows share their work, so a run of rows costs little
    // more than its first.
    void rows(std::uint32_t lo, std::uint32_t hi, EllipseRow* out) const;

    // The rows' union above, cut down to the traced outline. Inline, as
    // figures ask it for every row.
    static EllipseRow outline(std::uint32_t y, const EllipseRow& row, const OutlineTurn& turn) {
        EllipseRow out = row;
        if (y > turn.y) out.side = -1;
        else if (y == turn.y) out.side = turn.x;
        if (turn.x - 2 < out.runHi) out.runHi = turn.x - 2;
        return out;
    }

    // Found by a binary search for the first row where a sideways step could
    // be nearer than a diagonal one, then a walk along the path from there:
    // a few thousand steps at most, whatever the size.
    OutlineTurn turn() const;

private:
    std::uint32_t a_;
    std::uint32_t b_;
    ColumnTie tie_;
};

}  // namespace raster::detail
