// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <algorithm>
#include <cstdint>
#include <vector>

namespace raster {

// The pixels a clip lets drawing change: on each row of a width x height
// picture, runs [left, right) in increasing order that neither overlap nor
// touch. A rectangle costs a run a row, whatever its size.
class ClipArea {
public:
    struct Run {
        std::int32_t left, right;
    };

    // Nothing inside.
    ClipArea(int width, int height) : width_(std::max(width, 0)), height_(std::max(height, 0)) {}

    int width() const { return width_; }
    int height() const { return height_; }
    // The runs of row y, which lies in the picture.
    const Run* begin(int y) const { return runs_.data() + rowStart(y); }
    const Run* end(int y) const { return runs_.data() + rowStart(y + 1); }
    bool contains(int x, int y) const {
        if (x < 0 || y < 0 || x >= width_ || y >= height_) return false;
        const Run* last = end(y);
        const Run* r = std::upper_bound(begin(y), last, x, [](int v, const Run& run) { return v < run.left; });
        return r != begin(y) && x < (r - 1)->right;
    }

    // Adds [left, right) to row y; rows come in increasing order and runs
    // within a row from left to right, and a run that touches or overlaps
    // the one before it joins it.
    void add(int y, int left, int right) {
        if (left >= right || y < 0 || y >= height_) return;
        while (int(rows_.size()) <= y) rows_.push_back(std::uint32_t(runs_.size()));
        if (runs_.size() > rows_[std::size_t(y)] && left <= runs_.back().right)
            runs_.back().right = std::max(runs_.back().right, std::int32_t(right));
        else
            runs_.push_back({std::int32_t(left), std::int32_t(right)});
    }

private:
    std::uint32_t rowStart(int y) const {
        return std::size_t(y) < rows_.size() ? rows_[std::size_t(y)] : std::uint32_t(runs_.size());
    }

    int width_, height_;
    // Where each row's runs start, for the rows up to the last one added.
    std::vector<std::uint32_t> rows_;
    std::vector<Run> runs_;
};

}  // namespace raster
