// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "colour/colour_controls.h"

namespace colour {

// 編輯色彩: the colour confirmed in the dialog becomes the left colour and the
// fill of the palette swatch pressed last, if any. The dialog opens on the
// colour it last confirmed, not on the left colour.
void editColour(ColourControls& controls);

}  // namespace colour
