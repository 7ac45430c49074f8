// SPDX-License-Identifier: GPL-3.0-or-later
#include "colour/picker.h"

#include "app/tool_kind.h"
#include "app/unit1.h"
#include "colour/current_colours.h"
#include "forms/canvas.h"
#include "forms/picture_control.h"

namespace colour {

// A point the picture does not cover reads as the invalid colour, which is
// kept as it is: it is what the canvas reports for such a point.
void colorPickerDown(ColourControls& controls, forms::ShiftState shift, int x, int y) {
    setColourByButtons(controls, shift, [&] { return controls.image.canvas().pixel(x, y); });
    Unit1::currentTool = tkPen;
}

}  // namespace colour
