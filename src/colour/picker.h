// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "colour/colour_controls.h"
#include "forms/events.h"

namespace colour {

// The colour picker's press on the canvas: the pixel at (x, y) becomes the
// left or right colour by the buttons held, and the pen becomes the active
// tool without its button (the picker's button stays down, the pen keeps
// its width).
void colorPickerDown(ColourControls& controls, forms::ShiftState shift, int x, int y);

}  // namespace colour
