// SPDX-License-Identifier: GPL-3.0-or-later
// RLE8 and RLE4 bits decoded into a whole picture (the codes' walk is in
// dib_rle_walk.h). Running out of data before the end-of-bitmap code or the
// last row is a "Stream read error".
#include <algorithm>

#include "dib_layout.h"
#include "dib_rle_walk.h"
#include "raster/pixel_fill.h"

namespace pictures::dib {

namespace {

// Writes the walk's pixels into the picture's rows, bottom row last.
class TargetRows {
public:
    TargetRows(const Layout& l, Target target) : height_(l.height), target_(target) {}

    void fill(int y, int x, int n, std::uint32_t colour) { raster::fillLongRun(row(y) + x, n, colour); }
    template <class ColourOf>
    void pixels(int y, int x, int n, ColourOf colourOf) {
        std::uint32_t* dst = row(y) + x;
        for (int i = 0; i < n; ++i) dst[i] = colourOf(i);
    }

private:
    std::uint32_t* row(int y) const {
        return target_.pixels + static_cast<std::size_t>(height_ - 1 - y) * target_.stride;
    }
    int height_;
    Target target_;
};

}  // namespace

Result<void> checkRle(const Layout& layout, const std::uint8_t* bits, std::size_t bitsSize) {
    ByteReader r(bits, bitsSize);
    try {
        // Only the row matters for where the codes end; the same steps as
        // RleWalk::run.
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
    TargetRows rows(layout, target);
    RleWalk<ByteReader, TargetRows> decoder(layout, rows, skippedPixel);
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
