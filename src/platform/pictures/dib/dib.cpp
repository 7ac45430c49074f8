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

// The fourth byte of every stored 32-bit pixel; true when any is not zero.
bool takeStoredAlpha(const dib::Layout& l, const std::uint8_t* bits, ArgbImage& image, bool fieldsToo = false) {
    // With `fieldsToo`, bit fields count when they leave the fourth byte to
    // no colour.
    const bool fieldsFree = fieldsToo && l.compression == dib::Compression::BitFields &&
                            ((l.red.mask | l.green.mask | l.blue.mask) & 0xFF000000u) == 0;
    if (l.bitCount != 32 || (l.compression != dib::Compression::None && !fieldsFree)) return false;
    bool any = false;
    for (int sy = 0; sy < l.height && !any; ++sy) {
        const std::uint8_t* src = bits + sy * l.rowBytes;
        for (int x = 0; x < l.width; ++x) any |= src[4 * x + 3] != 0;
    }
    if (!any) return false;
    for (int sy = 0; sy < l.height; ++sy) {
        const std::uint8_t* src = bits + sy * l.rowBytes;
        std::uint32_t* dst = image.pixels.data() + std::size_t(l.topDown ? sy : l.height - 1 - sy) * l.width;
        for (int x = 0; x < l.width; ++x) dst[x] = (dst[x] & 0x00FFFFFFu) | std::uint32_t(src[4 * x + 3]) << 24;
    }
    return true;
}

Result<void> applyAndMask(const dib::Layout& l, const std::uint8_t* bits, std::size_t bitsSize, ArgbImage& image) {
    const std::uint64_t start = l.rowBytes * std::uint64_t(l.height);
    const std::uint64_t tight = (std::uint64_t(l.width) + 7) / 8;
    std::uint64_t rowBytes = (std::uint64_t(l.width) + 31) / 32 * 4;
    if (start + rowBytes * (l.height - 1) + tight > bitsSize) rowBytes = tight;
    if (start + tight * l.height > bitsSize) return Result<void>::failure(kStreamReadError);
    for (int sy = 0; sy < l.height; ++sy) {
        const std::uint8_t* mask = bits + start + sy * rowBytes;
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
    if (options.image == DibImage::StoredAlpha && !l.hasAlpha) takeStoredAlpha(l, bits, image, true);
    if ((options.image == DibImage::IconWithMask) && !l.hasAlpha && !takeStoredAlpha(l, bits, image)) {
        if (auto done = applyAndMask(l, bits, bitsSize, image); !done) return Result<ArgbImage>::failure(done.error());
    }
    return image;
}

}  // namespace pictures
