// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// stb_image and stb_image_write behind a small interface, with an allocator
// that can keep its large block between loads, as the other contenders'
// reused-buffer figures do.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace benchstb {

// When on, the large block a load allocates is kept after it is freed and
// handed out again by the next load of the same size or smaller.
void reuseLargeBlocks(bool on);

// RGBA pixels, four bytes each; null on failure. Release with release().
unsigned char* loadRgba(const std::uint8_t* data, std::size_t size, int* width, int* height);
void release(unsigned char* pixels);

// Writes a BMP file of `channels`-byte pixels into `out`.
bool writeBmp(int width, int height, int channels, const unsigned char* pixels, std::vector<std::uint8_t>& out);

}  // namespace benchstb
