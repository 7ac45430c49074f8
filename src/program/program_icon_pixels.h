// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <vector>

// One size of the program's icon: `size` x `size` premultiplied ARGB words,
// row by row, made from the theme's PNG of that size when the program is
// built.
struct IconPixels {
    int size;
    const std::uint32_t* argb;
};

// The sizes built into the program, smallest first.
const std::vector<IconPixels>& programIconPixels();
