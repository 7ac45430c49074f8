// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Builders of the smallest picture files the tests need.

#include <cstdint>
#include <string>
#include <vector>

namespace testbytes {

using Bytes = std::vector<std::uint8_t>;

void put16(Bytes& out, std::uint32_t v);
void put32(Bytes& out, std::uint32_t v);
Bytes operator+(Bytes a, const Bytes& b);

struct DibHeader {
    std::int32_t width = 2;
    std::int32_t height = 2;
    std::uint16_t bitCount = 24;
    std::uint32_t compression = 0;
    std::uint32_t size = 40;
    std::uint32_t coloursUsed = 0;
};

// The header alone, `size` bytes (zeros past the first 40).
Bytes dibHeader(const DibHeader& h);

// "BM" file header, the DIB header, then `rest` (masks, colour table, bits).
// The bits offset defaults to right after `restBeforeBits` bytes of `rest`.
Bytes bmpFile(const DibHeader& h, const Bytes& rest, std::uint32_t restBeforeBits = 0);
Bytes bmpFileWithOffset(const DibHeader& h, const Bytes& rest, std::uint32_t bitsOffset);

// An icon file (type 1) holding the given images.
Bytes iconFile(const std::vector<Bytes>& images, std::uint16_t type = 1);

// A PNG chunk with its length and CRC.
Bytes pngChunk(const std::string& type, const Bytes& data);
Bytes pngHeader(std::uint32_t width, std::uint32_t height, int depth, int colourType, int interlace = 0);
// Signature, IHDR, `chunks`, the zlib-compressed `raw` rows as one IDAT, IEND.
Bytes pngFile(const Bytes& ihdr, const Bytes& raw, const Bytes& chunks = {});

}  // namespace testbytes
