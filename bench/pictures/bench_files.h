// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <vector>

namespace benchfiles {

constexpr int kSide = 8192;

// 8192 x 8192 BMP files built once in memory: 24 bits a pixel, and 8 bits
// a pixel with a full colour table.
const std::vector<std::uint8_t>& bmp24();
const std::vector<std::uint8_t>& bmp8();

}  // namespace benchfiles
