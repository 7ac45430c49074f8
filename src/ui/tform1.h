#pragma once

#include <memory>

#include "forms/button.h"
#include "forms/colour_dialog.h"
#include "forms/font_dialog.h"
#include "forms/form.h"
#include "forms/handler_table.h"
#include "forms/menu.h"
#include "forms/panel.h"
#include "forms/picture_control.h"
#include "forms/picture_dialog.h"
#include "forms/print_dialogs.h"
#include "forms/shape.h"
#include "forms/speed_button.h"
#include "forms/status_bar.h"
#include "forms/track_bar.h"
#include "tools/canvas_controls.h"

// The main window. Its controls, menus and dialogs are made by its form
// description (tform1_description.cpp) under the names the handlers use;
// the handlers live with their features and are bound by name.
class TForm1 : public forms::Form {
public:
    TForm1();
    ~TForm1() override;

    // Controls, in the order of the description.
    forms::PictureControl* Image;
    forms::PictureControl* VImage;
    forms::StatusBar* SBar;
    forms::Button* Button2;
    forms::Panel* ColorBox;
    forms::Panel* ToolBox;

    forms::SpeedButton *penBut, *lineBut, *rectangleBut, *roundrectBut, *ellispeBut, *polygonBut, *chcolor,
        *curveBut, *eraserBut, *SpeedButton9, *SpeedButton1, *SpeedButton2, *SpeedButton3, *SpeedButton5,
        *SpeedButton4, *SpeedButton6;
    forms::Panel* PenWidthBox;
    forms::TrackBar* PenWidth;

    forms::Shape *backShape, *rightShape, *leftShape;
    forms::Shape *Shape1, *Shape2, *Shape3, *Shape4, *Shape5, *Shape6, *Shape7, *Shape8, *Shape9, *Shape10,
        *Shape11, *Shape12, *Shape13, *Shape14, *Shape15, *Shape16, *Shape17, *Shape18, *Shape19, *Shape20,
        *Shape21, *Shape22, *Shape23, *Shape24, *Shape25, *Shape26, *Shape27, *Shape28;

    forms::MainMenu* MainMenu1;
    forms::MenuItem *nFile, *mFnew, *mFopen, *mFsave, *mFsaveas, *N1, *mFview, *mFprintsetup, *mFprint, *N2,
        *mFabreast, *mFcenter, *N4, *mFend;
    forms::MenuItem *mEdit, *mEreturn, *N3, *mEcut, *mEcopy, *mEpaste, *mEdelete, *mEall, *N5, *mEcopyto,
        *mEpastefrom;
    forms::MenuItem *mView, *mVtool, *mVcolor, *mVstatus, *mVword, *N6, *mVzoom, *mvZnormal, *mvZlarge, *mvZmore,
        *N7, *mvZshowlgrille, *mvZshowpic, *mpreView;
    forms::MenuItem *mImage, *mIturn, *mIdistort, *mIchcolor, *mIproperty, *mIclean, *mItransparent;
    forms::MenuItem *mColor, *mCedit, *mHelp, *mHabout;

    forms::PopupMenu* PopupMenu1;
    forms::MenuItem *pCut, *pCopy, *pPaste, *pSelcls, *pSelall, *N8, *pCopyto, *pPastefrom, *N9, *pTurn,
        *pTransparent, *pChcolor;

    forms::PictureDialog *OPDialog, *SPDialog;
    forms::FontDialog* FDialog;
    forms::ColourDialog* CDialog;
    forms::PrintDialog* PDialog;
    forms::PrinterSetupDialog* PSDialog;

    // Canvas pointer handlers (tools/).
    void ImageMouseDown(forms::Sender Sender, forms::MouseButton Button, forms::ShiftState Shift, int X, int Y);
    void ImageMouseMove(forms::Sender Sender, forms::ShiftState Shift, int X, int Y);
    void ImageMouseUp(forms::Sender Sender, forms::MouseButton Button, forms::ShiftState Shift, int X, int Y);

    // Tool buttons and the pen width (tools/).
    void penButClick(forms::Sender Sender);
    void lineButClick(forms::Sender Sender);
    void rectangleButClick(forms::Sender Sender);
    void roundrectButClick(forms::Sender Sender);
    void ellispeButClick(forms::Sender Sender);
    void polygonButClick(forms::Sender Sender);
    void chcolorClick(forms::Sender Sender);
    void eraserButClick(forms::Sender Sender);
    void curveButClick(forms::Sender Sender);
    void PenWidthChange(forms::Sender Sender);

    // Shell commands (ui/).
    void mVtoolClick(forms::Sender Sender);
    void mVcolorClick(forms::Sender Sender);
    void mVstatusClick(forms::Sender Sender);
    void FormMouseMove(forms::Sender Sender, forms::ShiftState Shift, int X, int Y);
    void mHaboutClick(forms::Sender Sender);
    void mFendClick(forms::Sender Sender);

    // Picture commands (document/).
    void mEcopytoClick(forms::Sender Sender);
    void mEpastefromClick(forms::Sender Sender);
    void mFprintsetupClick(forms::Sender Sender);
    void mFprintClick(forms::Sender Sender);

    static const forms::HandlerTable<TForm1>& handlers();

private:
    // The form description, in named steps.
    void createControls();
    void createToolBox();
    void createColourBox();
    void createMenus();
    void createContextMenu();
    void createDialogs();
    void bindEvents();

    std::unique_ptr<tools::CanvasControls> canvasControls_;
};

extern TForm1* Form1;
