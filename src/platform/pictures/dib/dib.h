// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <cstdint>

#include "dib_layout.h"
#include "pictures/picture.h"
#include "pictures/result.h"

namespace pictures {

// One DIB reader serves BMP files, icon images and the bitmaps inside
// metafile records.
//
// `info` points at a BITMAPCOREHEADER or BITMAPINFOHEADER (any version)
// followed by its bit masks and colour table; `bits` at the pixel data. Both
// are bounds: nothing outside them is read. Result pixels are opaque
// 0xFFRRGGBB unless the DIB carries alpha (bit fields with an alpha mask, or
// an icon image's fourth bytes); pixels that RLE codes skip are transparent.
// Errors: "Bitmap image is not valid" for contents that are not a DIB,
// "Stream read error" when the data ends before what the header announces.
struct DibOptions {
    // For an icon image the decoder halves the header's height and applies
    // the mask that follows the colour bits in `bits`; a 32-bit image with
    // alpha in its fourth bytes uses that alpha instead.
    DibImage image = DibImage::Plain;
    // A bitmap of more pixels is refused ("Bitmap image is not valid")
    // before its pixels are allocated; metafile players bound the work
    // their bitmaps take with it.
    std::uint64_t maxPixels = maxPicturePixels();
};

Result<ArgbImage> decodeDib(const std::uint8_t* info, std::size_t infoSize,
                            const std::uint8_t* bits, std::size_t bitsSize,
                            DibOptions options = {});

namespace dib {

// An icon image's own alpha: a 32-bit image whose fourth bytes are not all
// zero takes its alpha from them and has no mask. `bits` holds the
// uncompressed colour rows.
bool hasStoredAlpha(const Layout& layout, const std::uint8_t* bits);

// Where an icon image's AND mask lies in its `bitsSize` bytes of bits:
// after the colour rows, its rows padded to 4 bytes, or unpadded where the
// bits are too short for padded rows. Error: kStreamReadError when they are
// too short for either.
struct IconMaskRows {
    std::uint64_t start = 0;
    std::uint64_t rowBytes = 0;
};
Result<IconMaskRows> iconMaskRows(const Layout& layout, std::size_t bitsSize);

}  // namespace dib

}  // namespace pictures
