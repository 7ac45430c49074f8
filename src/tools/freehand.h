// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "forms/events.h"

namespace forms {
class Canvas;
}

namespace tools {

// The pen and the eraser: a press starts a chain of segments at the press
// point, each move with the left button held draws the next segment.
void penDown(int x, int y);
void eraserDown(forms::Canvas& canvas, forms::ShiftState shift, int x, int y);
void freehandMove(forms::Canvas& canvas, int x, int y);

}  // namespace tools
