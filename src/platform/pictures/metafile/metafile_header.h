// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <cstdint>

#include "pictures/picture_limit.h"
#include "pictures/result.h"

// The fixed headers of the two metafile forms, as the reader checks them and
// the players and the writer use them. Parsing assumes a file readMetafile
// has accepted; the values are still range-checked where they are used.
namespace pictures::metafile {

inline const char kInvalidMetafile[] = "Metafile is not valid";

inline constexpr std::uint32_t kPlaceableKey = 0x9AC6CDD7u;
inline constexpr std::size_t kPlaceableHeaderSize = 22;
inline constexpr std::size_t kWmfHeaderSize = 18;
inline constexpr std::uint32_t kEmfSignature = 0x464D4520u;  // " EMF"

// Shown sizes of more than maxPicturePixels() pixels are refused rather
// than rendered, as bitmaps of that size are; what playback then does within
// that size is bounded by its work budget.

struct Rect32 {
    std::int32_t left = 0, top = 0, right = 0, bottom = 0;
};

struct EmfHeader {
    Rect32 bounds;               // device pixels of the recording device
    Rect32 frame;                // 0.01 mm
    std::uint32_t headerSize = 0;
    std::uint32_t fileBytes = 0;  // nBytes
    std::uint32_t handles = 0;
    double devicePixelsPerMmX = 1;  // the recording device's resolution
    double devicePixelsPerMmY = 1;
};

struct PlaceableHeader {
    std::int16_t left = 0, top = 0, right = 0, bottom = 0;  // logical units
    std::uint16_t unitsPerInch = 0;
    std::uint32_t fileWords = 0;  // METAHEADER size in 16-bit words
    std::uint16_t objects = 0;
};

// Both return the message of why the header is refused, or an empty status.
Result<void> parseEmfHeader(const std::uint8_t* data, std::size_t size, EmfHeader& out);
Result<void> parsePlaceableHeader(const std::uint8_t* data, std::size_t size, PlaceableHeader& out);

// Little-endian reads for code that has already checked its bounds.
inline std::uint16_t le16(const std::uint8_t* p) { return std::uint16_t(p[0] | p[1] << 8); }
inline std::uint32_t le32(const std::uint8_t* p) {
    return std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16 |
           std::uint32_t(p[3]) << 24;
}

}  // namespace pictures::metafile
