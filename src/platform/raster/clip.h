// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "surface.h"

// Building the clip a surface's drawing honours (Surface::setClip).
namespace raster {

// The pixels of a width x height picture inside the closed contours (as
// Surface::fillArea takes them) by `rule`.
ClipArea coverageArea(int width, int height, const Point* points, const std::size_t* counts, std::size_t contours,
                      FillRule rule);

enum class ClipCombine { And, Or, Xor, Diff, Copy };

// The clip `current` (none: every pixel) combined with `area`, of the same
// size; Copy takes `area` alone.
ClipMask combineClip(const ClipMask& current, ClipArea area, ClipCombine how);

}  // namespace raster
