// SPDX-License-Identifier: GPL-3.0-or-later
// The View toggles, the status text off the canvas, About and 結束.
#include "forms/application.h"
#include "ui/tform1.h"

// Each handler reads the check mark its item has just toggled, never the
// component's visibility, so the two stay in step.
void TForm1::mVtoolClick(forms::Sender) {
    ToolBox->setVisible(mVtool->checked());
}

void TForm1::mVcolorClick(forms::Sender) {
    ColorBox->setVisible(mVcolor->checked());
}

// Hiding the status bar docks the colour box at the bottom edge. Shown again,
// the status bar takes the bottom edge and the colour box sits above it, as
// at start.
void TForm1::mVstatusClick(forms::Sender) {
    if (mVstatus->checked()) {
        SBar->setVisible(true);
        return;
    }
    SBar->setVisible(false);
    clientArea()->setAlign(ColorBox, forms::Align::Bottom);
}

void TForm1::FormMouseMove(forms::Sender, forms::ShiftState, int, int) {
    SBar->setPanelText(1, QString());
}

void TForm1::mHaboutClick(forms::Sender) {
    forms::Application::messageBox(QStringLiteral("本軟體為模擬Pintello"), QStringLiteral("關於我"),
                                   forms::MessageButtons::Ok, forms::MessageIcon::None);
}

void TForm1::mFendClick(forms::Sender) {
    close();
}
