// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/pointer_handlers.h"

#include "app/tool_kind.h"
#include "app/unit1.h"
#include "colour/picker.h"
#include "forms/canvas.h"
#include "forms/menu.h"
#include "forms/picture_control.h"
#include "forms/status_bar.h"
#include "tools/box_shapes.h"
#include "tools/curve_tool.h"
#include "tools/freehand.h"
#include "tools/line_tool.h"
#include "tools/polygon_tool.h"

namespace tools {

using forms::ShiftFlag;

// Carries canvas presses, moves, releases and double clicks to the tool in Unit1::currentTool. A
// press first updates the document flags and pen colour, so the tool can still override them.
// Moves test the left button, while releases test the penDown flag that a tool sets at its press.
void imageMouseDown(CanvasControls& controls, forms::ShiftState shift, int x, int y) {
    controls.copyTo.setEnabled(true);
    Unit1::saved = false;
    Unit1::askFileName = false;
    // The buttons held decide the colour, never the button just pressed.
    if (shift.testFlag(ShiftFlag::Left))
        controls.image.canvas().setPenColour(Unit1::leftColor);
    else if (shift.testFlag(ShiftFlag::Right))
        controls.image.canvas().setPenColour(Unit1::rightColor);

    switch (Unit1::currentTool) {
    case tkPen: penDown(x, y); break;
    case tkLine: lineDown(controls, x, y); break;
    case tkRectangle:
    case tkRoundRect:
    case tkEllipse: boxShapeDown(x, y); break;
    case tkPolygon: polygonDown(controls.image.canvas(), x, y); break;
    // eraserDown runs after the colour choice above and replaces it: a left press ends with
    // rightColor in the pen, not leftColor.
    case tkEraser: eraserDown(controls.image.canvas(), shift, x, y); break;
    case tkColorPicker: colour::colorPickerDown(controls.colours, shift, x, y); break;
    case tkCurve: curveDown(x, y); break;
    default: break;
    }
    // Shown whichever tool was pressed. It comes after the switch so that lineDown has already
    // moved the overlay to the press point.
    controls.overlay.setVisible(true);
}

void imageMouseMove(CanvasControls& controls, forms::ShiftState shift, int x, int y) {
    controls.statusBar.setPanelText(1, QStringLiteral("%1,%2").arg(x).arg(y));
    // A drag with the right button alone updates the coordinates but draws nothing.
    if (!shift.testFlag(ShiftFlag::Left))
        return;
    switch (Unit1::currentTool) {
    case tkPen:
    case tkEraser: freehandMove(controls.image.canvas(), x, y); break;
    case tkLine: lineMove(controls, x, y); break;
    case tkCurve: curveMove(controls.image.canvas(), x, y); break;
    default: break;
    }
}

// The release of a press whose own release went elsewhere is handled here
// too, by whatever tool is active now.
void imageMouseUp(CanvasControls& controls, int x, int y) {
    // polygonDown leaves this flag alone, so a polygon press that found it clear has its release
    // end here.
    if (!Unit1::penDown)
        return;
    // Cleared before the switch, so a second release without a new press does nothing.
    Unit1::penDown = false;
    switch (Unit1::currentTool) {
    case tkRectangle:
    case tkRoundRect:
    case tkEllipse: boxShapeUp(controls.image.canvas(), Unit1::currentTool, x, y); break;
    case tkCurve: curveUp(controls.image.canvas(), x, y); break;
    default: break;
    }
}

// Whatever tool is active, a left double click closes the polygon.
void imageDblClick(CanvasControls& controls) {
    closePolygon(controls.image.canvas());
}

}  // namespace tools
