// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/polygon_tool.h"

#include "app/unit1.h"
#include "forms/canvas.h"

namespace tools {

// The point is kept before the drawing, so a canvas that cannot be drawn on
// still collects it. When memory runs out the list keeps what it had.
void polygonDown(forms::Canvas& canvas, int x, int y) {
    Unit1::polyPoints.push_back({x, y});
    canvas.polyline(Unit1::polyPoints);
}

// The list is never emptied: the next polygon continues this one.
void closePolygon(forms::Canvas& canvas) {
    canvas.polygon(Unit1::polyPoints);
}

}  // namespace tools
