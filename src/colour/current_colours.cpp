// SPDX-License-Identifier: GPL-3.0-or-later
#include "colour/current_colours.h"

#include "app/unit1.h"
#include "forms/shape.h"

namespace colour {

// Keeps each current colour and its shape in step by writing the variable and then painting from
// it; assigning the Unit1 variables directly would leave the shape showing the old colour.
void setLeftColour(ColourControls& controls, raster::Colour colour) {
    Unit1::leftColor = colour;
    controls.leftShape.setBrushColour(Unit1::leftColor);
}

void setRightColour(ColourControls& controls, raster::Colour colour) {
    Unit1::rightColor = colour;
    controls.rightShape.setBrushColour(Unit1::rightColor);
}

}  // namespace colour
