// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "colour/colour_controls.h"
#include "forms/events.h"

namespace colour {

// A press on one of the 28 palette swatches, `sender`: it becomes the swatch
// the colour dialog redefines, whatever the button, and gives its colour to
// the left or right colour by the buttons held.
void shapeMouseDown(ColourControls& controls, forms::Sender sender, forms::ShiftState shift);

}  // namespace colour
