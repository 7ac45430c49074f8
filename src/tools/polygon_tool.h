// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

namespace forms {
class Canvas;
}

namespace tools {

// The polygon: every press, with any button, adds its point to the one list
// kept since start-up and draws the open polyline through the whole list; a
// double click, whatever the tool, fills the polygon through the whole list.
void polygonDown(forms::Canvas& canvas, int x, int y);
void closePolygon(forms::Canvas& canvas);

}  // namespace tools
