// SPDX-License-Identifier: GPL-3.0-or-later
// An icon file at a preview's size: the image the icon shows, chosen as
// readIcon chooses it. A DIB image has only its sampled pixels decoded,
// with its mask or its own alpha as decodeDib applies them; a PNG image has
// its rows decoded as they inflate and only the sampled ones kept.
#include <algorithm>

#include "picture_preview.h"
#include "pictures/dib/dib.h"
#include "pictures/dib/dib_layout.h"
#include "pictures/icon/ico_codec.h"
#include "pictures/png/png_decoder.h"

namespace pictures {

namespace {

// Finds the image an icon shows and reduces it to the preview's size by one of two routes.
// sampleDib checks that the pixel bits are all there, settles once where transparency comes from,
// then reads one stored pixel for each output pixel. A PNG goes to the row decoder with a callback
// that names the rows and columns to keep. Both routes take their size and picks from the same
// helpers, so they sample alike.
std::string iconError(const std::string& error) {
    return error == kStreamReadError ? kStreamReadError : kIconNotValid;
}

Result<ArgbImage> sampleDib(const IconImage& e, int boxWidth, int boxHeight) {
    auto header = dib::parseLayout(e.data, e.size, DibImage::IconWithMask);
    if (!header) return Result<ArgbImage>::failure(iconError(header.error()));
    const std::size_t infoBytes = static_cast<std::size_t>(header.value().infoBytes);
    auto layout = dib::parseLayout(e.data, infoBytes, DibImage::IconWithMask);
    if (!layout) return Result<ArgbImage>::failure(iconError(layout.error()));
    const dib::Layout& l = layout.value();
    const std::uint8_t* bits = e.data + infoBytes;
    const std::size_t bitsSize = e.size - infoBytes;
    // Must come before hasStoredAlpha, which is given the bits without their size.
    if (dib::uncompressedBitsNeeded(l) > bitsSize) return Result<ArgbImage>::failure(kStreamReadError);
    // Transparency has one source: the layout's own alpha, else alpha bytes found in the pixels,
    // else the mask. The mask is looked up only in the last case, so a missing one matters only
    // there.
    const bool storedAlpha = !l.hasAlpha && dib::hasStoredAlpha(l, bits);
    dib::IconMaskRows mask;
    if (!l.hasAlpha && !storedAlpha) {
        auto rows = dib::iconMaskRows(l, bitsSize);
        if (!rows) return Result<ArgbImage>::failure(rows.error());
        mask = rows.value();
    }

    const PreviewSize size = previewSize(l.width, l.height, boxWidth, boxHeight);
    const std::vector<int> cols = sampleColumns(l.width, size.width);
    const std::vector<int> rows = sampleRows(l.height, size.height);
    ArgbImage out;
    out.width = size.width;
    out.height = size.height;
    out.pixels.resize(std::size_t(size.width) * size.height);
    const dib::PixelReader pixel(l);
    for (std::size_t dy = 0; dy < rows.size(); ++dy) {
        // Bottom-up images store the last row first: at height 32, picture row 0 is stored row 31.
        // The mask is indexed by the same stored row.
        const std::size_t stored = static_cast<std::size_t>(l.topDown ? rows[dy] : l.height - 1 - rows[dy]);
        const std::uint8_t* row = bits + stored * l.rowBytes;
        const std::uint8_t* maskRow = bits + mask.start + stored * mask.rowBytes;
        std::uint32_t* dst = out.pixels.data() + dy * out.width;
        for (std::size_t dx = 0; dx < cols.size(); ++dx) {
            const int x = cols[dx];
            std::uint32_t p = pixel(row + pixel.firstByte(x), x);
            // The alpha is the fourth byte of a 4-byte pixel: for x = 5, byte 23 of the row.
            if (storedAlpha) p = (p & 0x00FFFFFFu) | std::uint32_t(row[4 * std::size_t(x) + 3]) << 24;
            else if (!l.hasAlpha && (maskRow[x / 8] & (0x80 >> (x % 8)))) p = 0;
            dst[dx] = p;
        }
    }
    return out;
}

}  // namespace

Result<ArgbImage> previewIcon(const std::uint8_t* data, std::size_t size, int boxWidth, int boxHeight) {
    auto found = findShownIconImage(data, size);
    if (!found) return Result<ArgbImage>::failure(found.error());
    const IconImage& e = found.value();
    if (!e.isPng) return sampleDib(e, boxWidth, boxHeight);
    // The picture's dimensions come from the decoder, so the fit to the box is worked out inside
    // the callback.
    return decodePngSampled(e.data, e.size, kIconNotValid, [&](int width, int height) {
        const PreviewSize fitted = previewSize(width, height, boxWidth, boxHeight);
        return PngSamples{sampleColumns(width, fitted.width), sampleRows(height, fitted.height)};
    });
}

}  // namespace pictures
