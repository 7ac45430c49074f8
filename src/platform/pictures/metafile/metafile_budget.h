// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <algorithm>
#include <cstdint>

#include "pictures/picture.h"

namespace pictures::metafile {

// The work one playback of a metafile may do, so that any file finishes in
// bounded time whatever it asks for. The player spends it on the points of
// figures and on the bitmaps it decodes, the target on the pixels it
// touches; both stop once it is used up.
class PlaybackBudget {
public:
    // A pixel drawn, cleared or decoded costs one unit; a point of a figure
    // costs this many, for the edges and pieces it makes.
    static constexpr std::uint64_t kPerPoint = 16;

    // Enough to cover the picture a few times over and to give every byte of
    // the file a large share, so that a small file declaring a large picture
    // cannot keep the program busy for long.
    explicit PlaybackBudget(const Metafile& m)
        : fileShare_(std::uint64_t(m.bytes.size()) * 1024 + (std::uint64_t(1) << 24)),
          units_(fileShare_ + std::uint64_t(std::max(0, m.width)) * std::uint64_t(std::max(0, m.height)) * 8) {}

    bool left() const { return units_ > 0; }
    std::uint64_t remaining() const { return units_; }
    void charge(std::uint64_t units) { units_ = units >= units_ ? 0 : units_ - units; }
    // Charges `units`; false when they were more than was left, and nothing
    // should be drawn then.
    bool take(std::uint64_t units) {
        const bool enough = units < units_;
        charge(units);
        return enough;
    }
    void spendAll() { units_ = 0; }

    // The most pixels a bitmap may be decoded with: what is left, and never
    // more than the file's own share, as RLE lets a few bytes declare any
    // size and the decoded pixels must be held.
    std::uint64_t bitmapPixels() const { return std::min(units_, fileShare_); }

private:
    std::uint64_t fileShare_;
    std::uint64_t units_;
};

}  // namespace pictures::metafile
