// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "forms/events.h"
#include "tools/canvas_controls.h"

namespace tools {

// The canvas's press, move and release handlers: the steps common to every
// tool around a switch on the active tool. The double click has no such
// switch.
void imageMouseDown(CanvasControls& controls, forms::ShiftState shift, int x, int y);
void imageMouseMove(CanvasControls& controls, forms::ShiftState shift, int x, int y);
void imageMouseUp(CanvasControls& controls, int x, int y);
void imageDblClick(CanvasControls& controls);

}  // namespace tools
