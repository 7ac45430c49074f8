// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "surface.h"

// Building the clip a surface's drawing honours (Surface::setClip).
namespace raster {

// One byte a pixel of a width x height picture, 1 where the inside of the
// closed contours (as Surface::fillArea takes them) is by `rule`.
std::vector<std::uint8_t> coverageMask(int width, int height, const Point* points, const std::size_t* counts,
                                       std::size_t contours, FillRule rule);

enum class ClipCombine { And, Or, Xor, Diff, Copy };

// The clip `current` (none: every pixel) combined with `area`, a mask of the
// same size; Copy takes `area` alone.
ClipMask combineClip(const ClipMask& current, std::vector<std::uint8_t> area, ClipCombine how);

}  // namespace raster
