// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

namespace forms {
class Canvas;
}

namespace tools {

// The curve: one cubic Bézier in three drags (end points, then the control
// point at the end, then the one at the start). Each move draws over the
// last preview in white and the new one in blue, straight into the picture;
// the releases of the second and third drags leave red marks. After the
// third release nothing is drawn until the tool is chosen again.
void curveDown(int x, int y);
void curveMove(forms::Canvas& canvas, int x, int y);
void curveUp(forms::Canvas& canvas, int x, int y);

}  // namespace tools
