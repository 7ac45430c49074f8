// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/unit1.h"

#include "app/tool_kind.h"

namespace Unit1 {

// Defines the editor state that the handlers share and sets it all in one function, which serves
// both program start and later resets. A variable added here needs a line in initialization() too,
// or a reset would leave its old value.
ToolKind currentTool;
bool penDown;
bool askFileName;
bool saved;
std::int32_t pressCount;
std::int32_t dragMoved;
std::int32_t releaseCount;
raster::Colour leftColor;
raster::Colour rightColor;
raster::Point lastPoint;
std::vector<raster::Point> polyPoints;
std::array<raster::Point, 4> bezierPoints;
forms::Shape* selectedSwatch;

void initialization() {
    currentTool = tkPen;
    penDown = false;
    askFileName = true;
    // Starting as saved lets New, Open and the close check go ahead without asking.
    saved = true;
    pressCount = 0;
    dragMoved = 0;
    releaseCount = 0;
    leftColor = 0x000000;
    rightColor = 0xFFFFFF;
    lastPoint = {0, 0};
    polyPoints.clear();
    bezierPoints = {};
    selectedSwatch = nullptr;
}

namespace {
// Defined after the variables, so it runs after their own initialisation.
const struct ModuleInitialisation {
    ModuleInitialisation() { initialization(); }
} moduleInitialisation;
}  // namespace

}  // namespace Unit1
