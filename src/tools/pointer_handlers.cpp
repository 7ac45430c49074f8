#include "tools/pointer_handlers.h"

#include "app/tool_kind.h"
#include "app/unit1.h"
#include "colour/picker.h"
#include "forms/canvas.h"
#include "forms/menu.h"
#include "forms/picture_control.h"
#include "forms/status_bar.h"
#include "tools/freehand.h"

namespace tools {

using forms::ShiftFlag;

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
    case tkEraser: eraserDown(controls.image.canvas(), shift, x, y); break;
    case tkColorPicker: colour::colorPickerDown(controls.colours, shift, x, y); break;
    default: break;
    }
    controls.overlay.setVisible(true);
}

void imageMouseMove(CanvasControls& controls, forms::ShiftState shift, int x, int y) {
    controls.statusBar.setPanelText(1, QStringLiteral("%1,%2").arg(x).arg(y));
    if (!shift.testFlag(ShiftFlag::Left))
        return;
    switch (Unit1::currentTool) {
    case tkPen:
    case tkEraser: freehandMove(controls.image.canvas(), x, y); break;
    default: break;
    }
}

void imageMouseUp(CanvasControls&, int, int) {
    if (!Unit1::penDown)
        return;
    Unit1::penDown = false;
    // Pen and eraser have nothing to do at the release.
}

}  // namespace tools
