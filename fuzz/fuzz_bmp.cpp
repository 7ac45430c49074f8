// SPDX-License-Identifier: GPL-3.0-or-later
// Any bytes as a BMP file: read, and write back what was read.
#include <cstddef>
#include <cstdint>

#include "fuzz_limit.h"
#include "pictures/dib/bmp_codec.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) { return fuzz::limitPictures(16) ? 0 : 1; }

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    auto surface = pictures::readBmp(data, size);
    if (surface) {
        std::size_t written = 0;
        pictures::writeBmp(*surface.value(), [&](const std::uint8_t*, std::size_t n) -> pictures::Result<void> {
            written += n;
            return {};
        });
    }
    return 0;
}
