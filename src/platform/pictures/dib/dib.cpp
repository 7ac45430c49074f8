// SPDX-License-Identifier: GPL-3.0-or-later
// decodeDib: a DIB into a fresh ArgbImage, with the AND mask of icon images.
//
// Icon images: the colour rows are followed by a 1-bit AND mask of the same
// size, rows padded to 4 bytes; a set bit makes the pixel transparent. A
// 32-bit image whose fourth bytes are not all zero takes its alpha from
// them and ignores the mask, which may then be missing. Some writers store
// the mask rows unpadded; a mask too short for padded rows but long enough
// for unpadded ones is read that way. RLE is not used in icon images and is
// rejected there.
#include "dib.h"

#include "dib_layout.h"

namespace pictures {

namespace {

// A blend's bitmap takes the alpha of its fourth bytes as an icon's does,
// bit fields that leave them to no colour included.
bool blendAlpha(const dib::Layout& l, const std::uint8_t* bits) {
    if (l.bitCount != 32) return false;
    if (l.compression == dib::Compression::None) return dib::hasStoredAlpha(l, bits);
    if (l.compression != dib::Compression::BitFields || ((l.red.mask | l.green.mask | l.blue.mask) & 0xFF000000u) != 0)
        return false;
    for (int sy = 0; sy < l.height; ++sy) {
        const std::uint8_t* src = bits + sy * l.rowBytes;
        for (int x = 0; x < l.width; ++x)
            if (src[4 * x + 3] != 0) return true;
    }
    return false;
}

// Takes the alpha of the fourth bytes that hasStoredAlpha or blendAlpha found.
void takeStoredAlpha(const dib::Layout& l, const std::uint8_t* bits, ArgbImage& image) {
    for (int sy = 0; sy < l.height; ++sy) {
        const std::uint8_t* src = bits + sy * l.rowBytes;
        std::uint32_t* dst = image.pixels.data() + std::size_t(l.topDown ? sy : l.height - 1 - sy) * l.width;
        for (int x = 0; x < l.width; ++x) dst[x] = (dst[x] & 0x00FFFFFFu) | std::uint32_t(src[4 * x + 3]) << 24;
    }
}

Result<void> applyAndMask(const dib::Layout& l, const std::uint8_t* bits, std::size_t bitsSize, ArgbImage& image) {
    auto rows = dib::iconMaskRows(l, bitsSize);
    if (!rows) return Result<void>::failure(rows.error());
    for (int sy = 0; sy < l.height; ++sy) {
        const std::uint8_t* mask = bits + rows.value().start + sy * rows.value().rowBytes;
        std::uint32_t* dst = image.pixels.data() + std::size_t(l.topDown ? sy : l.height - 1 - sy) * l.width;
        for (int x = 0; x < l.width; ++x) {
            if (mask[x / 8] & (0x80 >> (x % 8))) dst[x] = 0;
        }
    }
    return {};
}

}  // namespace

Result<ArgbImage> decodeDib(const std::uint8_t* info, std::size_t infoSize, const std::uint8_t* bits,
                            std::size_t bitsSize, DibOptions options) {
    auto parsed = dib::parseLayout(info, infoSize, options.image);
    if (!parsed) return Result<ArgbImage>::failure(parsed.error());
    const dib::Layout& l = parsed.value();
    const bool rle = l.compression == dib::Compression::Rle8 || l.compression == dib::Compression::Rle4;
    if (rle && (options.image == DibImage::IconWithMask)) return Result<ArgbImage>::failure(dib::kBitmapNotValid);
    if (std::uint64_t(l.width) * std::uint64_t(l.height) > options.maxPixels) {
        return Result<ArgbImage>::failure(dib::kBitmapNotValid);
    }
    if (rle ? !dib::checkRle(l, bits, bitsSize).ok() : dib::uncompressedBitsNeeded(l) > bitsSize) {
        return Result<ArgbImage>::failure(kStreamReadError);
    }

    ArgbImage image;
    image.width = l.width;
    image.height = l.height;
    image.pixels.resize(std::size_t(l.width) * l.height);
    if (auto done = dib::decodePixels(l, bits, bitsSize, {image.pixels.data(), std::size_t(l.width)}, 0); !done)
        return Result<ArgbImage>::failure(done.error());
    if (options.image == DibImage::StoredAlpha && !l.hasAlpha && blendAlpha(l, bits)) takeStoredAlpha(l, bits, image);
    if ((options.image == DibImage::IconWithMask) && !l.hasAlpha) {
        if (dib::hasStoredAlpha(l, bits)) takeStoredAlpha(l, bits, image);
        else if (auto done = applyAndMask(l, bits, bitsSize, image); !done)
            return Result<ArgbImage>::failure(done.error());
    }
    return image;
}

namespace dib {

bool hasStoredAlpha(const Layout& l, const std::uint8_t* bits) {
    if (l.bitCount != 32 || l.compression != Compression::None) return false;
    for (int sy = 0; sy < l.height; ++sy) {
        const std::uint8_t* src = bits + sy * l.rowBytes;
        for (int x = 0; x < l.width; ++x)
            if (src[4 * x + 3] != 0) return true;
    }
    return false;
}

Result<IconMaskRows> iconMaskRows(const Layout& l, std::size_t bitsSize) {
    const std::uint64_t start = l.rowBytes * std::uint64_t(l.height);
    const std::uint64_t tight = (std::uint64_t(l.width) + 7) / 8;
    std::uint64_t rowBytes = (std::uint64_t(l.width) + 31) / 32 * 4;
    if (start + rowBytes * (l.height - 1) + tight > bitsSize) rowBytes = tight;
    if (start + tight * l.height > bitsSize) return Result<IconMaskRows>::failure(kStreamReadError);
    return IconMaskRows{start, rowBytes};
}

}  // namespace dib

}  // namespace pictures
