// SPDX-License-Identifier: GPL-3.0-or-later
// Uncompressed DIB rows into 0xAARRGGBB pixels. Each depth has its own row
// loop over plain bytes; the bits were checked against the layout before,
// so the loops read without further bounds checks.
#include <cstring>
#include <memory>
#include <vector>

#if defined(__x86_64__)
#include <immintrin.h>
#endif

#include "dib_layout.h"
#include "raster/processor.h"

#if !defined(__BYTE_ORDER__) || __BYTE_ORDER__ != __ORDER_LITTLE_ENDIAN__
#error "The row loops load little-endian words directly."
#endif

namespace pictures::dib {

namespace {

// Pictures from this size on are written around the cache.
constexpr std::uint64_t kPastCacheBytes = std::uint64_t(16) << 20;

// Copying through memcpy allows any alignment, which 24-bit rows need because their words can
// start at any byte. Stored bytes B, G, R, A come out as 0xAARRGGBB.
std::uint32_t load32(const std::uint8_t* p) {
    std::uint32_t v;
    std::memcpy(&v, p, 4);
    return v;
}

// Widens one masked channel to 8 bits by scaling, so that the largest
// value of any width becomes 255.
class ChannelReader {
public:
    ChannelReader(const Channel& channel, std::uint8_t absent) : channel_(channel), absent_(absent) {
        // A table for 16 bits already has 65536 entries, so wider channels go without one and are
        // scaled pixel by pixel. A channel of zero bits must never reach scale(), where max would
        // be 0 and the division would fail.
        if (channel.bits == 0 || channel.bits > 16) return;
        table_.resize(std::size_t(1) << channel.bits);
        for (std::uint32_t v = 0; v < table_.size(); ++v) table_[v] = scale(v);
    }
    std::uint32_t operator()(std::uint32_t pixel) const {
        if (channel_.bits == 0) return absent_;
        const std::uint32_t v = (pixel & channel_.mask) >> channel_.shift;
        return table_.empty() ? scale(v) : table_[v];
    }

private:
    std::uint8_t scale(std::uint32_t v) const {
        const std::uint64_t max = (std::uint64_t(1) << channel_.bits) - 1;
        // Adding max / 2 rounds to nearest: for 5 bits, 16 gives (4080 + 15) / 31 = 132, and 31
        // gives 255. The product is taken in 64 bits because a wide channel times 255 overflows
        // 32.
        return static_cast<std::uint8_t>((std::uint64_t(v) * 255 + max / 2) / max);
    }
    Channel channel_;
    std::uint8_t absent_;
    std::vector<std::uint8_t> table_;
};

#if defined(__x86_64__)
// Four pixels a step with one byte shuffle. Each load takes 16 bytes of
// which 12 are used, so the loop stops while two more pixels remain.
// Large pictures do not stay in the cache anyway, so their pixels are
// stored past it, which spares reading each line before writing it.
__attribute__((target("ssse3"))) int row24Shuffled(const std::uint8_t* src, std::uint32_t* dst, int width,
                                                   bool pastCache) {
    // An index of -1 makes the shuffle write a zero byte, which leaves the alpha place free for
    // the OR with `opaque`.
    const __m128i order = _mm_setr_epi8(0, 1, 2, -1, 3, 4, 5, -1, 6, 7, 8, -1, 9, 10, 11, -1);
    const __m128i opaque = _mm_set1_epi32(static_cast<int>(0xFF000000u));
    int x = 0;
    if (pastCache) {
        // The streaming store faults on an address that is not a multiple of 16, so single pixels
        // are written until dst + x is aligned. Steps of four pixels then keep it so.
        for (; x < width && reinterpret_cast<std::uintptr_t>(dst + x) % 16 != 0; ++x) {
            dst[x] = 0xFF000000u | std::uint32_t(src[3 * x + 2]) << 16 | std::uint32_t(src[3 * x + 1]) << 8 | src[3 * x];
        }
    }
    // Six pixels are 18 bytes, enough for the 16-byte load; with five left, only 15 bytes would
    // remain and the load could run past the bits.
    for (; x + 6 <= width; x += 4) {
        const __m128i bgr = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + 3 * x));
        const __m128i argb = _mm_or_si128(_mm_shuffle_epi8(bgr, order), opaque);
        if (pastCache) _mm_stream_si128(reinterpret_cast<__m128i*>(dst + x), argb);
        else _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + x), argb);
    }
    return x;
}
#endif

void row24(const std::uint8_t* src, std::uint32_t* dst, int width, bool pastCache) {
    int x = 0;
#if defined(__x86_64__)
    if (raster::processorHasSsse3()) {
        x = row24Shuffled(src, dst, width, pastCache);
        // Only src moves on here; dst stays at the row's start because the loops below still index
        // it by x.
        src += 3 * x;
    }
#endif
    // Four pixels are three little-endian words: BGRB GRBG RBGR.
    for (; x + 4 <= width; x += 4, src += 12) {
        const std::uint32_t a = load32(src), b = load32(src + 4), c = load32(src + 8);
        dst[x] = 0xFF000000u | a;
        // The top byte of `a` is the second pixel's blue, and the low two bytes of `b` are its
        // green and red. The neighbour's byte that lands in the top eight bits is covered by the
        // 0xFF, as it is in the other lines.
        dst[x + 1] = 0xFF000000u | (a >> 24) | (b << 8);
        dst[x + 2] = 0xFF000000u | (b >> 16) | (c << 16);
        dst[x + 3] = 0xFF000000u | (c >> 8);
    }
    // Takes the last pixels of a row one at a time, reading exactly three bytes each. A call with
    // width 1, as PixelReader makes, comes straight here and so touches nothing beyond its pixel.
    for (; x < width; ++x, src += 3) {
        dst[x] = 0xFF000000u | std::uint32_t(src[2]) << 16 | std::uint32_t(src[1]) << 8 | src[0];
    }
}

// `opaque` is ORed in: 0 keeps the stored alpha, 0xFF000000 overrides whatever the fourth byte
// holds.
void row32(const std::uint8_t* src, std::uint32_t* dst, int width, std::uint32_t opaque) {
    for (int x = 0; x < width; ++x) dst[x] = load32(src + 4 * x) | opaque;
}

void row8(const std::uint8_t* src, std::uint32_t* dst, int width, const std::uint32_t* palette, bool pastCache) {
    int x = 0;
#if defined(__x86_64__)
    if (pastCache) {
        // Aligning to 8 first keeps each two-pixel store inside one cache line.
        for (; x < width && reinterpret_cast<std::uintptr_t>(dst + x) % 8 != 0; ++x) dst[x] = palette[src[x]];
        for (; x + 2 <= width; x += 2) {
            // The left pixel goes in the low half, which little-endian order stores at the lower
            // address.
            const long long two = static_cast<long long>(palette[src[x]] | std::uint64_t(palette[src[x + 1]]) << 32);
            _mm_stream_si64(reinterpret_cast<long long*>(dst + x), two);
        }
    }
#endif
    for (; x < width; ++x) dst[x] = palette[src[x]];
}

void rowPacked(const std::uint8_t* src, std::uint32_t* dst, int width, int bits,
               const std::uint32_t* palette) {
    const int perByte = 8 / bits;
    const unsigned mask = (1u << bits) - 1;
    for (int x = 0; x < width; ++x) {
        // The leftmost pixel sits in the highest bits of its byte: with 4 bits, x = 0 shifts by 4
        // and x = 1 by 0; with 1 bit, x = 0 shifts by 7.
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
            // A 16-bit pixel is put together from its two bytes, since load32 on the last one
            // would read beyond it.
            const std::uint32_t p = bytesPerPixel == 2 ? std::uint32_t(src[0] | src[1] << 8) : load32(src);
            dst[x] = alpha(p) << 24 | red(p) << 16 | green(p) << 8 | blue(p);
        }
    }
};

}  // namespace

struct PixelReader::Masked {
    MaskedRow row;
};

// The channel tables are built just for the two depths that may go through masks; for others
// masked_ stays null. The layout is held by reference, so it must outlive the reader.
PixelReader::PixelReader(const Layout& layout)
    : layout_(layout),
      bitCount_(layout.bitCount),
      masked_(layout.bitCount == 16 || layout.bitCount == 32 ? std::make_unique<const Masked>(Masked{MaskedRow(layout)})
                                                             : nullptr) {}

// Defined here, where Masked is complete, because unique_ptr needs the full type to delete it.
PixelReader::~PixelReader() = default;

std::uint32_t PixelReader::operator()(const std::uint8_t* at, int x) const {
    std::uint32_t pixel = 0;
    switch (bitCount_) {
    case 24: row24(at, &pixel, 1, false); break;
    case 8: pixel = layout_.palette[at[0]]; break;
    case 16: masked_->row(at, &pixel, 1, 2); break;
    case 32: {
        // The same test as in decodeUncompressedRows; the two must change together, or single
        // pixels would differ from whole rows.
        const bool plain32 = layout_.standardMasks && (!layout_.hasAlpha || layout_.alpha.mask == 0xFF000000u);
        if (plain32) row32(at, &pixel, 1, layout_.hasAlpha ? 0 : 0xFF000000u);
        else masked_->row(at, &pixel, 1, 4);
        break;
    }
    default: {
        const int perByte = 8 / bitCount_;
        // `at` is already the byte that holds column x, so x only picks the place within it. For 4
        // bits and x = 5, firstByte gives 2 and the shift is 0, the low half of that byte.
        const int shift = 8 - bitCount_ * (x % perByte + 1);
        pixel = layout_.palette[(at[0] >> shift) & ((1u << bitCount_) - 1)];
        break;
    }
    }
    return pixel;
}

void decodeUncompressedRows(const Layout& l, const std::uint8_t* bits, int first, int count, Target target) {
    const bool plain32 = l.bitCount == 32 && l.standardMasks &&
                         (!l.hasAlpha || l.alpha.mask == 0xFF000000u);
    const std::uint32_t opaque = l.hasAlpha ? 0 : 0xFF000000u;
    const MaskedRow masked(l);
    // Judged by the whole picture and not by `count`, so decoding in bands chooses the same path
    // as decoding at once. 2048 × 2048 pixels just reach the limit. Widening the width first keeps
    // the product from overflowing int.
    const bool pastCache = std::uint64_t(l.width) * l.height * 4 >= kPastCacheBytes;
    for (int sy = first; sy < first + count; ++sy) {
        const std::uint8_t* src = bits + static_cast<std::size_t>(sy - first) * l.rowBytes;
        // The source offset counts from `first`, but the destination row counts within the whole
        // picture: with height 10, bottom-up and first = 4, the first row in `bits` lands in row
        // 5.
        const int dy = l.topDown ? sy : l.height - 1 - sy;
        std::uint32_t* dst = target.pixels + static_cast<std::size_t>(dy) * target.stride;
        switch (l.bitCount) {
        case 24: row24(src, dst, l.width, pastCache); break;
        case 8: row8(src, dst, l.width, l.palette.data(), pastCache); break;
        case 32:
            if (plain32) row32(src, dst, l.width, opaque);
            else masked(src, dst, l.width, 4);
            break;
        case 16: masked(src, dst, l.width, 2); break;
        default: rowPacked(src, dst, l.width, l.bitCount, l.palette.data()); break;
        }
    }
#if defined(__x86_64__)
    // Streaming stores are weakly ordered; the fence makes them visible before any later store,
    // such as one telling another thread that the rows are ready. One fence after the last row is
    // enough.
    if (pastCache) _mm_sfence();
#endif
}

Result<void> decodePixels(const Layout& l, const std::uint8_t* bits, std::size_t bitsSize, Target target,
                    std::uint32_t skippedPixel) {
    // Only the RLE forms need their own walk. BitFields goes the uncompressed way, as its masks
    // are already in the layout's channels.
    if (l.compression == Compression::Rle8 || l.compression == Compression::Rle4) {
        return decodeRle(l, bits, bitsSize, target, skippedPixel);
    }
    decodeUncompressedRows(l, bits, 0, l.height, target);
    return {};
}

}  // namespace pictures::dib
