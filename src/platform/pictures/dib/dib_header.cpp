// SPDX-License-Identifier: GPL-3.0-or-later
// DIB headers: what is read, skipped and rejected.
//
// Read: the 12-byte core header (16-bit sizes, 3-byte colour table entries)
// and the info header of 40, 52, 56, 64, 108 or 124 bytes (of the 64-byte
// form only the 40 bytes it shares with the others); 1, 2, 4, 8, 16, 24 and
// 32 bits a pixel; uncompressed, RLE8, RLE4 and bit fields with three or four
// masks (after a 40-byte header, inside the larger ones).
// Skipped: planes, resolution, important colours, colour space, gamma and
// colour profiles. A colour table longer than the depth needs is skipped
// past; entries beyond the ones stored read as black.
// Rejected ("Bitmap image is not valid"): other header sizes and bit counts;
// JPEG, PNG, Huffman and RLE24 compression; RLE at the wrong depth or stored
// top-down; bit fields below 16 bits a pixel; masks that are not one run of
// bits; width below 1, height 0, and more than maxPicturePixels() pixels.
#include <algorithm>
#include <bitset>

#include "dib_layout.h"

namespace pictures::dib {

namespace {

constexpr std::uint32_t kBiRgb = 0;
constexpr std::uint32_t kBiRle8 = 1;
constexpr std::uint32_t kBiRle4 = 2;
constexpr std::uint32_t kBiBitFields = 3;
constexpr std::uint32_t kBiAlphaBitFields = 6;

constexpr std::uint32_t kCoreHeader = 12;
constexpr std::uint32_t kInfoHeader = 40;
constexpr std::uint32_t kOs2Header = 64;

bool isInfoHeaderSize(std::uint32_t size) {
    return size == 40 || size == 52 || size == 56 || size == 64 || size == 108 || size == 124;
}

bool isBitCount(int bits) {
    return bits == 1 || bits == 2 || bits == 4 || bits == 8 || bits == 16 || bits == 24 || bits == 32;
}

// False when the mask's bits are not contiguous.
bool makeChannel(std::uint32_t mask, Channel& channel) {
    channel = {};
    if (mask == 0) return true;
    int shift = 0;
    while (((mask >> shift) & 1u) == 0) ++shift;
    const std::uint32_t run = mask >> shift;
    if ((run & (run + 1)) != 0) return false;
    channel = {mask, shift, static_cast<int>(std::bitset<32>(run).count())};
    return true;
}

struct RawHeader {
    std::uint32_t size = 0;
    std::int64_t width = 0;
    std::int64_t height = 0;
    int bitCount = 0;
    std::uint32_t compression = kBiRgb;
    std::uint32_t coloursUsed = 0;
};

RawHeader readRawHeader(ByteReader& r) {
    RawHeader h;
    h.size = r.u32();
    if (h.size == kCoreHeader) {
        h.width = r.u16();
        h.height = r.u16();
        r.skip(2);
        h.bitCount = r.u16();
        return h;
    }
    if (!isInfoHeaderSize(h.size)) return h;
    if (r.size() < h.size) throw StreamEnded{};
    h.width = r.i32();
    h.height = r.i32();
    r.skip(2);
    h.bitCount = r.u16();
    h.compression = r.u32();
    r.skip(12);
    h.coloursUsed = r.u32();
    return h;
}

bool setCompression(const RawHeader& h, Layout& l) {
    if (h.size == kOs2Header && h.compression > kBiRle4) return false;
    switch (h.compression) {
    case kBiRgb: l.compression = Compression::None; return true;
    case kBiRle8: l.compression = Compression::Rle8; return l.bitCount == 8 && !l.topDown;
    case kBiRle4: l.compression = Compression::Rle4; return l.bitCount == 4 && !l.topDown;
    case kBiBitFields:
    case kBiAlphaBitFields:
        l.compression = Compression::BitFields;
        return l.bitCount == 16 || l.bitCount == 32;
    default: return false;
    }
}

// Reads the masks that follow (or sit inside) the header; returns the
// offset where the colour table starts.
std::uint64_t readMasks(const RawHeader& h, ByteReader& r, Layout& l, bool& valid) {
    std::uint32_t masks[4] = {0, 0, 0, 0};
    std::uint64_t end = h.size;
    if (l.compression == Compression::BitFields) {
        const int count = h.compression == kBiAlphaBitFields || h.size >= 56 ? 4 : 3;
        r.seek(kInfoHeader);
        for (int i = 0; i < count; ++i) masks[i] = r.u32();
        end = std::max<std::uint64_t>(end, kInfoHeader + 4u * count);
    } else if (l.bitCount == 16) {
        masks[0] = 0x7C00;
        masks[1] = 0x03E0;
        masks[2] = 0x001F;
    } else if (l.bitCount == 32) {
        masks[0] = 0x00FF0000;
        masks[1] = 0x0000FF00;
        masks[2] = 0x000000FF;
    }
    valid = makeChannel(masks[0], l.red) && makeChannel(masks[1], l.green) &&
            makeChannel(masks[2], l.blue) && makeChannel(masks[3], l.alpha);
    l.hasAlpha = l.alpha.bits > 0;
    l.standardMasks = masks[0] == 0x00FF0000 && masks[1] == 0x0000FF00 && masks[2] == 0x000000FF;
    return end;
}

void readPalette(const RawHeader& h, ByteReader& r, std::uint64_t start, Layout& l) {
    const int entryBytes = h.size == kCoreHeader ? 3 : 4;
    std::uint64_t declared = h.coloursUsed;
    if (l.bitCount <= 8 && (declared == 0 || h.size == kCoreHeader)) declared = 1u << l.bitCount;
    l.infoBytes = start + declared * entryBytes;
    l.palette.fill(0xFF000000u);
    if (l.bitCount > 8 || start >= r.size()) return;
    const std::uint64_t fits = (r.size() - start) / entryBytes;
    const std::uint64_t count = std::min<std::uint64_t>({declared, fits, 1u << l.bitCount});
    r.seek(static_cast<std::size_t>(start));
    for (std::uint64_t i = 0; i < count; ++i) {
        const std::uint8_t* e = r.take(entryBytes);
        l.palette[i] = 0xFF000000u | std::uint32_t(e[2]) << 16 | std::uint32_t(e[1]) << 8 | e[0];
    }
}

Result<Layout> parse(const std::uint8_t* info, std::size_t infoSize, bool iconImage) {
    ByteReader r(info, infoSize);
    const RawHeader h = readRawHeader(r);
    if (h.size != kCoreHeader && !isInfoHeaderSize(h.size)) return Result<Layout>::failure(kBitmapNotValid);
    Layout l;
    l.bitCount = h.bitCount;
    l.topDown = h.height < 0;
    std::int64_t height = h.height < 0 ? -h.height : h.height;
    if (iconImage) height /= 2;
    if (!isBitCount(l.bitCount) || h.width < 1 || height < 1 || !setCompression(h, l)) {
        return Result<Layout>::failure(kBitmapNotValid);
    }
    if (static_cast<std::uint64_t>(h.width) * static_cast<std::uint64_t>(height) > maxPicturePixels()) {
        return Result<Layout>::failure(kBitmapNotValid);
    }
    l.width = static_cast<int>(h.width);
    l.height = static_cast<int>(height);
    l.rowBytes = (static_cast<std::uint64_t>(l.width) * l.bitCount + 31) / 32 * 4;
    bool masksValid = true;
    const std::uint64_t paletteStart = readMasks(h, r, l, masksValid);
    if (!masksValid) return Result<Layout>::failure(kBitmapNotValid);
    readPalette(h, r, paletteStart, l);
    return l;
}

}  // namespace

Result<Layout> parseLayout(const std::uint8_t* info, std::size_t infoSize, DibImage image) {
    const bool iconImage = image == DibImage::IconWithMask;
    try {
        return parse(info, infoSize, iconImage);
    } catch (const StreamEnded&) {
        return Result<Layout>::failure(kStreamReadError);
    }
}

std::uint64_t uncompressedBitsNeeded(const Layout& layout) {
    const std::uint64_t lastRow = (static_cast<std::uint64_t>(layout.width) * layout.bitCount + 7) / 8;
    return layout.rowBytes * static_cast<std::uint64_t>(layout.height - 1) + lastRow;
}

}  // namespace pictures::dib
