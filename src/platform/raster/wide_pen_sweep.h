// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <limits>
#include <vector>

#include "rounded_figure.h"

// A wide pen's round end swept along a figure's one-pixel outline, row by
// row. The ring between a figure grown and shrunk by the pen is the same
// thing wherever the figure is wide, but where the box is about as narrow as
// the pen the grown figure tapers to a point much narrower than the pen at
// its ends, and the sweep gives those ends their full width.
namespace raster::detail {

class PenSweep {
public:
    // The columns a row's sweep covers, lo..hi; empty when lo > hi.
    struct Cover {
        std::int64_t lo = std::numeric_limits<std::int64_t>::max();
        std::int64_t hi = std::numeric_limits<std::int64_t>::min();
    };

    // The sweep of the pen `penWidth` wide along figure `f`'s outline, for the
    // picture's rows first..last. False, and nothing kept, for pens far wider
    // than the picture, whose sweep would take longer to work out than the
    // picture's pixels: the grown figure alone is drawn then.
    bool build(const RoundedFigure& f, std::int64_t penWidth, std::int64_t first, std::int64_t last);

    // The sweep of the outline's left half and of its right half; y in
    // first..last.
    const Cover& left(std::int64_t y) const { return left_[static_cast<std::size_t>(y - first_)]; }
    const Cover& right(std::int64_t y) const { return right_[static_cast<std::size_t>(y - first_)]; }

private:
    std::int64_t first_ = 0;
    std::vector<Cover> left_;
    std::vector<Cover> right_;
};

// Whether a figure is narrow enough beside the pen that its wide outline
// takes the sweep: one side of its box at most twice the pen.
inline bool needsPenSweep(const RoundedFigure& f, std::int64_t penWidth) {
    return f.width() <= 2 * penWidth || f.height() <= 2 * penWidth;
}

}  // namespace raster::detail
