// SPDX-License-Identifier: GPL-3.0-or-later
// Writes 24-bit bottom-up BMP files with a 40-byte info header, no colour
// table and 96 dpi, a row at a time through a buffer of whole rows.
#include <algorithm>
#include <cstring>
#include <vector>

#if defined(__x86_64__)
#include <immintrin.h>
#endif

#include "bmp_codec.h"
#include "raster/processor.h"

namespace pictures {

namespace {

constexpr std::size_t kHeaders = 14 + 40;
// Small enough that the packed rows are still in the cache when the sink
// copies or writes them.
constexpr std::size_t kChunkBytes = std::size_t(128) << 10;
constexpr std::uint32_t kPixelsPerMetre96Dpi = 3780;

void put16(std::uint8_t* p, std::uint32_t v) {
    p[0] = static_cast<std::uint8_t>(v);
    p[1] = static_cast<std::uint8_t>(v >> 8);
}
void put32(std::uint8_t* p, std::uint32_t v) {
    put16(p, v);
    put16(p + 2, v >> 16);
}

void storeWord(std::uint8_t* p, std::uint32_t v) { std::memcpy(p, &v, 4); }

#if defined(__x86_64__)
// Sixteen pixels a step: each group of four loses its alpha bytes in one
// shuffle, and the four 12-byte groups are joined into three whole stores.
__attribute__((target("ssse3"))) int packRowShuffled(const std::uint32_t* src, std::uint8_t* dst, int width) {
    const __m128i order = _mm_setr_epi8(0, 1, 2, 4, 5, 6, 8, 9, 10, 12, 13, 14, -1, -1, -1, -1);
    int x = 0;
    for (; x + 16 <= width; x += 16, dst += 48) {
        const __m128i* in = reinterpret_cast<const __m128i*>(src + x);
        _mm_prefetch(reinterpret_cast<const char*>(src + x + 512), _MM_HINT_NTA);
        const __m128i a = _mm_shuffle_epi8(_mm_loadu_si128(in), order);
        const __m128i b = _mm_shuffle_epi8(_mm_loadu_si128(in + 1), order);
        const __m128i c = _mm_shuffle_epi8(_mm_loadu_si128(in + 2), order);
        const __m128i d = _mm_shuffle_epi8(_mm_loadu_si128(in + 3), order);
        __m128i* out = reinterpret_cast<__m128i*>(dst);
        _mm_storeu_si128(out, _mm_or_si128(a, _mm_slli_si128(b, 12)));
        _mm_storeu_si128(out + 1, _mm_or_si128(_mm_srli_si128(b, 4), _mm_slli_si128(c, 8)));
        _mm_storeu_si128(out + 2, _mm_or_si128(_mm_srli_si128(c, 8), _mm_slli_si128(d, 4)));
    }
    return x;
}
#endif

// 0xFFRRGGBB pixels to B, G, R bytes; four pixels make three words.
void packRow(const std::uint32_t* src, std::uint8_t* dst, int width) {
    int x = 0;
#if defined(__x86_64__)
    if (raster::processorHasSsse3()) {
        x = packRowShuffled(src, dst, width);
        dst += 3 * x;
    }
#endif
    for (; x + 4 <= width; x += 4, dst += 12) {
        const std::uint32_t a = src[x], b = src[x + 1], c = src[x + 2], d = src[x + 3];
        storeWord(dst, (a & 0x00FFFFFFu) | b << 24);
        storeWord(dst + 4, ((b >> 8) & 0xFFFFu) | c << 16);
        storeWord(dst + 8, ((c >> 16) & 0xFFu) | d << 8);
    }
    for (; x < width; ++x, dst += 3) {
        dst[0] = static_cast<std::uint8_t>(src[x]);
        dst[1] = static_cast<std::uint8_t>(src[x] >> 8);
        dst[2] = static_cast<std::uint8_t>(src[x] >> 16);
    }
}

std::vector<std::uint8_t> headers(const raster::Surface& s, std::size_t rowBytes) {
    const std::uint64_t bitsBytes = std::uint64_t(rowBytes) * s.height();
    const std::uint64_t fileBytes = kHeaders + bitsBytes;
    std::vector<std::uint8_t> h(kHeaders, 0);
    h[0] = 'B';
    h[1] = 'M';
    // Sizes past 4 GiB do not fit the fields; readers take them from the header's dimensions.
    put32(&h[2], fileBytes > 0xFFFFFFFFu ? 0 : static_cast<std::uint32_t>(fileBytes));
    put32(&h[10], kHeaders);
    put32(&h[14], 40);
    put32(&h[18], static_cast<std::uint32_t>(s.width()));
    put32(&h[22], static_cast<std::uint32_t>(s.height()));
    put16(&h[26], 1);
    put16(&h[28], 24);
    put32(&h[34], bitsBytes > 0xFFFFFFFFu ? 0 : static_cast<std::uint32_t>(bitsBytes));
    put32(&h[38], kPixelsPerMetre96Dpi);
    put32(&h[42], kPixelsPerMetre96Dpi);
    return h;
}

}  // namespace

Result<void> writeBmp(const raster::Surface& surface, const ByteSink& sink) {
    const std::size_t rowBytes = (static_cast<std::size_t>(surface.width()) * 3 + 3) & ~std::size_t(3);
    const std::vector<std::uint8_t> head = headers(surface, rowBytes);
    if (auto written = sink(head.data(), head.size()); !written) return written;
    if (rowBytes == 0) return {};
    // A small picture needs no full-sized chunk: clearing one costs more than the picture.
    const std::size_t rowsPerChunk =
        std::min<std::size_t>(std::max<std::size_t>(1, kChunkBytes / rowBytes), surface.height());
    std::vector<std::uint8_t> chunk(rowsPerChunk * rowBytes, 0);
    for (int y = surface.height() - 1; y >= 0;) {
        std::size_t rows = 0;
        for (; rows < rowsPerChunk && y >= 0; ++rows, --y) {
            packRow(surface.row(y), chunk.data() + rows * rowBytes, surface.width());
        }
        if (auto written = sink(chunk.data(), rows * rowBytes); !written) return written;
    }
    return {};
}

}  // namespace pictures
