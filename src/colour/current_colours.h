// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "colour/colour_controls.h"
#include "forms/events.h"
#include "raster/surface.h"

namespace colour {

// Sets the left or the right colour, and its swatch with it, by the buttons
// held at a press: the left button first, then the right; the middle button
// alone sets neither. `colourOf` is asked only when a colour is set, so a
// middle press never reads the picture.
template <class ColourOf>
void setColourByButtons(ColourControls& controls, forms::ShiftState shift, ColourOf colourOf);

void setLeftColour(ColourControls& controls, raster::Colour colour);
void setRightColour(ColourControls& controls, raster::Colour colour);

template <class ColourOf>
void setColourByButtons(ColourControls& controls, forms::ShiftState shift, ColourOf colourOf) {
    if (shift.testFlag(forms::ShiftFlag::Left))
        setLeftColour(controls, colourOf());
    else if (shift.testFlag(forms::ShiftFlag::Right))
        setRightColour(controls, colourOf());
}

}  // namespace colour
