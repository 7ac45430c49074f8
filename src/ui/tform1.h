// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <memory>

#include "forms/button.h"
#include "forms/colour_dialog.h"
#include "forms/font_dialog.h"
#include "forms/form.h"
#include "forms/menu.h"
#include "forms/panel.h"
#include "forms/picture_control.h"
#include "forms/picture_dialog.h"
#include "forms/print_dialogs.h"
#include "forms/shape.h"
#include "forms/speed_button.h"
#include "forms/status_bar.h"
#include "forms/track_bar.h"
#include "app/tool_kind.h"
#include "document/file_commands.h"
#include "document/picture_commands.h"
#include "colour/colour_controls.h"
#include "colour/colour_dialog_command.h"
#include "colour/fills.h"
#include "colour/palette.h"
#include "tools/canvas_controls.h"
#include "tools/pointer_handlers.h"
#include "tools/tool_selection.h"

// The main window. Its controls, menus and dialogs are made by its form
// description (tform1_description.cpp) under the names the handlers use;
// the handlers below are bound there and do their work in their features.
class TForm1 : public forms::Form {
public:
    // Creates the controls before the bundles, because each bundle is filled by dereferencing
    // control pointers. A handler that goes through canvas(), colours() or documentControls() can
    // run only once its bundle exists.
    TForm1();
    // Releases the three bundles through their unique_ptrs. The raw control pointers below are not
    // deleted by this class; each object is given a parent or owner when it is made.
    ~TForm1() override;

    // Controls, in the order of the description.
    forms::PictureControl* Image;
    // The line tool's overlay: a sibling of Image, placed in the same client coordinates, so
    // lineDown adds Image's position to the pointer's. Hidden until the first press on the canvas.
    forms::PictureControl* VImage;
    forms::StatusBar* SBar;
    forms::Button* Button2;
    forms::Panel* ColorBox;
    forms::Panel* ToolBox;

    // The first nine have click handlers that choose a tool. The SpeedButton fields are laid out
    // in the same grid but get no handler in bindEvents.
    forms::SpeedButton *penBut, *lineBut, *rectangleBut, *roundrectBut, *ellispeBut, *polygonBut, *chcolor,
        *curveBut, *eraserBut, *SpeedButton9, *SpeedButton1, *SpeedButton2, *SpeedButton3, *SpeedButton5,
        *SpeedButton4, *SpeedButton6;
    // Holds the PenWidth track bar. chooseTool shows it for the line, the eraser and the curve and
    // hides it for the others.
    forms::Panel* PenWidthBox;
    forms::TrackBar* PenWidth;

    // leftShape and rightShape are handed to the colour code through ColourControls; backShape is
    // the larger square behind them.
    forms::Shape *backShape, *rightShape, *leftShape;
    // Filled through the member pointers in kSwatches, so adding or renaming a swatch means
    // changing that table too.
    forms::Shape *Shape1, *Shape2, *Shape3, *Shape4, *Shape5, *Shape6, *Shape7, *Shape8, *Shape9, *Shape10,
        *Shape11, *Shape12, *Shape13, *Shape14, *Shape15, *Shape16, *Shape17, *Shape18, *Shape19, *Shape20,
        *Shape21, *Shape22, *Shape23, *Shape24, *Shape25, *Shape26, *Shape27, *Shape28;

    forms::MainMenu* MainMenu1;
    forms::MenuItem *nFile, *mFnew, *mFopen, *mFsave, *mFsaveas, *N1, *mFview, *mFprintsetup, *mFprint, *N2,
        *mFabreast, *mFcenter, *N4, *mFend;
    // mEcopyto starts disabled and is handed to the canvas handlers, which enable it at a press.
    forms::MenuItem *mEdit, *mEreturn, *N3, *mEcut, *mEcopy, *mEpaste, *mEdelete, *mEall, *N5, *mEcopyto,
        *mEpastefrom;
    // mVtool, mVcolor, mVstatus and mVword are check items. The constructor ticks all four, and
    // the first three have handlers that show or hide a part of the window.
    forms::MenuItem *mView, *mVtool, *mVcolor, *mVstatus, *mVword, *N6, *mVzoom, *mvZnormal, *mvZlarge, *mvZmore,
        *N7, *mvZshowlgrille, *mvZshowpic, *mpreView;
    forms::MenuItem *mImage, *mIturn, *mIdistort, *mIchcolor, *mIproperty, *mIclean, *mItransparent;
    forms::MenuItem *mColor, *mCedit, *mHelp, *mHabout;

    forms::PopupMenu* PopupMenu1;
    forms::MenuItem *pCut, *pCopy, *pPaste, *pSelcls, *pSelall, *N8, *pCopyto, *pPastefrom, *N9, *pTurn,
        *pTransparent, *pChcolor;

    // Each serves two features: OPDialog opens documents and supplies the paste source, SPDialog
    // saves documents and takes the copied picture. A setting changed for one use also applies to
    // the other.
    forms::PictureDialog *OPDialog, *SPDialog;
    forms::FontDialog* FDialog;
    // Shared by reference with the colour code through ColourControls.
    forms::ColourDialog* CDialog;
    forms::PrintDialog* PDialog;
    forms::PrinterSetupDialog* PSDialog;

    // The event handlers, one line each: the description binds them by
    // member pointer, and each hands its work to its feature folder.
    using Sender = forms::Sender;
    using MouseButton = forms::MouseButton;
    using ShiftState = forms::ShiftState;

    // Canvas pointer handlers and the tool box (tools/).
    void ImageMouseDown(Sender, MouseButton, ShiftState Shift, int X, int Y) { tools::imageMouseDown(canvas(), Shift, X, Y); }
    // Bound to Image, so X and Y are handed on unchanged as picture-control coordinates.
    void ImageMouseMove(Sender, ShiftState Shift, int X, int Y) { tools::imageMouseMove(canvas(), Shift, X, Y); }
    // The button and shift state are dropped: imageMouseUp relies on Unit1::penDown instead.
    void ImageMouseUp(Sender, MouseButton, ShiftState, int X, int Y) { tools::imageMouseUp(canvas(), X, Y); }
    void ImageDblClick(Sender) { tools::imageDblClick(canvas()); }
    void penButClick(Sender) { tools::chooseTool(canvas(), tkPen); }
    void lineButClick(Sender) { tools::chooseTool(canvas(), tkLine); }
    void rectangleButClick(Sender) { tools::chooseTool(canvas(), tkRectangle); }
    void roundrectButClick(Sender) { tools::chooseTool(canvas(), tkRoundRect); }
    void ellispeButClick(Sender) { tools::chooseTool(canvas(), tkEllipse); }
    void polygonButClick(Sender) { tools::chooseTool(canvas(), tkPolygon); }
    // Despite its name, this makes the colour picker the active tool; no colour changes until the
    // canvas is pressed.
    void chcolorClick(Sender) { tools::chooseTool(canvas(), tkColorPicker); }
    void eraserButClick(Sender) { tools::chooseTool(canvas(), tkEraser); }
    void curveButClick(Sender) { tools::chooseTool(canvas(), tkCurve); }
    void PenWidthChange(Sender) { tools::penWidthChange(canvas()); }

    // Colours and fills (colour/).
    void Shape1MouseDown(Sender sender, MouseButton, ShiftState Shift, int, int) { colour::shapeMouseDown(colours(), sender, Shift); }
    // The menu route to the colour dialog.
    void mCeditClick(Sender) { colour::editColour(colours()); }
    void mIcleanClick(Sender) { colour::cleanImage(colours()); }
    void Button2Click(Sender) { colour::fillTest(colours()); }

    // The document and its files (document/).
    void mFnewClick(Sender) { document::newDocument(documentControls()); }
    void mFopenClick(Sender) { document::openDocument(documentControls()); }
    void mFsaveClick(Sender) { document::saveDocument(documentControls()); }
    void mFsaveasClick(Sender) { document::saveDocumentAs(documentControls()); }
    // The answer goes back through CanClose, which is passed by reference.
    void FormCloseQuery(Sender, bool& CanClose) { document::closeQuery(documentControls(), CanClose); }
    void mEcopytoClick(Sender) { document::copyPictureTo(*SPDialog, *Image); }
    void mEpastefromClick(Sender) { document::pastePictureFrom(*OPDialog, *Image); }
    void mFprintsetupClick(Sender) { document::setUpPrinter(*PSDialog); }
    void mFprintClick(Sender) {}  // printing is not offered: the item does nothing

    // Shell commands (ui/shell_commands.cpp).
    void mVtoolClick(Sender);
    void mVcolorClick(Sender);
    void mVstatusClick(Sender);
    // Bound to the form itself, apart from the canvas's own move handler.
    void FormMouseMove(Sender, ShiftState, int, int);
    void mHaboutClick(Sender);
    void mFendClick(Sender);

private:
    // The form description, in named steps.
    void createControls();
    // The create steps and bindEvents run once, from createControls, after the panels they fill
    // exist.
    void createToolBox();
    void createColourBox();
    void createMenus();
    void createContextMenu();
    void createDialogs();
    void bindEvents();

    // Dereferences without a test, so it must not be called before the constructor has made the
    // bundle. The same holds for the two accessors below.
    tools::CanvasControls& canvas() { return *canvasControls_; }
    std::unique_ptr<tools::CanvasControls> canvasControls_;
    colour::ColourControls& colours() { return *colourControls_; }
    std::unique_ptr<colour::ColourControls> colourControls_;
    document::DocumentControls& documentControls() { return *documentControls_; }
    // Also refers to the form itself, so the bundle must not outlive the window.
    std::unique_ptr<document::DocumentControls> documentControls_;
};

extern TForm1* Form1;
