#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

#if defined(__x86_64__)
#include <immintrin.h>
#endif

namespace raster {

namespace detail {

#if defined(__x86_64__)
// Thirty-two-byte stores, aligned so that none straddles a cache line; the
// unaligned first and last stores cover the ends, writing some pixels twice
// with the same value. Needs count >= 8.
__attribute__((target("avx2"))) inline void fillPixelsAvx2(std::uint32_t* out, std::size_t count,
                                                            std::uint32_t value) {
    const __m256i v = _mm256_set1_epi32(static_cast<int>(value));
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(out), v);
    std::uint32_t* p = reinterpret_cast<std::uint32_t*>((reinterpret_cast<std::uintptr_t>(out) + 32) & ~std::uintptr_t(31));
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

inline bool hasAvx2() {
    static const bool has = [] {
        __builtin_cpu_init();
        return __builtin_cpu_supports("avx2") != 0;
    }();
    return has;
}
#endif

}  // namespace detail

// Writes `count` copies of one pixel value. Vector stores: a plain loop of
// 32-bit stores runs at a fraction of the memory bandwidth, and every figure
// and fill spends most of its time here.
inline void fillPixels(std::uint32_t* out, std::size_t count, std::uint32_t value) {
#if defined(__x86_64__)
    if (count >= 32 && detail::hasAvx2()) {
        detail::fillPixelsAvx2(out, count, value);
        return;
    }
#endif
    typedef std::uint32_t Pixels4 __attribute__((vector_size(16)));
    const Pixels4 v = {value, value, value, value};
    std::size_t i = 0;
    for (; i + 16 <= count; i += 16) {
        std::memcpy(out + i, &v, sizeof v);
        std::memcpy(out + i + 4, &v, sizeof v);
        std::memcpy(out + i + 8, &v, sizeof v);
        std::memcpy(out + i + 12, &v, sizeof v);
    }
    for (; i + 4 <= count; i += 4) std::memcpy(out + i, &v, sizeof v);
    for (; i < count; ++i) out[i] = value;
}

}  // namespace raster
