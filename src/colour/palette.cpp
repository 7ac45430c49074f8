// SPDX-License-Identifier: GPL-3.0-or-later
#include "colour/palette.h"

#include "app/unit1.h"
#include "colour/current_colours.h"
#include "forms/shape.h"

namespace colour {

// Records the pressed swatch, then lets the buttons held decide which current colour takes its
// fill. A sender that is null or not a Shape changes nothing.
void shapeMouseDown(ColourControls& controls, forms::Sender sender, forms::ShiftState shift) {
    auto* swatch = dynamic_cast<forms::Shape*>(sender);
    if (swatch == nullptr)
        return;
    Unit1::selectedSwatch = swatch;
    setColourByButtons(controls, shift, [swatch] { return swatch->brushColour(); });
}

}  // namespace colour
