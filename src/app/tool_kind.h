// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>

// The tool numbers held in Unit1::currentTool.
enum ToolKind : std::int32_t {
    tkPen = 1,
    tkLine = 2,
    tkRectangle = 3,
    tkRoundRect = 4,
    tkEllipse = 5,
    tkPolygon = 6,
    tkColorPicker = 7,
    tkEraser = 8,
    tkCurve = 9,
};
