// SPDX-License-Identifier: GPL-3.0-or-later
#include "pixel_fill.h"

#include "processor.h"

#if defined(__x86_64__)
#include <immintrin.h>
#endif

namespace raster {

namespace {

#if defined(__x86_64__)
// Thirty-two-byte stores, aligned so that none straddles a cache line; the
// unaligned first and last stores cover the ends, writing some pixels twice
// with the same value. Needs count >= 8.
__attribute__((target("avx2"))) void fillThirtyTwoBytes(std::uint32_t* out, std::size_t count,
                                                         std::uint32_t value) {
    const __m256i v = _mm256_set1_epi32(static_cast<int>(value));
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(out), v);
    std::uint32_t* p =
        reinterpret_cast<std::uint32_t*>((reinterpret_cast<std::uintptr_t>(out) + 32) & ~std::uintptr_t(31));
    std::uint32_t* const end = out + count;
    for (; end - p >= 32; p += 32) {
        _mm256_store_si256(reinterpret_cast<__m256i*>(p), v);
        _mm256_store_si256(reinterpret_cast<__m256i*>(p + 8), v);
        _mm256_store_si256(reinterpret_cast<__m256i*>(p + 16), v);
        _mm256_store_si256(reinterpret_cast<__m256i*>(p + 24), v);
    }
    for (; end - p >= 8; p += 8) _mm256_store_si256(reinterpret_cast<__m256i*>(p), v);
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(end - 8), v);
}
#endif

}  // namespace

void fillWideRun(std::uint32_t* out, std::size_t count, std::uint32_t value) {
#if defined(__x86_64__)
    if (processorHasAvx2()) {
        fillThirtyTwoBytes(out, count, value);
        return;
    }
#endif
    fillPixels(out, count, value);
}

}  // namespace raster
