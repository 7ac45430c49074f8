// Uncompressed DIB rows into 0xAARRGGBB pixels. Each depth has its own row
// loop over plain bytes; the bits were checked against the layout before,
// so the loops read without further bounds checks.
#include <cstring>
#include <vector>

#include "dib_layout.h"

#if !defined(__BYTE_ORDER__) || __BYTE_ORDER__ != __ORDER_LITTLE_ENDIAN__
#error "The row loops load little-endian words directly."
#endif

namespace pictures::dib {

namespace {

// The pointer may have any alignment, so the word is copied out rather than read through a cast
// pointer.
std::uint32_t load32(const std::uint8_t* p) {
    std::uint32_t v;
    std::memcpy(&v, p, 4);
    return v;
}

// Widens one masked channel to 8 bits by scaling, so that the largest
// value of any width becomes 255.
class ChannelReader {
public:
    // The table is filled once per channel, so the division in scale() is not repeated for each
    // pixel. Above 16 bits it would grow too large, and scale() then runs on every call.
    ChannelReader(const Channel& channel, std::uint8_t absent) : channel_(channel), absent_(absent) {
        if (channel.bits == 0 || channel.bits > 16) return;
        table_.resize(std::size_t(1) << channel.bits);
        for (std::uint32_t v = 0; v < table_.size(); ++v) table_[v] = scale(v);
    }
    std::uint32_t operator()(std::uint32_t pixel) const {
        // A channel without bits must leave here, or scale() would divide by zero.
        if (channel_.bits == 0) return absent_;
        // Masking before shifting keeps the value below 1 << bits, the table's size, provided the
        // mask is contiguous and starts at `shift`.
        const std::uint32_t v = (pixel & channel_.mask) >> channel_.shift;
        return table_.empty() ? scale(v) : table_[v];
    }

private:
    std::uint8_t scale(std::uint32_t v) const {
        const std::uint64_t max = (std::uint64_t(1) << channel_.bits) - 1;
        // Half the divisor is added to round to nearest: for 6 bits max is 63, and 32 becomes
        // (8160 + 31) / 63 = 130.
        return static_cast<std::uint8_t>((std::uint64_t(v) * 255 + max / 2) / max);
    }
    Channel channel_;
    std::uint8_t absent_;
    std::vector<std::uint8_t> table_;
};

void row24(const std::uint8_t* src, std::uint32_t* dst, int width) {
    // Four pixels are three little-endian words: BGRB GRBG RBGR.
    int x = 0;
    for (; x + 4 <= width; x += 4, src += 12) {
        const std::uint32_t a = load32(src), b = load32(src + 4), c = load32(src + 8);
        dst[x] = 0xFF000000u | a;
        // The second pixel straddles two words: its blue is the top byte of `a`, its green and red
        // the low half of `b`. The third is split likewise between `b` and `c`.
        dst[x + 1] = 0xFF000000u | (a >> 24) | (b << 8);
        dst[x + 2] = 0xFF000000u | (b >> 16) | (c << 16);
        dst[x + 3] = 0xFF000000u | (c >> 8);
    }
    // Up to three pixels remain; reading them by byte stays inside the row.
    for (; x < width; ++x, src += 3) {
        dst[x] = 0xFF000000u | std::uint32_t(src[2]) << 16 | std::uint32_t(src[1]) << 8 | src[0];
    }
}

void row32(const std::uint8_t* src, std::uint32_t* dst, int width, std::uint32_t opaque) {
    for (int x = 0; x < width; ++x) dst[x] = load32(src + 4 * x) | opaque;
}

// The palette is indexed unchecked, so it needs an entry for every byte value that occurs in the
// row.
void row8(const std::uint8_t* src, std::uint32_t* dst, int width, const std::uint32_t* palette) {
    for (int x = 0; x < width; ++x) dst[x] = palette[src[x]];
}

void rowPacked(const std::uint8_t* src, std::uint32_t* dst, int width, int bits,
               const std::uint32_t* palette) {
    const int perByte = 8 / bits;
    const unsigned mask = (1u << bits) - 1;
    for (int x = 0; x < width; ++x) {
        // Pixels fill a byte from its high end: at 4 bits, x = 3 reads byte 1 with shift 0, its
        // low half.
        const int shift = 8 - bits * (x % perByte + 1);
        dst[x] = palette[(src[x / perByte] >> shift) & mask];
    }
}

struct MaskedRow {
    ChannelReader red, green, blue, alpha;
    explicit MaskedRow(const Layout& l)
        : red(l.red, 0), green(l.green, 0), blue(l.blue, 0), alpha(l.alpha, 0xFF) {}

    void operator()(const std::uint8_t* src, std::uint32_t* dst, int width, int bytesPerPixel) const {
        for (int x = 0; x < width; ++x, src += bytesPerPixel) {
            // A 16-bit pixel is built from its two bytes, as a four-byte load would run past the
            // end of the row's last pixel.
            const std::uint32_t p = bytesPerPixel == 2 ? std::uint32_t(src[0] | src[1] << 8) : load32(src);
            dst[x] = alpha(p) << 24 | red(p) << 16 | green(p) << 8 | blue(p);
        }
    }
};

}  // namespace

// Run-length data goes to its own decoder, which alone needs `bitsSize` and `skippedPixel`. The
// other depths are decoded row by row and trust that all height × rowBytes bytes are there.
Status decodePixels(const Layout& l, const std::uint8_t* bits, std::size_t bitsSize, Target target,
                    std::uint32_t skippedPixel) {
    if (l.compression == Compression::Rle8 || l.compression == Compression::Rle4) {
        return decodeRle(l, bits, bitsSize, target, skippedPixel);
    }
    // The direct copy needs alpha, if present, in the top byte, since row32 moves no channel.
    const bool plain32 = l.bitCount == 32 && l.standardMasks &&
                         (!l.hasAlpha || l.alpha.mask == 0xFF000000u);
    const std::uint32_t opaque = l.hasAlpha ? 0 : 0xFF000000u;
    // Built before the loop so that the channel tables serve all rows.
    const MaskedRow masked(l);
    for (int sy = 0; sy < l.height; ++sy) {
        const std::uint8_t* src = bits + static_cast<std::size_t>(sy) * l.rowBytes;
        // Bottom-up pictures store their last row first: with height 3, source rows 0, 1, 2 go to
        // target rows 2, 1, 0.
        const int dy = l.topDown ? sy : l.height - 1 - sy;
        std::uint32_t* dst = target.pixels + static_cast<std::size_t>(dy) * target.stride;
        switch (l.bitCount) {
        case 24: row24(src, dst, l.width); break;
        case 8: row8(src, dst, l.width, l.palette.data()); break;
        case 32:
            if (plain32) row32(src, dst, l.width, opaque);
            else masked(src, dst, l.width, 4);
            break;
        case 16: masked(src, dst, l.width, 2); break;
        // The remaining depths hold several pixels in a byte, and rowPacked divides 8 by the
        // depth, so it must not exceed 8.
        default: rowPacked(src, dst, l.width, l.bitCount, l.palette.data()); break;
        }
    }
    return std::nullopt;
}

}  // namespace pictures::dib
