// SPDX-License-Identifier: GPL-3.0-or-later
#include "colour/colour_dialog_command.h"

#include "app/unit1.h"
#include "colour/current_colours.h"
#include "forms/colour_dialog.h"
#include "forms/shape.h"

namespace colour {

// Passes a confirmed colour to the left colour and then to the selected swatch; cancelling returns
// before anything changes. No swatch is selected until one is pressed, hence the null test.
void editColour(ColourControls& controls) {
    if (!controls.colourDialog.execute())
        return;
    const raster::Colour chosen = controls.colourDialog.colour();
    setLeftColour(controls, chosen);
    if (Unit1::selectedSwatch != nullptr)
        Unit1::selectedSwatch->setBrushColour(chosen);
}

}  // namespace colour
