// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "tools/canvas_controls.h"

namespace tools {

// The straight line: each move with the left button held continues the
// canvas's chain of segments from wherever its pen stands, and the overlay
// above the canvas spans from the press point to the pointer as a white box
// with a diagonal.
void lineDown(CanvasControls& controls, int x, int y);
void lineMove(CanvasControls& controls, int x, int y);

}  // namespace tools
