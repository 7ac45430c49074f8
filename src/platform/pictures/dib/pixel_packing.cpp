// SPDX-License-Identifier: GPL-3.0-or-later
// Saving a large picture reads four bytes a pixel and writes three; the
// packing must keep pace with memory, so it works a register at a time.
#include "pixel_packing.h"

#include <cstring>

#if defined(__x86_64__)
#include <immintrin.h>
#endif

#include "raster/processor.h"

namespace pictures::dib {

namespace {

void storeWord(std::uint8_t* p, std::uint32_t v) { std::memcpy(p, &v, 4); }

}  // namespace

// Four pixels make three words.
void packRowPlain(const std::uint32_t* src, std::uint8_t* dst, int width) {
    int x = 0;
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

#if defined(__x86_64__)

bool packingHasByteShuffle() {
    static const bool has = [] {
        __builtin_cpu_init();
        return __builtin_cpu_supports("avx512bw") && __builtin_cpu_supports("avx512vbmi");
    }();
    return has;
}

// Sixteen pixels a step: each group of four loses its top bytes in one
// shuffle, and the four 12-byte groups are joined into three whole stores.
__attribute__((target("ssse3"))) int packRowSsse3(const std::uint32_t* src, std::uint8_t* dst, int width) {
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

namespace {

// Byte i of the 192 packed bytes of 64 pixels is byte (i / 3) × 4 + i % 3 of
// the 256 pixel bytes; each third of the output draws on two neighbouring
// input registers, whose 128 bytes the index picks from.
struct PackingIndices {
    alignas(64) std::uint8_t third[3][64];
    constexpr PackingIndices() : third{} {
        for (int t = 0; t < 3; ++t) {
            for (int i = 0; i < 64; ++i) {
                const int out = 64 * t + i;
                third[t][i] = static_cast<std::uint8_t>(out / 3 * 4 + out % 3 - 64 * t);
            }
        }
    }
};
constexpr PackingIndices kPackingIndices;
constexpr int kPrefetchPixels = 2048;

}  // namespace

__attribute__((target("avx512f,avx512bw,avx512vbmi"))) int packRowByteShuffle(const std::uint32_t* src,
                                                                               std::uint8_t* dst, int width,
                                                                               const std::uint32_t* next) {
    const __m512i first = _mm512_load_si512(kPackingIndices.third[0]);
    const __m512i second = _mm512_load_si512(kPackingIndices.third[1]);
    const __m512i third = _mm512_load_si512(kPackingIndices.third[2]);
    int x = 0;
    for (; x + 64 <= width; x += 64, dst += 192) {
        // Asking 8 KiB ahead, past the cache levels the pixels are read once
        // through, keeps reading at the pace of a bare read of the picture;
        // near the row's end, the next row's start is what comes next.
        const int ahead = x + kPrefetchPixels;
        const std::uint32_t* soon = ahead < width ? src + ahead : next == nullptr ? nullptr : next + (ahead - width);
        if (soon != nullptr) {
            for (int line = 0; line < 4; ++line)
                _mm_prefetch(reinterpret_cast<const char*>(soon + 16 * line), _MM_HINT_NTA);
        }
        const __m512i a = _mm512_loadu_si512(src + x);
        const __m512i b = _mm512_loadu_si512(src + x + 16);
        const __m512i c = _mm512_loadu_si512(src + x + 32);
        const __m512i d = _mm512_loadu_si512(src + x + 48);
        _mm512_storeu_si512(dst, _mm512_permutex2var_epi8(a, first, b));
        _mm512_storeu_si512(dst + 64, _mm512_permutex2var_epi8(b, second, c));
        _mm512_storeu_si512(dst + 128, _mm512_permutex2var_epi8(c, third, d));
    }
    return x;
}

void packRow(const std::uint32_t* src, std::uint8_t* dst, int width, const std::uint32_t* next) {
    int x = 0;
    if (packingHasByteShuffle()) x = packRowByteShuffle(src, dst, width, next);
    if (raster::processorHasSsse3()) x += packRowSsse3(src + x, dst + 3 * x, width - x);
    packRowPlain(src + x, dst + 3 * x, width - x);
}

#else

bool packingHasByteShuffle() { return false; }
int packRowSsse3(const std::uint32_t*, std::uint8_t*, int) { return 0; }
int packRowByteShuffle(const std::uint32_t*, std::uint8_t*, int, const std::uint32_t*) { return 0; }
void packRow(const std::uint32_t* src, std::uint8_t* dst, int width, const std::uint32_t*) {
    packRowPlain(src, dst, width);
}

#endif

}  // namespace pictures::dib
