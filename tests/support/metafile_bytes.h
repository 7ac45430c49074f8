// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// Metafiles made byte by byte for the tests: the smallest files that show
// one behaviour.
namespace metafiletest {

using Bytes = std::vector<std::uint8_t>;

void put16(Bytes& b, std::uint32_t v);
void put32(Bytes& b, std::uint32_t v);
void set32(Bytes& b, std::size_t at, std::uint32_t v);

// An enhanced-form record of 32-bit parameters.
void record(Bytes& b, std::uint32_t type, std::vector<std::int32_t> params);
// An old-form record of 16-bit parameters, in the order they are stored.
void wmfRecord(Bytes& b, std::uint16_t function, std::vector<std::int16_t> params);

// An enhanced metafile of 40 x 20 pixels of a 96 dpi device (frame in
// 0.01 mm) holding `body` between its header and end record; a larger
// `frameBottom` makes the picture taller.
Bytes emf(const Bytes& body = {}, std::int32_t frameBottom = 529);
// emf(body) with its frame set to show `width` x `height` pixels.
Bytes emfShowing(const Bytes& body, int width, int height);

// A placeable old-form metafile of 40 x 20 units at 96 a inch, without records.
Bytes wmf(std::uint16_t unitsPerInch = 96, bool goodChecksum = true);
// A placeable old-form metafile of `width` x `height` units at 96 an inch,
// so one unit a pixel, holding `body`, with room for eight objects.
Bytes wmfShowing(const Bytes& body, int width, int height);

}  // namespace metafiletest
