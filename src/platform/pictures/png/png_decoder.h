// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "pictures/picture.h"
#include "pictures/result.h"

namespace pictures {

inline constexpr std::uint8_t kPngSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};

// Decodes a PNG file into straight-alpha pixels. Contents that are not a
// valid PNG give `notValid`; data that ends early gives "Stream read error".
// Throws std::bad_alloc when memory cannot hold the picture.
Result<ArgbImage> decodePng(const std::uint8_t* data, std::size_t size, const std::string& notValid);

// As decodePng, with the same errors, but keeping only the pixels at the
// rows and columns `sample` picks (ascending) for the picture's width and
// height: the rows are decoded as the data inflates, two at a time, and the
// result is columns x rows pixels.
struct PngSamples {
    std::vector<int> columns, rows;
};
Result<ArgbImage> decodePngSampled(const std::uint8_t* data, std::size_t size, const std::string& notValid,
                                   const std::function<PngSamples(int, int)>& sample);

}  // namespace pictures
