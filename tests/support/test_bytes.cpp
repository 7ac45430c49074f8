// SPDX-License-Identifier: GPL-3.0-or-later
#include "test_bytes.h"

#include <zlib.h>

namespace testbytes {

// Assembles BMP, icon and PNG files in memory from parts the caller supplies. BMP and icon numbers
// go out little-endian, PNG ones big-endian through a separate writer. Each builder returns a new
// byte vector that the next takes as input: a bitmap header goes into a file, and a PNG header
// chunk goes in front of the packed rows. Lengths, offsets and checksums are computed here, while
// most header fields are written as given, so a test can also make files that contradict
// themselves.
void put16(Bytes& out, std::uint32_t v) {
    out.push_back(static_cast<std::uint8_t>(v));
    out.push_back(static_cast<std::uint8_t>(v >> 8));
}

void put32(Bytes& out, std::uint32_t v) {
    put16(out, v & 0xFFFF);
    put16(out, v >> 16);
}

Bytes operator+(Bytes a, const Bytes& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

Bytes dibHeader(const DibHeader& h) {
    Bytes out;
    put32(out, h.size);
    // The 12-byte header stores width and height in 16 bits and ends after the bit count.
    if (h.size == 12) {
        put16(out, static_cast<std::uint32_t>(h.width));
        put16(out, static_cast<std::uint32_t>(h.height));
        put16(out, 1);
        put16(out, h.bitCount);
        return out;
    }
    put32(out, static_cast<std::uint32_t>(h.width));
    put32(out, static_cast<std::uint32_t>(h.height));
    put16(out, 1);
    put16(out, h.bitCount);
    put32(out, h.compression);
    put32(out, 0);
    put32(out, 0);
    put32(out, 0);
    put32(out, h.coloursUsed);
    put32(out, 0);
    // The fields above fill 40 bytes; a larger size is padded with zeros. A smaller one, other
    // than 12, still gets 40 bytes while its size field keeps the given value.
    out.resize(h.size < 40 ? 40 : h.size, 0);
    return out;
}

// Writes `bitsOffset` unchecked, so it may point anywhere, even past the end; the file size is the
// true one.
Bytes bmpFileWithOffset(const DibHeader& h, const Bytes& rest, std::uint32_t bitsOffset) {
    const Bytes header = dibHeader(h);
    Bytes out{'B', 'M'};
    put32(out, static_cast<std::uint32_t>(14 + header.size() + rest.size()));
    put32(out, 0);
    put32(out, bitsOffset);
    return out + header + rest;
}

Bytes bmpFile(const DibHeader& h, const Bytes& rest, std::uint32_t restBeforeBits) {
    // Measures the built header, as its length can differ from `h.size`. With a 40-byte header and
    // 8 bytes of `rest` before the pixels, the offset is 62.
    return bmpFileWithOffset(h, rest, static_cast<std::uint32_t>(14 + dibHeader(h).size() + restBeforeBits));
}

Bytes iconFile(const std::vector<Bytes>& images, std::uint16_t type) {
    Bytes out;
    put16(out, 0);
    put16(out, type);
    put16(out, static_cast<std::uint32_t>(images.size()));
    // Image data starts after the 6-byte header and all 16-byte entries: two images of 100 bytes
    // lie at 38 and 138.
    std::uint32_t offset = static_cast<std::uint32_t>(6 + 16 * images.size());
    for (const Bytes& image : images) {
        out.insert(out.end(), {0, 0, 0, 0});
        put16(out, 1);
        put16(out, 32);
        put32(out, static_cast<std::uint32_t>(image.size()));
        put32(out, offset);
        offset += static_cast<std::uint32_t>(image.size());
    }
    for (const Bytes& image : images) out = out + image;
    return out;
}

namespace {

void putBigEndian32(Bytes& out, std::uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<std::uint8_t>(v >> shift));
}

}  // namespace

Bytes pngChunk(const std::string& type, const Bytes& data) {
    Bytes out;
    putBigEndian32(out, static_cast<std::uint32_t>(data.size()));
    // The checksum covers type and data but the length counts the data alone, so the two are
    // joined only after the length is written.
    const Bytes typed = Bytes(type.begin(), type.end()) + data;
    out = out + typed;
    putBigEndian32(out, static_cast<std::uint32_t>(crc32(0, typed.data(), static_cast<uInt>(typed.size()))));
    return out;
}

Bytes pngHeader(std::uint32_t width, std::uint32_t height, int depth, int colourType, int interlace) {
    Bytes data;
    putBigEndian32(data, width);
    putBigEndian32(data, height);
    data.insert(data.end(), {static_cast<std::uint8_t>(depth), static_cast<std::uint8_t>(colourType), 0, 0,
                             static_cast<std::uint8_t>(interlace)});
    return pngChunk("IHDR", data);
}

// `raw` is packed as it stands, so each row must already begin with its filter byte. `chunks`
// holds finished chunks that must precede the image data, such as a palette.
Bytes pngFile(const Bytes& ihdr, const Bytes& raw, const Bytes& chunks) {
    uLongf packedSize = compressBound(static_cast<uLong>(raw.size()));
    Bytes packed(packedSize);
    compress(packed.data(), &packedSize, raw.data(), static_cast<uLong>(raw.size()));
    // compress() has replaced the worst-case bound with the length it used; the unused tail must
    // not enter the chunk.
    packed.resize(packedSize);
    const Bytes signature{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    return signature + ihdr + chunks + pngChunk("IDAT", packed) + pngChunk("IEND", {});
}

}  // namespace testbytes
