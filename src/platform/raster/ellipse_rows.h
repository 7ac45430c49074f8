// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>

// Rows of an ellipse as the platform rasterises it, in closed form so that a
// clipped row costs the same whatever the ellipse's size.
//
// Offsets are doubled so that half-pixel centres stay integral: an ellipse
// w pixels wide has a doubled radius A = w - 1, and its pixel columns sit at
// the doubled offsets -A, -A + 2, ..., A from the centre (likewise rows with
// B = h - 1). The outline takes, in every column, the row whose implicit
// value B²X² + A²Y² - A²B² is nearest to zero, and in every row the column
// nearest in the same sense; it is the union of both choices.
namespace raster::detail {

// The outline pixels of one row of the right half (offset X >= 0); the left
// half mirrors it.
struct EllipseRow {
    // The pixel this row's own choice gives.
    std::int64_t side = 0;
    // The run of columns whose choice is this row; empty when runLo > runHi.
    std::int64_t runLo = 1;
    std::int64_t runHi = 0;

    bool hasRun() const { return runLo <= runHi; }
    // The outermost outline pixel: the row spans [-outer, outer].
    std::int64_t outer() const { return hasRun() && runHi > side ? runHi : side; }
};

class QuarterEllipse {
public:
    // Doubled radii, each below 2^32.
    QuarterEllipse(std::uint32_t a, std::uint32_t b) : a_(a), b_(b) {}

    std::uint32_t a() const { return a_; }
    std::uint32_t b() const { return b_; }

    // Row at doubled offset y from the centre: 0 <= y <= b, y of b's parity.
    EllipseRow row(std::uint32_t y) const;

    // The rows at doubled offsets lo, lo + 2, ..., hi into out[0], out[1], ...;
    // lo <= hi <= b, both of b's parity. The same as calling row() for each,
    // but neighbouring rows share their work, so a run of rows costs little
    // more than its first.
    void rows(std::uint32_t lo, std::uint32_t hi, EllipseRow* out) const;

private:
    std::uint32_t a_;
    std::uint32_t b_;
};

}  // namespace raster::detail
