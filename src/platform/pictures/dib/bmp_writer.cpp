// SPDX-License-Identifier: GPL-3.0-or-later
// Writes 24-bit bottom-up BMP files with a 40-byte info header, no colour
// table and 96 dpi, a row at a time through a buffer of whole rows.
#include <algorithm>
#include <cstring>
#include <vector>

#include "bmp_codec.h"
#include "pixel_packing.h"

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
            dib::packRow(surface.row(y), chunk.data() + rows * rowBytes, surface.width(),
                         y > 0 ? surface.row(y - 1) : nullptr);
        }
        if (auto written = sink(chunk.data(), rows * rowBytes); !written) return written;
    }
    return {};
}

}  // namespace pictures
