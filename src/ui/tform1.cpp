#include "ui/tform1.h"

TForm1* Form1 = nullptr;

TForm1::TForm1() {
    createControls();
    canvasControls_.reset(new tools::CanvasControls{*Image, *VImage, *mEcopyto, *SBar, *PenWidthBox, *PenWidth});

    setDoubleBuffered(true);
    mVtool->setChecked(true);
    mVcolor->setChecked(true);
    mVstatus->setChecked(true);
    mVword->setChecked(true);
    mEcopyto->setEnabled(false);
    setWindowTitle(QStringLiteral("未命名檔案"));
}

TForm1::~TForm1() = default;

const forms::HandlerTable<TForm1>& TForm1::handlers() {
    static const forms::HandlerTable<TForm1> table{
        {"ImageMouseDown", &TForm1::ImageMouseDown},
        {"ImageMouseMove", &TForm1::ImageMouseMove},
        {"ImageMouseUp", &TForm1::ImageMouseUp},
        {"penButClick", &TForm1::penButClick},
        {"lineButClick", &TForm1::lineButClick},
        {"rectangleButClick", &TForm1::rectangleButClick},
        {"roundrectButClick", &TForm1::roundrectButClick},
        {"ellispeButClick", &TForm1::ellispeButClick},
        {"polygonButClick", &TForm1::polygonButClick},
        {"chcolorClick", &TForm1::chcolorClick},
        {"eraserButClick", &TForm1::eraserButClick},
        {"curveButClick", &TForm1::curveButClick},
        {"PenWidthChange", &TForm1::PenWidthChange},
        {"mVtoolClick", &TForm1::mVtoolClick},
        {"mVcolorClick", &TForm1::mVcolorClick},
        {"mVstatusClick", &TForm1::mVstatusClick},
        {"FormMouseMove", &TForm1::FormMouseMove},
        {"mHaboutClick", &TForm1::mHaboutClick},
        {"mFendClick", &TForm1::mFendClick},
        {"mEcopytoClick", &TForm1::mEcopytoClick},
        {"mEpastefromClick", &TForm1::mEpastefromClick},
        {"mFprintsetupClick", &TForm1::mFprintsetupClick},
        {"mFprintClick", &TForm1::mFprintClick},
    };
    return table;
}
