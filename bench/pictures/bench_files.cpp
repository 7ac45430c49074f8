// SPDX-License-Identifier: GPL-3.0-or-later
#include "bench_files.h"

#include "pictures/dib/bmp_codec.h"

namespace benchfiles {

namespace {

// Builds the two BMP inputs in memory, each on its first call through a function-local static, so
// later calls return a reference to the same bytes. The 24-bit file comes from the program's own
// writer, fed with a pixel pattern. The 8-bit file is laid out by hand, with put32 storing the
// little-endian header fields and colour table.
void put32(std::vector<std::uint8_t>& out, std::size_t at, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) out[at + i] = static_cast<std::uint8_t>(v >> (8 * i));
}

// Every channel varies, so that no reader can take a shortcut.
std::uint32_t patternPixel(int x, int y) {
    return 0xFF000000u | std::uint32_t((x * 7 + y) & 0xFF) << 16 | std::uint32_t((x ^ y) & 0xFF) << 8 |
           std::uint32_t((y * 3 + x / 5) & 0xFF);
}

}  // namespace

const std::vector<std::uint8_t>& bmp24() {
    static const std::vector<std::uint8_t> file = [] {
        // The pixels may start uninitialised because the loops below write every one of them.
        raster::Surface s(kSide, kSide, raster::Surface::Fill::Uninitialised);
        for (int y = 0; y < kSide; ++y) {
            for (int x = 0; x < kSide; ++x) s.row(y)[x] = patternPixel(x, y);
        }
        std::vector<std::uint8_t> out;
        // 54 is the 14-byte file header plus the 40-byte info header. A row is 8192 * 3 = 24576
        // bytes, already a multiple of four, so no padding is counted.
        out.reserve(std::size_t(kSide) * kSide * 3 + 54);
        pictures::writeBmp(s, [&](const std::uint8_t* bytes, std::size_t size) -> pictures::Result<void> {
            out.insert(out.end(), bytes, bytes + size);
            return {};
        });
        return out;
    }();
    return file;
}

const std::vector<std::uint8_t>& bmp8() {
    static const std::vector<std::uint8_t> file = [] {
        const std::size_t headers = 14 + 40 + 256 * 4;
        std::vector<std::uint8_t> out(headers + std::size_t(kSide) * kSide, 0);
        out[0] = 'B';
        out[1] = 'M';
        put32(out, 2, static_cast<std::uint32_t>(out.size()));
        put32(out, 10, headers);
        put32(out, 14, 40);
        put32(out, 18, kSide);
        put32(out, 22, kSide);
        out[26] = 1;
        out[28] = 8;
        // The table follows the 54 header bytes, four bytes an entry, with the fourth byte kept
        // zero. Entry 0 is patternPixel(0, 255), which masks to 0x00FFFFFD.
        for (int i = 0; i < 256; ++i) put32(out, 54 + 4 * i, patternPixel(i, 255 - i) & 0x00FFFFFFu);
        for (int y = 0; y < kSide; ++y) {
            for (int x = 0; x < kSide; ++x) out[headers + std::size_t(y) * kSide + x] = static_cast<std::uint8_t>(x * 3 + y);
        }
        return out;
    }();
    return file;
}

}  // namespace benchfiles
