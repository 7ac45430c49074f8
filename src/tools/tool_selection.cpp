// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/tool_selection.h"

#include "app/unit1.h"
#include "forms/canvas.h"
#include "forms/panel.h"
#include "forms/picture_control.h"
#include "forms/track_bar.h"

namespace tools {

namespace {

// Makes a tool active and decides where its pen width comes from. widthRule sorts the tools into
// three cases, which chooseTool uses both to set the width and to show or hide the track bar's
// panel.
enum class WidthRule { Keep, One, TrackBar };

WidthRule widthRule(ToolKind tool) {
    switch (tool) {
    case tkPen: return WidthRule::One;
    case tkLine:
    case tkEraser:
    case tkCurve: return WidthRule::TrackBar;
    // The other tools inherit the current width: after the line at 5, a rectangle also gets 5;
    // after the pen it gets 1.
    default: return WidthRule::Keep;
    }
}

}  // namespace

void chooseTool(CanvasControls& controls, ToolKind tool) {
    Unit1::currentTool = tool;
    // Choosing the curve again also restarts it, dropping the count of drags already made.
    if (tool == tkCurve) {
        Unit1::pressCount = 0;
        Unit1::releaseCount = 0;
        Unit1::dragMoved = 0;
    }
    const WidthRule rule = widthRule(tool);
    if (rule == WidthRule::One)
        controls.image.canvas().setPenWidth(1);
    else if (rule == WidthRule::TrackBar)
        controls.image.canvas().setPenWidth(controls.penWidth.position());
    // The panel goes with the tools whose width comes from the track bar.
    controls.penWidthBox.setVisible(rule == WidthRule::TrackBar);
}

void penWidthChange(CanvasControls& controls) {
    controls.image.canvas().setPenWidth(controls.penWidth.position());
}

}  // namespace tools
