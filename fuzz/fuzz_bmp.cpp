// SPDX-License-Identifier: GPL-3.0-or-later
// Any bytes as a BMP file: read from memory and read in pieces as a file is,
// which must agree pixel for pixel, and write back what was read. The
// preview sampled from the pieces must be the picture read scaled, or fail
// with its error.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "fuzz_limit.h"
#include "pictures/dib/bmp_codec.h"
#include "pictures/preview/picture_preview.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) { return fuzz::limitPictures(16) ? 0 : 1; }

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    auto surface = pictures::readBmp(data, size);
    const pictures::ByteSource source{size, [&](std::uint64_t offset, std::uint8_t* into, std::size_t n) {
                                          if (offset > size || n > size - offset) return false;
                                          std::memcpy(into, data + offset, n);
                                          return true;
                                      }};
    auto pieces = pictures::readBmp(source);
    if (surface.ok() != pieces.ok() || surface.error() != pieces.error()) std::abort();
    if (!surface) {
        auto preview = pictures::previewBmp(source, 160, 160);
        if (preview.ok() || preview.error() != surface.error()) std::abort();
    }
    if (surface) {
        const raster::Surface& a = *surface.value();
        const raster::Surface& b = *pieces.value();
        if (a.width() != b.width() || a.height() != b.height() ||
            std::memcmp(a.bits(), b.bits(), std::size_t(a.width()) * a.height() * 4) != 0)
            std::abort();
        const int box = 8 + (size > 0 ? data[size - 1] % 150 : 0);
        auto preview = pictures::previewBmp(source, box, box);
        if (!preview) std::abort();
        const pictures::PreviewSize fitted = pictures::previewSize(a.width(), a.height(), box, box);
        pictures::ArgbImage whole{a.width(), a.height(), {}};
        whole.pixels.assign(a.bits(), a.bits() + std::size_t(a.width()) * a.height());
        for (std::uint32_t& p : whole.pixels) p |= 0xFF000000u;
        if (pictures::scaleNearest(whole, fitted.width, fitted.height).pixels != preview.value().pixels) std::abort();
        std::size_t written = 0;
        pictures::writeBmp(a, [&](const std::uint8_t*, std::size_t n) -> pictures::Result<void> {
            written += n;
            return {};
        });
    }
    return 0;
}
