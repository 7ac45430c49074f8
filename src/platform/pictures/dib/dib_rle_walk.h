// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The walk over RLE8 and RLE4 codes that every RLE reader shares: encoded
// runs, absolute runs (padded to whole words), end of line, end of bitmap
// and deltas. Runs past the right edge are cut there rather than wrapped;
// pixels no code reaches are given `skippedPixel` as the cursor moves past
// them, so each pixel of the picture is handed to the sink exactly once.
//
// `Reader` gives the bytes in order: u8(), take(n) (a pointer to the next n
// bytes), skip(n) and remaining(); it throws StreamEnded when they run out.
// `Sink` takes the pixels by stored row (0 is the bottom row):
// fill(y, x, n, colour) for n pixels of one colour and
// pixels(y, x, n, colourOf) where colourOf(i) is the colour of column x + i.

#include <algorithm>
#include <cstdint>

#include "dib_layout.h"

namespace pictures::dib {

template <class Reader, class Sink>
class RleWalk {
public:
    RleWalk(const Layout& l, Sink& sink, std::uint32_t skippedPixel) : l_(l), sink_(sink), skipped_(skippedPixel) {}

    void run(Reader& r) {
        while (y_ < l_.height) {
            const std::uint8_t count = r.u8();
            const std::uint8_t value = r.u8();
            if (count > 0) {
                encodedRun(count, value);
            } else if (value == 0) {
                skipTo(0, y_ + 1);
            } else if (value == 1) {
                return;
            } else if (value == 2) {
                const int dx = r.u8();
                const int dy = r.u8();
                skipTo(std::min(x_ + dx, l_.width), y_ + dy);
            } else {
                absoluteRun(r, value);
            }
        }
    }

    // Gives what the codes did not reach.
    void finish() { skipTo(0, l_.height); }

private:
    bool rle4() const { return l_.compression == Compression::Rle4; }

    // Moves the cursor forward to column x of row y, skipping the pixels in
    // between; rows from the height on hold nothing.
    void skipTo(int x, int y) {
        for (; y_ < y && y_ < l_.height; ++y_, x_ = 0)
            if (x_ < l_.width) sink_.fill(y_, x_, l_.width - x_, skipped_);
        if (y_ < l_.height && x > x_) sink_.fill(y_, x_, x - x_, skipped_);
        x_ = x;
        y_ = y;
    }

    // The pixels of a run that land inside the row; the rest are dropped.
    int visible(int count) const { return y_ < l_.height ? std::min(count, l_.width - x_) : 0; }

    void encodedRun(int count, std::uint8_t value) {
        const int n = visible(count);
        if (n > 0) {
            if (rle4()) {
                const std::uint32_t colours[2] = {l_.palette[value >> 4], l_.palette[value & 15]};
                sink_.pixels(y_, x_, n, [&](int i) { return colours[i & 1]; });
            } else {
                sink_.fill(y_, x_, n, l_.palette[value]);
            }
        }
        x_ = std::min(x_ + count, l_.width);
    }

    void absoluteRun(Reader& r, int count) {
        const std::size_t bytes = rle4() ? (count + 1) / 2 : count;
        const std::uint8_t* src = r.take(bytes);
        const int n = visible(count);
        if (n > 0) {
            const bool four = rle4();
            sink_.pixels(y_, x_, n, [&](int i) {
                return l_.palette[four ? (i & 1 ? src[i / 2] & 15 : src[i / 2] >> 4) : src[i]];
            });
        }
        r.skip(std::min<std::size_t>(bytes & 1, r.remaining()));
        x_ = std::min(x_ + count, l_.width);
    }

    const Layout& l_;
    Sink& sink_;
    std::uint32_t skipped_;
    int x_ = 0;
    int y_ = 0;
};

}  // namespace pictures::dib
