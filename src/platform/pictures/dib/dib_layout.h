// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The parsed form of a DIB header, shared by the BMP and icon readers and by
// decodeDib. Parsing reads only the header, its masks and its colour table;
// the pixel decoders then write straight into the caller's pixel memory.

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>

#include "pictures/byte_reader.h"
#include "pictures/picture_limit.h"
#include "pictures/result.h"

namespace pictures {

// Icon images store twice their height (colour bitmap then AND mask).
// StoredAlpha: a plain image whose 32-bit pixels keep their fourth bytes as
// alpha, unless all of them are zero.
enum class DibImage { Plain, IconWithMask, StoredAlpha };

}  // namespace pictures

namespace pictures::dib {

inline const std::string kBitmapNotValid = "Bitmap image is not valid";

enum class Compression { None, Rle8, Rle4, BitFields };

// A colour channel given by a bit mask: (pixel & mask) >> shift is a value
// of `bits` bits. A channel with no bits reads as 0 (alpha: opaque).
struct Channel {
    std::uint32_t mask = 0;
    int shift = 0;
    int bits = 0;
};

// RLE data can describe any size in a few bytes, so the file cannot bound
// the picture: maxPicturePixels() does.

struct Layout {
    int width = 0;
    int height = 0;  // rows of the colour image (half the stored height for icons)
    bool topDown = false;
    int bitCount = 0;
    Compression compression = Compression::None;
    Channel red, green, blue, alpha;
    bool hasAlpha = false;      // an alpha channel is declared by the masks
    bool standardMasks = true;  // 32 bits: 0x00FF0000/0x0000FF00/0x000000FF
    // Colour table as 0xFFRRGGBB; entries the file does not hold are black.
    std::array<std::uint32_t, 256> palette{};
    std::uint64_t infoBytes = 0;  // header + masks + colour table as stored
    std::uint64_t rowBytes = 0;   // one stored row of colour bits, padded to 4 bytes
};

// Reads the header at `info`. `infoSize` bounds it: a colour table cut short
// by it keeps only the entries that fit. For an icon image the stored height
// counts the colour image and its AND mask, and is halved.
// Errors: kBitmapNotValid, kStreamReadError.
Result<Layout> parseLayout(const std::uint8_t* info, std::size_t infoSize, DibImage image);

// Bytes of uncompressed colour bits the layout needs: every row padded,
// except that the last row's padding may be missing.
std::uint64_t uncompressedBitsNeeded(const Layout& layout);

// Where decoded pixels go: `rows` top row first, `stride` pixels apart.
struct Target {
    std::uint32_t* pixels;
    std::size_t stride;
};

// Decodes the colour bits into 0xAARRGGBB pixels (alpha 0xFF unless the
// layout has an alpha channel). Uncompressed bits must already be checked
// against uncompressedBitsNeeded. RLE leaves skipped pixels as
// `skippedPixel`. Errors: kStreamReadError when RLE data ends early.
Result<void> decodePixels(const Layout& layout, const std::uint8_t* bits, std::size_t bitsSize,
                    Target target, std::uint32_t skippedPixel);

// Decodes stored rows first .. first + count - 1 of uncompressed bits (bottom
// row first unless the layout is top-down) into their places in the whole
// picture's target; `bits` holds those rows only, checked as above.
void decodeUncompressedRows(const Layout& layout, const std::uint8_t* bits, int first, int count, Target target);

// Single pixels of uncompressed rows, for readers that take a few pixels of
// a picture rather than all of them: the same values decodeUncompressedRows
// gives.
class PixelReader {
public:
    explicit PixelReader(const Layout& layout);
    ~PixelReader();
    // Column x of a stored row, `at` pointing at the row's byte
    // firstByte(x).
    std::uint32_t operator()(const std::uint8_t* at, int x) const;
    // Where column x's bits start in its row, and how many bytes they reach.
    std::uint64_t firstByte(int x) const { return std::uint64_t(x) * bitCount_ / 8; }
    std::size_t byteCount() const { return bitCount_ < 8 ? 1 : std::size_t(bitCount_ / 8); }

private:
    struct Masked;
    const Layout& layout_;
    int bitCount_;
    std::unique_ptr<const Masked> masked_;
};

// Walks RLE8 or RLE4 codes without decoding them: kStreamReadError when the
// data ends before the end-of-bitmap code or the last row. The decoders
// call it before taking pixel memory, since a few bytes of RLE may declare
// a picture of any size. Costs one pass over the bytes.
Result<void> checkRle(const Layout& layout, const std::uint8_t* bits, std::size_t bitsSize);

// RLE8 and RLE4 decoding into the target.
Result<void> decodeRle(const Layout& layout, const std::uint8_t* bits, std::size_t bitsSize,
                 Target target, std::uint32_t skippedPixel);

}  // namespace pictures::dib
