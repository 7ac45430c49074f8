// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "app/tool_kind.h"
#include "tools/canvas_controls.h"

namespace tools {

// What a tool button does: makes its tool active, sets or keeps the canvas
// pen width, and shows the pen-width panel for the tools that use it.
void chooseTool(CanvasControls& controls, ToolKind tool);

// The track bar moved: its position becomes the pen width, whatever the tool.
void penWidthChange(CanvasControls& controls);

}  // namespace tools
