// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "app/tool_kind.h"
#include "raster/surface.h"

namespace forms {
class Shape;
}

// The editor state that every handler of the main window shares: plain
// module-level variables, given their initial values before main() runs.
namespace Unit1 {

extern ToolKind currentTool;
extern bool penDown;
extern bool askFileName;
extern bool saved;
extern std::int32_t pressCount;
extern std::int32_t dragMoved;
extern std::int32_t releaseCount;
extern raster::Colour leftColor;
extern raster::Colour rightColor;
extern raster::Point lastPoint;
extern std::vector<raster::Point> polyPoints;
extern std::array<raster::Point, 4> bezierPoints;
extern forms::Shape* selectedSwatch;

// Gives every variable its initial value. Runs once during static
// initialisation; tests run it again to start from a fresh state.
void initialization();

}  // namespace Unit1
