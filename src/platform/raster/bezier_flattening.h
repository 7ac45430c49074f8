// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <vector>

#include "surface.h"

namespace raster {

// The polyline Surface::polyBezier strokes for `points` (a start point, then
// three points a cubic segment): the start and every flattened piece's end,
// each on its pixel. Empty unless the points make whole segments. Played
// paths flatten their curves by it as well.
std::vector<Point> flattenBezier(const Point* points, std::size_t count);

}  // namespace raster
