// SPDX-License-Identifier: GPL-3.0-or-later
// PNG rows: filters None, Sub, Up, Average and Paeth, the seven Adam7 passes,
// and every colour type at every depth it allows. 16-bit samples keep their
// high byte (the tRNS key is compared on the full sample).
#include <algorithm>
#include <cstdlib>
#include <vector>

#include "png_format.h"

namespace pictures::png {

// Turns inflated but still filtered PNG data into 0xAARRGGBB pixels. The list from passesOf drives
// both rawBytes and decodeRows, so the size asked for and the bytes consumed follow one layout.
// decodeRows unfilters each row in place, reads its pixels, and keeps it as the prior row of the
// next. unfilterRow and pixelOf offer the same two steps for a single row; their caller must go
// top to bottom and supply the prior row itself.
int Format::channels() const {
    switch (colourType) {
    case Rgb: return 3;
    case GreyAlpha: return 2;
    case Rgba: return 4;
    default: return 1;
    }
}

namespace {

// Each entry is x0, y0, dx, dy, in the order of Pass's first four fields.
constexpr int kAdam7[7][4] = {{0, 0, 8, 8}, {4, 0, 8, 8}, {0, 4, 4, 8}, {2, 0, 4, 4},
                              {0, 2, 2, 4}, {1, 0, 2, 2}, {0, 1, 1, 2}};

// Rounds up to whole bytes, as each row starts on a byte: 3 pixels of 4 bits are 12 bits, so 2
// bytes.
std::size_t bytesForPixels(const Format& f, int count) {
    return (std::size_t(count) * f.bitsPerPixel() + 7) / 8;
}

// Picks whichever neighbour is nearest to a + b - c; ties prefer a, then b. With a = 10, b = 20, c
// = 15 the estimate is 15, so c is taken.
std::uint8_t paeth(int a, int b, int c) {
    const int p = a + b - c;
    const int pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
    if (pa <= pb && pa <= pc) return static_cast<std::uint8_t>(a);
    return static_cast<std::uint8_t>(pb <= pc ? b : c);
}

// `prior` is the previous row of the pass after unfiltering, or null for its first row.
bool unfilter(int filter, std::uint8_t* row, const std::uint8_t* prior, std::size_t bytes, std::size_t bpp) {
    if (filter < 0 || filter > 4) return false;
    if (filter == 0 || (filter == 2 && !prior)) return true;
    // Must run left to right: `a` is read from bytes of this same row that are already unfiltered.
    for (std::size_t i = 0; i < bytes; ++i) {
        const int a = i >= bpp ? row[i - bpp] : 0;
        const int b = prior ? prior[i] : 0;
        const int c = prior && i >= bpp ? prior[i - bpp] : 0;
        switch (filter) {
        case 1: row[i] = static_cast<std::uint8_t>(row[i] + a); break;
        case 2: row[i] = static_cast<std::uint8_t>(row[i] + b); break;
        // The sum is formed in int so its carry survives: 200 and 100 average to 150.
        case 3: row[i] = static_cast<std::uint8_t>(row[i] + ((a + b) >> 1)); break;
        default: row[i] = static_cast<std::uint8_t>(row[i] + paeth(a, b, c)); break;
        }
    }
    return true;
}

// Sample `index` of a row; samples below 8 bits are packed from the high bit.
std::uint16_t sample(const Format& f, const std::uint8_t* row, std::size_t index) {
    if (f.depth == 16) return static_cast<std::uint16_t>(row[2 * index] << 8 | row[2 * index + 1]);
    if (f.depth == 8) return row[index];
    const std::size_t bit = index * f.depth;
    // At depth 2, sample 5 starts at bit 10: byte 1, shifted right by 4 and masked with 3.
    return (row[bit / 8] >> (8 - f.depth - bit % 8)) & ((1u << f.depth) - 1);
}

std::uint32_t to8(const Format& f, std::uint16_t v) {
    if (f.depth == 16) return v >> 8;
    // Spreads the range so that the largest sample becomes 255: at depth 4, 7 gives 7 * 255 / 15 =
    // 119.
    return v * 255u / ((1u << f.depth) - 1);
}

std::uint32_t pixelAt(const Format& f, const std::uint8_t* row, int x) {
    const std::size_t n = std::size_t(x) * f.channels();
    switch (f.colourType) {
    case Indexed: return f.palette[sample(f, row, n) & 0xFF];
    case Grey: {
        const std::uint16_t v = sample(f, row, n);
        const std::uint32_t g = to8(f, v);
        return (f.hasKey && v == f.key[0] ? 0u : 0xFF000000u) | g << 16 | g << 8 | g;
    }
    case GreyAlpha: {
        const std::uint32_t g = to8(f, sample(f, row, n));
        return to8(f, sample(f, row, n + 1)) << 24 | g << 16 | g << 8 | g;
    }
    case Rgb: {
        const std::uint16_t r = sample(f, row, n), g = sample(f, row, n + 1), b = sample(f, row, n + 2);
        const bool keyed = f.hasKey && r == f.key[0] && g == f.key[1] && b == f.key[2];
        return (keyed ? 0u : 0xFF000000u) | to8(f, r) << 16 | to8(f, g) << 8 | to8(f, b);
    }
    default:
        return to8(f, sample(f, row, n + 3)) << 24 | to8(f, sample(f, row, n)) << 16 |
               to8(f, sample(f, row, n + 1)) << 8 | to8(f, sample(f, row, n + 2));
    }
}

}  // namespace

int passesOf(const Format& f, Pass out[7]) {
    int count = 0;
    for (int i = 0; i < (f.interlaced ? 7 : 1); ++i) {
        Pass p{0, 0, 1, 1, f.width, f.height};
        if (f.interlaced) {
            p = {kAdam7[i][0], kAdam7[i][1], kAdam7[i][2], kAdam7[i][3], 0, 0};
            // Rounds up so that a partly covered last step counts: width 10 with x0 = 4 and dx = 8
            // gives 13 / 8 = 1, column 4 alone.
            p.width = f.width > p.x0 ? (f.width - p.x0 + p.dx - 1) / p.dx : 0;
            p.height = f.height > p.y0 ? (f.height - p.y0 + p.dy - 1) / p.dy : 0;
        }
        // An empty pass has no filter bytes in the data either; keeping one of zero width would
        // make rawBytes count a byte for each of its rows.
        if (p.width > 0 && p.height > 0) out[count++] = p;
    }
    return count;
}

std::uint64_t rawBytes(const Format& f) {
    Pass passes[7];
    const int count = passesOf(f, passes);
    std::uint64_t total = 0;
    for (int i = 0; i < count; ++i) total += std::uint64_t(passes[i].height) * (1 + bytesForPixels(f, passes[i].width));
    return total;
}

std::size_t rowBytes(const Format& f, int pixels) { return bytesForPixels(f, pixels); }

bool unfilterRow(const Format& f, std::uint8_t* filtered, const std::uint8_t* prior, std::size_t bytes) {
    // Below 8 bits a pixel the division gives 0, and a filter would then take the byte itself as
    // its left neighbour; the minimum of 1 makes it the byte before.
    return unfilter(filtered[0], filtered + 1, prior, bytes, std::max<std::size_t>(1, f.bitsPerPixel() / 8));
}

std::uint32_t pixelOf(const Format& f, const std::uint8_t* row, int x) { return pixelAt(f, row, x); }

// `raw` must hold rawBytes(f) bytes and `image.pixels` width x height entries. On false, the rows
// before the bad one are already written.
bool decodeRows(const Format& f, std::uint8_t* raw, ArgbImage& image) {
    Pass passes[7];
    const int count = passesOf(f, passes);
    const std::size_t bpp = std::max<std::size_t>(1, f.bitsPerPixel() / 8);
    for (int i = 0; i < count; ++i) {
        const Pass& p = passes[i];
        const std::size_t bytes = bytesForPixels(f, p.width);
        // Filters do not reach across passes, so each pass starts without a prior row.
        const std::uint8_t* prior = nullptr;
        for (int y = 0; y < p.height; ++y, raw += bytes + 1) {
            std::uint8_t* row = raw + 1;
            if (!unfilter(raw[0], row, prior, bytes, bpp)) return false;
            prior = row;
            std::uint32_t* dst = image.pixels.data() + std::size_t(p.y0 + y * p.dy) * f.width;
            for (int x = 0; x < p.width; ++x) dst[p.x0 + x * p.dx] = pixelAt(f, row, x);
        }
    }
    return true;
}

}  // namespace pictures::png
