// Any bytes as a BMP file: read, and write back what was read.
#include <cstddef>
#include <cstdint>

#include "pictures/dib/bmp_codec.h"

// A few bytes of RLE may declare 2^28 pixels; reading them is the reader's
// cost, but writing them back under the sanitizers takes seconds more and
// tries no other code, so pictures past this size are only read.
constexpr std::uint64_t kMaxWrittenPixels = std::uint64_t(1) << 24;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    auto surface = pictures::readBmp(data, size);
    if (surface && std::uint64_t(surface.value()->width()) * surface.value()->height() <= kMaxWrittenPixels) {
        std::size_t written = 0;
        pictures::writeBmp(*surface.value(), [&](const std::uint8_t*, std::size_t n) -> pictures::Result<void> {
            written += n;
            return {};
        });
    }
    return 0;
}
