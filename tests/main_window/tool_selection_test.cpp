// SPDX-License-Identifier: GPL-3.0-or-later
#include <QMessageBox>

#include "main_window_fixture.h"
#include "modal.h"

namespace {

// Clicks the main window's tool buttons and checks what follows: the tool in Unit1, the canvas pen
// width, the panel's visibility and which button stays down. The state is shared, so a click's
// effect depends on the track bar and on the width left by earlier clicks. The last test follows a
// click whose width change fails.
TEST_F(MainWindowTest, ToolButtonsSetToolWidthAndPanel) {
    struct Case {
        // A pointer to member, so the table can name buttons without a form; the loop binds it to
        // the fixture's.
        forms::SpeedButton* TForm1::*button;
        ToolKind tool;
        int width;  // with the track bar at 3 and the canvas pen at 7
        bool panelShown;
    };
    const Case cases[] = {
        {&TForm1::penBut, tkPen, 1, false},          {&TForm1::lineBut, tkLine, 3, true},
        {&TForm1::rectangleBut, tkRectangle, 7, false}, {&TForm1::roundrectBut, tkRoundRect, 7, false},
        {&TForm1::ellispeBut, tkEllipse, 7, false},  {&TForm1::polygonBut, tkPolygon, 7, false},
        {&TForm1::chcolor, tkColorPicker, 7, false}, {&TForm1::eraserBut, tkEraser, 3, true},
        {&TForm1::curveBut, tkCurve, 3, true},
    };
    for (const auto& c : cases) {
        form->PenWidth->setPosition(3);
        // Neither the pen's 1 nor the track bar's 3, so reading 7 afterwards shows the click left
        // the width alone.
        form->Image->canvas().setPenWidth(7);
        // Starts opposite to the expected state, so the click itself must change it.
        form->PenWidthBox->setVisible(!c.panelShown);
        forms::SpeedButton* button = form.get()->*c.button;
        click(button);
        EXPECT_EQ(Unit1::currentTool, c.tool);
        EXPECT_EQ(form->Image->canvas().penWidth(), c.width) << c.tool;
        EXPECT_EQ(form->PenWidthBox->isVisible(), c.panelShown) << c.tool;
        EXPECT_TRUE(button->down());
    }
}

TEST_F(MainWindowTest, CurveButtonRestartsTheCurveEvenWhenDown) {
    click(form->curveBut);
    Unit1::pressCount = Unit1::releaseCount = Unit1::dragMoved = 1;
    click(form->curveBut);
    EXPECT_EQ(Unit1::pressCount + Unit1::releaseCount + Unit1::dragMoved, 0);
}

TEST_F(MainWindowTest, BlankButtonsAndRightClicksChooseNoTool) {
    click(form->lineBut);
    click(form->SpeedButton9);
    EXPECT_TRUE(form->SpeedButton9->down());
    EXPECT_FALSE(form->lineBut->down());
    EXPECT_EQ(Unit1::currentTool, tkLine);
    EXPECT_TRUE(form->PenWidthBox->isVisible());

    // Unlike SpeedButton9, this one does not stay down, nor does it release the one that is.
    click(form->SpeedButton3);
    EXPECT_FALSE(form->SpeedButton3->down());
    EXPECT_TRUE(form->SpeedButton9->down());

    QTest::mouseClick(form->rectangleBut, Qt::RightButton);
    EXPECT_EQ(Unit1::currentTool, tkLine);
}

TEST_F(MainWindowTest, TrackBarSetsTheWidthWhateverTheTool) {
    click(form->eraserBut);
    form->PenWidth->setFocus();
    QTest::keyClick(form->PenWidth, Qt::Key_PageDown);
    EXPECT_EQ(form->Image->canvas().penWidth(), 2);
    click(form->rectangleBut);
    EXPECT_EQ(form->Image->canvas().penWidth(), 2);
    // The pen forces width 1 without moving the track bar, which stays at 2.
    click(form->penBut);
    EXPECT_EQ(form->Image->canvas().penWidth(), 1);
    EXPECT_EQ(form->PenWidth->position(), 2);
}

TEST_F(MainWindowTest, PenWidthOnALoadedIconFailsAfterTheToolIsSet) {
    form->Image->loadFromFile(std::string(HUABU_TEST_DATA) + "/pictures/ico/icotool_1bpp_32x32.ico");
    QString shown;
    // Set up before the click, since a modal box would hold up the code after it.
    whenModalAppears([&](QWidget* box) {
        shown = static_cast<QMessageBox*>(box)->text();
        box->close();
    });
    click(form->lineBut);
    EXPECT_EQ(shown, "Can only modify an image if it contains a bitmap");
    // The tool changes before the width fails, and the panel stays hidden.
    EXPECT_EQ(Unit1::currentTool, tkLine);
    EXPECT_FALSE(form->PenWidthBox->isVisible());
}

}  // namespace
