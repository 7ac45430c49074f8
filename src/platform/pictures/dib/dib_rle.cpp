// SPDX-License-Identifier: GPL-3.0-or-later
// RLE8 and RLE4 bits: encoded runs, absolute runs (padded to whole words),
// end of line, end of bitmap and deltas. Runs past the right edge are cut
// there rather than wrapped; pixels no code reaches keep `skippedPixel`.
// Running out of data before the end-of-bitmap code or the last row is a
// "Stream read error".
#include <algorithm>

#include "dib_layout.h"
#include "raster/pixel_fill.h"

namespace pictures::dib {

namespace {

// Writes each pixel once: runs write theirs, and the pixels a code passes
// over (end of line, delta, end of bitmap) get `skippedPixel` as the
// cursor moves past them.
class RleDecoder {
public:
    RleDecoder(const Layout& l, Target target, std::uint32_t skippedPixel)
        : l_(l), target_(target), skipped_(skippedPixel) {}

    void run(ByteReader& r) {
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

    // Fills what the codes did not reach.
    void finish() { skipTo(0, l_.height); }

private:
    bool rle4() const { return l_.compression == Compression::Rle4; }

    std::uint32_t* row() const {
        return target_.pixels + static_cast<std::size_t>(l_.height - 1 - y_) * target_.stride;
    }

    // Moves the cursor forward to column x of row y, filling the pixels in
    // between; rows from the height on hold nothing.
    void skipTo(int x, int y) {
        for (; y_ < y && y_ < l_.height; ++y_, x_ = 0) raster::fillLongRun(row() + x_, l_.width - x_, skipped_);
        if (y_ < l_.height && x > x_) raster::fillLongRun(row() + x_, x - x_, skipped_);
        x_ = x;
        y_ = y;
    }

    // The pixels of a run that land inside the row; the rest are dropped.
    int visible(int count) const { return y_ < l_.height ? std::min(count, l_.width - x_) : 0; }

    void encodedRun(int count, std::uint8_t value) {
        const int n = visible(count);
        if (n > 0) {
            std::uint32_t* dst = row() + x_;
            if (rle4()) {
                const std::uint32_t colours[2] = {l_.palette[value >> 4], l_.palette[value & 15]};
                for (int i = 0; i < n; ++i) dst[i] = colours[i & 1];
            } else {
                raster::fillLongRun(dst, n, l_.palette[value]);
            }
        }
        x_ = std::min(x_ + count, l_.width);
    }

    void absoluteRun(ByteReader& r, int count) {
        const std::size_t bytes = rle4() ? (count + 1) / 2 : count;
        const std::uint8_t* src = r.take(bytes);
        r.skip(std::min<std::size_t>(bytes & 1, r.remaining()));
        const int n = visible(count);
        std::uint32_t* dst = n > 0 ? row() + x_ : nullptr;
        for (int i = 0; i < n; ++i) {
            const std::uint8_t index = rle4() ? (i & 1 ? src[i / 2] & 15 : src[i / 2] >> 4) : src[i];
            dst[i] = l_.palette[index];
        }
        x_ = std::min(x_ + count, l_.width);
    }

    const Layout& l_;
    Target target_;
    std::uint32_t skipped_;
    int x_ = 0;
    int y_ = 0;
};

}  // namespace

Result<void> checkRle(const Layout& layout, const std::uint8_t* bits, std::size_t bitsSize) {
    ByteReader r(bits, bitsSize);
    try {
        // Only the row matters for where the codes end; the same steps as
        // RleDecoder::run.
        std::int64_t y = 0;
        while (y < layout.height) {
            const std::uint8_t count = r.u8();
            const std::uint8_t value = r.u8();
            if (count > 0) continue;
            if (value == 0) {
                ++y;
            } else if (value == 1) {
                return {};
            } else if (value == 2) {
                r.skip(1);
                y += r.u8();
            } else {
                const std::size_t bytes = layout.compression == Compression::Rle4 ? (value + 1) / 2 : value;
                r.skip(bytes);
                r.skip(std::min<std::size_t>(bytes & 1, r.remaining()));
            }
        }
    } catch (const StreamEnded&) {
        return Result<void>::failure(kStreamReadError);
    }
    return {};
}

Result<void> decodeRle(const Layout& layout, const std::uint8_t* bits, std::size_t bitsSize, Target target,
                 std::uint32_t skippedPixel) {
    ByteReader reader(bits, bitsSize);
    RleDecoder decoder(layout, target, skippedPixel);
    Result<void> status;
    try {
        decoder.run(reader);
    } catch (const StreamEnded&) {
        status = Result<void>::failure(kStreamReadError);
    }
    decoder.finish();
    return status;
}

}  // namespace pictures::dib
