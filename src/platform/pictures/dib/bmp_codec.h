// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

#include "dib_layout.h"
#include "raster/surface.h"
#include "pictures/byte_stream.h"
#include "pictures/result.h"

namespace pictures {

// A BMP file whose headers have been checked against its size, ready to
// decode into pixels of the size it declares. The bytes must outlive it.
class BmpDecoder {
public:
    static Result<BmpDecoder> open(const std::uint8_t* data, std::size_t size);

    int width() const { return layout_.width; }
    int height() const { return layout_.height; }
    // Writes every pixel of `surface`, which must have the picture's size.
    // Pixels come out opaque.
    Result<void> decodeInto(raster::Surface& surface) const;

    const dib::Layout& layout() const { return layout_; }

private:
    dib::Layout layout_;
    const std::uint8_t* bits_ = nullptr;
    std::size_t bitsSize_ = 0;
};

// Reads a BMP file into a new surface with a fresh canvas state.
// Errors: "Bitmap image is not valid", "Stream read error". Throws
// std::bad_alloc when memory cannot hold a picture within the limit.
Result<std::unique_ptr<raster::Surface>> readBmp(const std::uint8_t* data, std::size_t size);

// As readBmp over bytes in memory, reading uncompressed rows a band at a
// time, so that opening a large file costs its pixels and little more.
// A file that no longer holds what its headers promised is a "Stream read
// error".
Result<std::unique_ptr<raster::Surface>> readBmp(const ByteSource& source);

// The headers of a BMP file read through `source`, with the checks readBmp
// makes before taking pixel memory (the codes of RLE bits are not walked):
// the layout, and where the bits start. Errors as readBmp's.
struct BmpHeaders {
    dib::Layout layout;
    std::uint64_t bitsOffset = 0;
};
Result<BmpHeaders> readBmpHeaders(const ByteSource& source);
bool isRleLayout(const dib::Layout& layout);

// Writes the surface as a 24-bit bottom-up BMP file. Error: the first
// failure of `sink`.
Result<void> writeBmp(const raster::Surface& surface, const ByteSink& sink);

}  // namespace pictures
