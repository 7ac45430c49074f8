// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/freehand.h"

#include "app/unit1.h"
#include "forms/canvas.h"

namespace tools {

using forms::ShiftFlag;

void penDown(int x, int y) {
    Unit1::penDown = true;
    Unit1::lastPoint = {x, y};
}

// The eraser paints in the right colour with the left button. A right press
// switches the canvas to drawing inverted colours, for good: nothing sets
// the mode back until the picture is replaced.
void eraserDown(forms::Canvas& canvas, forms::ShiftState shift, int x, int y) {
    Unit1::penDown = true;
    Unit1::lastPoint = {x, y};
    if (shift.testFlag(ShiftFlag::Left)) {
        canvas.setPenColour(Unit1::rightColor);
    } else if (shift.testFlag(ShiftFlag::Right)) {
        canvas.setPenMode(forms::PenMode::NotCopy);
        canvas.setPenColour(Unit1::leftColor);
    }
}

void freehandMove(forms::Canvas& canvas, int x, int y) {
    canvas.moveTo(Unit1::lastPoint.x, Unit1::lastPoint.y);
    canvas.lineTo(x, y);
    Unit1::lastPoint = {x, y};
}

}  // namespace tools
