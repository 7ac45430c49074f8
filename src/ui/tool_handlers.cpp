// The canvas and tool-box handlers of the main window; the tools do the work.
#include "tools/pointer_handlers.h"
#include "tools/tool_selection.h"
#include "ui/tform1.h"

// Hands canvas and tool-box events to the tools, along with the one canvasControls_ they share,
// which must be set before an event arrives. The pressed button is dropped here; Shift is what
// tells the tools which are held.
void TForm1::ImageMouseDown(forms::Sender, forms::MouseButton, forms::ShiftState Shift, int X, int Y) {
    tools::imageMouseDown(*canvasControls_, Shift, X, Y);
}

void TForm1::ImageMouseMove(forms::Sender, forms::ShiftState Shift, int X, int Y) {
    tools::imageMouseMove(*canvasControls_, Shift, X, Y);
}

// Button and Shift are both dropped, so a right or middle release advances a curve just as a left
// one does.
void TForm1::ImageMouseUp(forms::Sender, forms::MouseButton, forms::ShiftState, int X, int Y) {
    tools::imageMouseUp(*canvasControls_, X, Y);
}

void TForm1::penButClick(forms::Sender) { tools::chooseTool(*canvasControls_, tkPen); }
void TForm1::lineButClick(forms::Sender) { tools::chooseTool(*canvasControls_, tkLine); }
void TForm1::rectangleButClick(forms::Sender) { tools::chooseTool(*canvasControls_, tkRectangle); }
void TForm1::roundrectButClick(forms::Sender) { tools::chooseTool(*canvasControls_, tkRoundRect); }
void TForm1::ellispeButClick(forms::Sender) { tools::chooseTool(*canvasControls_, tkEllipse); }
void TForm1::polygonButClick(forms::Sender) { tools::chooseTool(*canvasControls_, tkPolygon); }
void TForm1::chcolorClick(forms::Sender) { tools::chooseTool(*canvasControls_, tkColorPicker); }
void TForm1::eraserButClick(forms::Sender) { tools::chooseTool(*canvasControls_, tkEraser); }
// Clicking this again mid-curve resets the press and release counts to 0; the last preview stays
// in the picture.
void TForm1::curveButClick(forms::Sender) { tools::chooseTool(*canvasControls_, tkCurve); }
void TForm1::PenWidthChange(forms::Sender) { tools::penWidthChange(*canvasControls_); }
