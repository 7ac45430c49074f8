// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "colour/colour_controls.h"

namespace colour {

// 清除影像: a border fill from (10, 0) with the right colour as the border
// and the canvas brush, whatever it is now, as the paint.
void cleanImage(ColourControls& controls);

// Button2: turns the canvas brush red, for good, and border-fills from
// (10, 0) with red as the border.
void fillTest(ColourControls& controls);

}  // namespace colour
