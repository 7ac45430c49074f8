// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// What the PNG chunk reader hands to the row decoder.

#include <array>
#include <cstddef>
#include <cstdint>

#include "pictures/picture.h"

namespace pictures::png {

enum ColourType : int { Grey = 0, Rgb = 2, Indexed = 3, GreyAlpha = 4, Rgba = 6 };

struct Format {
    int width = 0;
    int height = 0;
    int depth = 0;  // bits a sample
    int colourType = Grey;
    bool interlaced = false;
    // Palette as 0xAARRGGBB with the alpha of tRNS; entries not stored are opaque black.
    std::array<std::uint32_t, 256> palette{};
    // The tRNS colour of grey and RGB pictures, in samples at the picture's depth.
    bool hasKey = false;
    std::uint16_t key[3] = {0, 0, 0};

    int channels() const;
    int bitsPerPixel() const { return channels() * depth; }
};

// One interlace pass (or the whole picture): which pixels its rows hold.
struct Pass {
    int x0, y0, dx, dy;
    int width, height;
};

// The passes that hold pixels, in stored order.
int passesOf(const Format& f, Pass out[7]);

// Bytes of filtered data the picture needs: each row one filter byte more.
std::uint64_t rawBytes(const Format& f);

// Bytes of one row of `pixels` pixels, without its filter byte.
std::size_t rowBytes(const Format& f, int pixels);
// Undoes the filter of one stored row in place: `filtered` is its filter
// byte and `bytes` bytes, `prior` the pass's row before it unfiltered (null
// for its first row). False when the filter does not exist.
bool unfilterRow(const Format& f, std::uint8_t* filtered, const std::uint8_t* prior, std::size_t bytes);
// Pixel x of an unfiltered row.
std::uint32_t pixelOf(const Format& f, const std::uint8_t* row, int x);

// Undoes the row filters of every pass in place and writes the pixels.
// False when a row names a filter that does not exist.
bool decodeRows(const Format& f, std::uint8_t* raw, ArgbImage& image);

}  // namespace pictures::png
