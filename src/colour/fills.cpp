// SPDX-License-Identifier: GPL-3.0-or-later
#include "colour/fills.h"

#include "forms/canvas.h"
#include "forms/picture_control.h"
#include "forms/shape.h"

namespace colour {

namespace {
// Both fills start on the top row; a picture of ten pixels' width or less
// does not reach it, and nothing is filled.
constexpr int kStartX = 10;
constexpr int kStartY = 0;
constexpr raster::Colour kRed = 0x0000FF;
}  // namespace

// Neither fill marks the document changed: only canvas presses do.
void cleanImage(ColourControls& controls) {
    const raster::Colour border = controls.rightShape.brushColour();
    controls.image.canvas().floodFillBorder(kStartX, kStartY, border);
}

void fillTest(ColourControls& controls) {
    forms::Canvas& canvas = controls.image.canvas();
    canvas.setBrushColour(kRed);
    canvas.floodFillBorder(kStartX, kStartY, kRed);
}

}  // namespace colour
