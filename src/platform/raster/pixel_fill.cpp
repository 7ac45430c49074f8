// SPDX-License-Identifier: GPL-3.0-or-later
#include "pixel_fill.h"

#include "processor.h"

namespace raster {

namespace {

#if defined(__x86_64__)
// Inlining the shared body under this target turns its 32-byte copies into AVX2 stores, so a call
// is valid only once processorHasAvx2() has returned true.
__attribute__((target("avx2"))) void fillThirtyTwoBytes(std::uint32_t* out, std::size_t count, std::uint32_t value) {
    fillLongRunInline(out, count, value);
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
