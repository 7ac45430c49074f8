// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/tform1.h"

// Builds the main window: the controls first, then the three bundles of references that the
// handlers work through, then the start-up settings.
TForm1* Form1 = nullptr;

TForm1::TForm1() {
    createControls();
    colourControls_.reset(new colour::ColourControls{*Image, *leftShape, *rightShape, *CDialog});
    // Takes a reference to *colourControls_, so that bundle must already exist.
    canvasControls_.reset(
        new tools::CanvasControls{*Image, *VImage, *mEcopyto, *SBar, *PenWidthBox, *PenWidth, *colourControls_});
    documentControls_.reset(new document::DocumentControls{*this, *Image, *OPDialog, *SPDialog, *mFsave});

    setDoubleBuffered(true);
    mVtool->setChecked(true);
    mVcolor->setChecked(true);
    mVstatus->setChecked(true);
    mVword->setChecked(true);
    // The first press on the canvas enables it.
    mEcopyto->setEnabled(false);
    setWindowTitle(document::untitledName());
}

TForm1::~TForm1() = default;
