// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "app/tool_kind.h"

namespace forms {
class Canvas;
}

namespace tools {

// Rectangle, rounded rectangle and ellipse: the press anchors the figure,
// the release draws it once between the press point and the release point,
// outlined with the pen and filled with the brush in force.
void boxShapeDown(int x, int y);
void boxShapeUp(forms::Canvas& canvas, ToolKind tool, int x, int y);

}  // namespace tools
