// SPDX-License-Identifier: GPL-3.0-or-later
// The patterns of hatched and pattern brushes.
#include <array>

#include "metafile_player.h"

namespace pictures::metafile {
namespace {

// Builds the cell grids that patterned brushes repeat, from a hatch style, from the header and
// bits of a one-bit bitmap, or from an image already decoded. Cells are stored row by row with the
// top row first. Hatches and one-bit patterns store the foreground and background markers,
// resolved when the brush draws, while images store real colours. Input that cannot make a pattern
// gives null.
constexpr int kMaxPatternSide = 256;

std::uint32_t le32At(const std::uint8_t* p) { return p[0] | p[1] << 8 | p[2] << 16 | std::uint32_t(p[3]) << 24; }
std::uint16_t le16At(const std::uint8_t* p) { return std::uint16_t(p[0] | p[1] << 8); }

}  // namespace

std::shared_ptr<const BrushPattern> hatchPattern(std::uint32_t style) {
    if (style > 5) return nullptr;
    // Built on the first valid call and then shared: callers asking for one style hold the same
    // read-only pattern.
    static const std::array<std::shared_ptr<const BrushPattern>, 6> patterns = [] {
        std::array<std::shared_ptr<const BrushPattern>, 6> out;
        for (int s = 0; s < 6; ++s) {
            auto p = std::make_shared<BrushPattern>();
            p->width = p->height = 8;
            p->hatch = true;
            for (int y = 0; y < 8; ++y) {
                for (int x = 0; x < 8; ++x) {
                    // Where the lines lie in the cell is taken from the
                    // platform's pictures of hatched figures.
                    const bool horizontal = y == 3, vertical = x == 4;
                    // `down` runs from (0, 0) to (7, 7), `up` from (0, 7) to (7, 0), so both join
                    // up across repeated cells.
                    const bool down = x == y, up = x + y == 7;
                    bool line = false;
                    switch (s) {
                    case 0: line = horizontal; break;
                    case 1: line = vertical; break;
                    case 2: line = down; break;
                    case 3: line = up; break;
                    case 4: line = horizontal || vertical; break;
                    case 5: line = down || up; break;
                    }
                    p->cells.push_back(line ? BrushPattern::kForeground : BrushPattern::kBackground);
                }
            }
            out[std::size_t(s)] = std::move(p);
        }
        return out;
    }();
    return patterns[style];
}

std::shared_ptr<const BrushPattern> monoPattern(const std::uint8_t* info, std::size_t infoSize,
                                                const std::uint8_t* bits, std::size_t bitsSize) {
    // The furthest field read is the bit count at offset 14, two bytes long.
    if (infoSize < 16) return nullptr;
    const std::uint32_t headerSize = le32At(info);
    std::int64_t width = 0, height = 0;
    unsigned bitCount = 0;
    if (headerSize == 12) {
        width = le16At(info + 4), height = std::int16_t(le16At(info + 6)), bitCount = le16At(info + 10);
    } else {
        width = std::int32_t(le32At(info + 4)), height = std::int32_t(le32At(info + 8));
        bitCount = le16At(info + 14);
    }
    // A negative height means the top row comes first. In 64 bits even the lowest 32-bit value can
    // be negated.
    const bool topDown = height < 0;
    if (topDown) height = -height;
    if (bitCount != 1 || width <= 0 || height <= 0 || width > kMaxPatternSide || height > kMaxPatternSide)
        return nullptr;
    // Rows are padded to four bytes: a width of 8 takes 4 bytes, 33 takes 8.
    const std::size_t rowBytes = std::size_t((width + 31) / 32 * 4);
    if (bitsSize < rowBytes * std::size_t(height)) return nullptr;
    auto p = std::make_shared<BrushPattern>();
    p->width = int(width), p->height = int(height);
    p->cells.resize(std::size_t(width * height));
    for (std::int64_t y = 0; y < height; ++y) {
        const std::uint8_t* row = bits + rowBytes * std::size_t(topDown ? y : height - 1 - y);
        for (std::int64_t x = 0; x < width; ++x) {
            // The highest bit is the leftmost pixel: x = 10 reads bit 5 of byte 1.
            const bool one = (row[x / 8] >> (7 - x % 8)) & 1;
            p->cells[std::size_t(y * width + x)] = one ? BrushPattern::kBackground : BrushPattern::kForeground;
        }
    }
    return p;
}

std::shared_ptr<const BrushPattern> colourPattern(const ArgbImage& image) {
    if (image.width <= 0 || image.height <= 0 || image.width > kMaxPatternSide || image.height > kMaxPatternSide)
        return nullptr;
    auto p = std::make_shared<BrushPattern>();
    p->width = image.width, p->height = image.height;
    p->cells.reserve(image.pixels.size());
    // Clearing the top byte keeps a colour from being taken for a marker, as those lie above
    // 0xFFFFFF.
    for (std::uint32_t argb : image.pixels) p->cells.push_back(raster::fromPixel(argb) & 0xFFFFFFu);
    return p;
}

}  // namespace pictures::metafile
