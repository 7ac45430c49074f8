// SPDX-License-Identifier: GPL-3.0-or-later
#include "metafile_bytes.h"

#include <algorithm>
#include <cmath>

namespace metafiletest {

// Builds metafiles in memory by appending little-endian numbers to a byte vector, low half first.
// The record helpers work out each size field from the parameters, so a body can be their output
// joined end to end. The file builders put a header before that body and an end record after it,
// with the sizes and the checksum taken from the bytes themselves.
void put16(Bytes& b, std::uint32_t v) { b.push_back(std::uint8_t(v)), b.push_back(std::uint8_t(v >> 8)); }
void put32(Bytes& b, std::uint32_t v) { put16(b, v & 0xFFFF), put16(b, v >> 16); }
// Overwrites four bytes already there and never grows the vector, so `at + 4` must not pass its
// end.
void set32(Bytes& b, std::size_t at, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) b[at + i] = std::uint8_t(v >> (8 * i));
}

void record(Bytes& b, std::uint32_t type, std::vector<std::int32_t> params) {
    put32(b, type);
    // The size is in bytes and counts type and size too: three parameters give 20.
    put32(b, std::uint32_t(8 + 4 * params.size()));
    for (std::int32_t p : params) put32(b, std::uint32_t(p));
}

void wmfRecord(Bytes& b, std::uint16_t function, std::vector<std::int16_t> params) {
    // Counted in 16-bit words, three of them for size and function: two parameters give 5.
    put32(b, std::uint32_t(3 + params.size()));
    put16(b, function);
    for (std::int16_t p : params) put16(b, std::uint16_t(p));
}

Bytes emf(const Bytes& body, std::int32_t frameBottom) {
    Bytes b;
    put32(b, 1), put32(b, 88);
    for (std::int32_t v : {0, 0, 39, 19, 0, 0, 1058, frameBottom}) put32(b, std::uint32_t(v));
    put32(b, 0x464D4520), put32(b, 0x10000), put32(b, 0), put32(b, 0);
    put16(b, 4), put16(b, 0);
    put32(b, 0), put32(b, 0), put32(b, 0);
    put32(b, 960), put32(b, 960), put32(b, 254), put32(b, 254);  // a 96 dpi device
    b.insert(b.end(), body.begin(), body.end());
    record(b, 14, {0, 16, 20});
    // Offset 48 holds the length of the whole file, known only once the end record is in.
    set32(b, 48, std::uint32_t(b.size()));
    return b;
}

Bytes emfShowing(const Bytes& body, int width, int height) {
    Bytes b = emf(body);
    // Offsets 32 and 36 are the frame's right and bottom in 0.01 mm: 40 pixels give 1058.
    set32(b, 32, std::uint32_t(std::lround(width * 2540.0 / 96)));
    set32(b, 36, std::uint32_t(std::lround(height * 2540.0 / 96)));
    return b;
}

namespace {

Bytes placeable(const Bytes& body, int width, int height, std::uint16_t unitsPerInch, bool goodChecksum,
                std::uint16_t objects) {
    Bytes b;
    put32(b, 0x9AC6CDD7), put16(b, 0);
    for (int v : {0, 0, width, height}) put16(b, std::uint16_t(v));
    put16(b, unitsPerInch), put32(b, 0);
    std::uint16_t sum = 0;
    // XOR of the ten words before the checksum; a bad one differs in its lowest bit.
    for (int i = 0; i < 10; ++i) sum ^= std::uint16_t(b[2 * i] | b[2 * i + 1] << 8);
    put16(b, goodChecksum ? sum : sum ^ 1);
    // In words, without the 22 placeable bytes in front: an empty body gives 12.
    const std::uint32_t words = std::uint32_t((18 + body.size() + 6) / 2);
    std::uint32_t largest = 3;  // the end record
    for (std::size_t at = 0; at + 4 <= body.size();) {
        const std::uint32_t size = std::uint32_t(body[at] | body[at + 1] << 8 | body[at + 2] << 16);
        largest = std::max(largest, size);
        // Steps at least one smallest record, so a size of zero in the body cannot loop forever.
        at += std::max<std::size_t>(2 * std::size_t(size), 6);
    }
    put16(b, 1), put16(b, 9), put16(b, 0x300), put32(b, words), put16(b, objects), put32(b, largest), put16(b, 0);
    b.insert(b.end(), body.begin(), body.end());
    put32(b, 3), put16(b, 0);  // end record
    return b;
}

}  // namespace

Bytes wmf(std::uint16_t unitsPerInch, bool goodChecksum) { return placeable({}, 40, 20, unitsPerInch, goodChecksum, 0); }

Bytes wmfShowing(const Bytes& body, int width, int height) { return placeable(body, width, height, 96, true, 8); }

}  // namespace metafiletest
