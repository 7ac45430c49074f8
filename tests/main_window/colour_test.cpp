// SPDX-License-Identifier: GPL-3.0-or-later
// The palette, the colour picker, 編輯色彩, 清除影像 and the fill test, driven
// through the window: swatch and canvas presses, the menu items, Button2,
// and the dialogs and error boxes answered as a user would.
#include <QColorDialog>
#include <QMessageBox>

#include "main_window_fixture.h"
#include "modal.h"

namespace {

using Kind = pictures::Picture::Kind;

class ColourTest : public MainWindowTest {
protected:
    // Presses (and releases) a palette swatch in its middle.
    void pressSwatch(QWidget* swatch, Qt::MouseButton b) {
        QTest::mousePress(window(), b, {}, onSwatch(swatch));
    }
    void releaseSwatch(QWidget* swatch, Qt::MouseButton b) {
        QTest::mouseRelease(window(), b, {}, onSwatch(swatch), 1000);
    }
    void clickSwatch(QWidget* swatch, Qt::MouseButton b) {
        pressSwatch(swatch, b);
        releaseSwatch(swatch, b);
    }
    QPoint onSwatch(QWidget* swatch) const { return swatch->mapTo(form.get(), swatch->rect().center()); }

    void clean() { form->mIclean->action()->trigger(); }
    void fillTest() { QTest::mouseClick(form->Button2, Qt::LeftButton); }

    // The next colour dialog: confirms `colour`, or cancels after choosing it.
    // What it opened on is kept in `dialogOpenedOn`.
    void answerColourDialog(QColor colour, bool confirm) {
        whenModalAppears([=](QWidget* modal) {
            auto* d = static_cast<QColorDialog*>(modal);
            dialogOpenedOn = d->currentColor();
            d->setCurrentColor(colour);
            confirm ? d->accept() : d->reject();
        });
    }
    void editColour(QColor colour, bool confirm = true) {
        answerColourDialog(colour, confirm);
        form->mCedit->action()->trigger();
    }

    // Gives the canvas a white bitmap of its own size.
    void setBitmap(int width, int height) {
        form->Image->setPicture(pictures::Picture::fromBitmap(std::make_unique<raster::Surface>(width, height)));
    }
    void expectSwatchesShowTheColours() {
        EXPECT_EQ(form->leftShape->brushColour(), Unit1::leftColor);
        EXPECT_EQ(form->rightShape->brushColour(), Unit1::rightColor);
    }
    // Every pixel of the bitmap in `r` (canvas coordinates) is `colour`.
    bool allPixels(QRect r, raster::Colour colour) const {
        for (int y = r.top(); y <= r.bottom(); ++y)
            for (int x = r.left(); x <= r.right(); ++x)
                if (pixel(x, y) != colour)
                    return false;
        return true;
    }
    QRect wholePicture() const {
        const raster::Surface* s = form->Image->picture().bitmap();
        return QRect(0, 0, s->width(), s->height());
    }
    // Answers the next error box, keeping its text.
    void expectErrorBox() {
        errorText.clear();
        whenModalAppears([this](QWidget* box) {
            errorText = static_cast<QMessageBox*>(box)->text();
            static_cast<QMessageBox*>(box)->accept();
        });
    }

    QColor dialogOpenedOn;
    QString errorText;
};

// The buttons held decide the colour, never the button pressed; every press
// selects the swatch; nothing outside the colours changes.
TEST_F(ColourTest, SwatchPressesSetTheColourOfTheButtonsHeld) {
    struct Case {
        forms::Shape* swatch;
        std::vector<Qt::MouseButton> held;  // pressed in this order on the swatch
        raster::Colour left;
        raster::Colour right;
    };
    const Case cases[] = {
        {form->Shape17, {Qt::LeftButton}, 0x0000FF, 0xFFFFFF},
        {form->Shape21, {Qt::RightButton}, 0x0000FF, 0xFF0000},
        {form->Shape5, {Qt::MiddleButton}, 0x0000FF, 0xFF0000},
        // The right press counts as a left one while the left button is held.
        {form->Shape3, {Qt::LeftButton, Qt::RightButton}, 0x000080, 0xFF0000},
        {form->Shape15, {Qt::RightButton}, 0x000080, 0xFFFFFF},
    };
    for (const auto& c : cases) {
        for (auto b : c.held)
            pressSwatch(c.swatch, b);
        for (auto b : c.held)
            releaseSwatch(c.swatch, b);
        const std::string name = c.swatch->objectName().toStdString();
        EXPECT_EQ(Unit1::leftColor, c.left) << name;
        EXPECT_EQ(Unit1::rightColor, c.right) << name;
        EXPECT_EQ(Unit1::selectedSwatch, c.swatch) << name;
        expectSwatchesShowTheColours();
    }
    EXPECT_TRUE(Unit1::saved && Unit1::askFileName);
    EXPECT_FALSE(form->mEcopyto->enabled());
    EXPECT_EQ(Unit1::currentTool, tkPen);
    EXPECT_TRUE(form->Image->picture().isEmpty());
    EXPECT_EQ(form->Shape17->brushColour(), 0x0000FFu);
}

TEST_F(ColourTest, SwatchColourDrawsWithItsButton) {
    clickSwatch(form->Shape17, Qt::LeftButton);
    clickSwatch(form->Shape19, Qt::RightButton);
    drag(Qt::LeftButton, {{100, 300}, {200, 300}});
    EXPECT_EQ(pixel(150, 300), 0x0000FFu);
    form->eraserBut->click();
    drag(Qt::LeftButton, {{100, 320}, {200, 320}});
    EXPECT_EQ(pixel(150, 320), 0x00FF00u);
}

TEST_F(ColourTest, PickerSetsTheColourOfTheButtonsHeldAndChoosesThePen) {
    struct Case {
        Qt::MouseButton button;
        raster::Colour left;
        raster::Colour right;
    };
    const Case cases[] = {
        {Qt::LeftButton, 0x123456, 0xFFFFFF},
        {Qt::RightButton, 0x000000, 0x123456},
        {Qt::MiddleButton, 0x000000, 0xFFFFFF},
    };
    for (const auto& c : cases) {
        Unit1::leftColor = 0x000000;
        Unit1::rightColor = 0xFFFFFF;
        form->leftShape->setBrushColour(Unit1::leftColor);
        form->rightShape->setBrushColour(Unit1::rightColor);
        form->lineBut->click();
        form->PenWidth->setPosition(3);
        form->Image->canvas().setPixel(400, 60, 0x123456);
        form->chcolor->click();
        const bool panelShown = form->PenWidthBox->isVisible();
        const int width = form->Image->canvas().penWidth();

        press(c.button, {400, 60});
        release(c.button, {400, 60});
        EXPECT_EQ(Unit1::leftColor, c.left) << c.button;
        EXPECT_EQ(Unit1::rightColor, c.right) << c.button;
        expectSwatchesShowTheColours();
        EXPECT_EQ(Unit1::currentTool, tkPen);
        EXPECT_TRUE(form->chcolor->isChecked());
        EXPECT_FALSE(form->penBut->isChecked());
        EXPECT_EQ(form->PenWidthBox->isVisible(), panelShown);
        EXPECT_EQ(form->Image->canvas().penWidth(), width);
        EXPECT_FALSE(Unit1::penDown);
    }
}

// The pick's own press chooses the pen colour from before the pick, and a
// drag that goes on draws pen segments from the stored lastPoint (here the
// origin); the next press is the pen's, in the picked colour and the width
// the line tool left.
TEST_F(ColourTest, PenAfterAPickDrawsInThePickedColour) {
    form->lineBut->click();
    form->PenWidth->setPosition(5);
    form->Image->canvas().setPixel(400, 50, 0x00FF00);
    form->chcolor->click();
    press(Qt::LeftButton, {400, 50});
    move({450, 100});
    release(Qt::LeftButton, {450, 100});
    EXPECT_EQ(Unit1::leftColor, 0x00FF00u);
    EXPECT_EQ(pixel(225, 50), 0x000000u);

    drag(Qt::LeftButton, {{100, 300}, {200, 300}});
    EXPECT_EQ(pixel(150, 300), 0x00FF00u);
    EXPECT_EQ(pixel(150, 302), 0x00FF00u);
    EXPECT_TRUE(form->chcolor->isChecked());
}

// Beyond a smaller picture the canvas reads the invalid colour, stored as it is.
TEST_F(ColourTest, PickBeyondThePictureStoresTheInvalidColour) {
    setBitmap(50, 50);
    form->chcolor->click();
    press(Qt::LeftButton, {200, 200});
    release(Qt::LeftButton, {200, 200});
    EXPECT_EQ(Unit1::leftColor, 0xFFFFFFFFu);
    expectSwatchesShowTheColours();
}

TEST_F(ColourTest, ColourDialogSetsTheLeftColourAndTheSwatchLastPressed) {
    // Before any swatch press: only the left colour and its swatch.
    editColour(QColor(0x10, 0x20, 0x30));
    EXPECT_EQ(dialogOpenedOn, QColor(0xFF, 0xFF, 0x80));
    EXPECT_EQ(Unit1::leftColor, 0x302010u);
    EXPECT_EQ(Unit1::rightColor, 0xFFFFFFu);
    expectSwatchesShowTheColours();
    EXPECT_EQ(form->Shape23->brushColour(), 0x80FFFFu);

    // A right press on a swatch makes it the one redefined, not the right colour.
    clickSwatch(form->Shape21, Qt::RightButton);
    editColour(QColor(0x40, 0x50, 0x60));
    EXPECT_EQ(dialogOpenedOn, QColor(0x10, 0x20, 0x30));
    EXPECT_EQ(Unit1::leftColor, 0x605040u);
    EXPECT_EQ(Unit1::rightColor, 0xFF0000u);
    EXPECT_EQ(form->Shape21->brushColour(), 0x605040u);
    expectSwatchesShowTheColours();
    clickSwatch(form->Shape21, Qt::RightButton);
    EXPECT_EQ(Unit1::rightColor, 0x605040u);

    // Cancelled: nothing changes, and the dialog still opens on the colour
    // last confirmed in it, whatever the left colour is.
    clickSwatch(form->Shape1, Qt::LeftButton);
    editColour(QColor(0x70, 0x80, 0x90), false);
    EXPECT_EQ(Unit1::leftColor, 0x000000u);
    EXPECT_EQ(form->Shape1->brushColour(), 0x000000u);
    expectSwatchesShowTheColours();
    editColour(QColor(0x70, 0x80, 0x90), false);
    EXPECT_EQ(dialogOpenedOn, QColor(0x40, 0x50, 0x60));
    EXPECT_TRUE(Unit1::saved);
}

TEST_F(ColourTest, CleanImageAtStartChangesNothing) {
    clean();
    ASSERT_EQ(form->Image->picture().kind(), Kind::Bitmap);
    EXPECT_TRUE(allPixels(wholePicture(), 0xFFFFFF));
    EXPECT_TRUE(Unit1::saved && Unit1::askFileName);
    EXPECT_FALSE(form->mEcopyto->enabled());
}

// With a black right colour the fill stops at black outlines: what they
// enclose keeps its colour, everything reachable turns the brush's white.
TEST_F(ColourTest, CleanImagePaintsTheBrushUpToTheRightColour) {
    forms::Canvas& canvas = form->Image->canvas();
    canvas.setPenColour(0x0000FF);
    canvas.moveTo(0, 30);
    canvas.lineTo(600, 30);
    canvas.setPenColour(0x000000);
    canvas.setBrushColour(0x00FF00);
    canvas.rectangle(100, 100, 200, 200);
    canvas.setBrushColour(0xFFFFFF);
    clickSwatch(form->Shape1, Qt::RightButton);

    clean();
    EXPECT_TRUE(allPixels({0, 30, 600, 1}, 0xFFFFFF));
    EXPECT_TRUE(allPixels({101, 101, 98, 98}, 0x00FF00));
    EXPECT_TRUE(allPixels({100, 100, 100, 1}, 0x000000));
    EXPECT_TRUE(Unit1::saved);
    EXPECT_EQ(Unit1::rightColor, 0x000000u);
}

// The brush turns red for good: the fill test paints everything red, a
// second one stops at once on the red start pixel, and 清除影像 then paints red.
TEST_F(ColourTest, FillTestTurnsTheBrushAndThePictureRed) {
    Unit1::leftColor = 0x112233;
    fillTest();
    ASSERT_EQ(form->Image->picture().kind(), Kind::Bitmap);
    EXPECT_TRUE(allPixels(wholePicture(), 0x0000FF));
    EXPECT_EQ(form->Image->canvas().brushColour(), 0x0000FFu);
    EXPECT_TRUE(Unit1::saved && Unit1::askFileName);
    EXPECT_FALSE(form->mEcopyto->enabled());
    EXPECT_EQ(Unit1::leftColor, 0x112233u);
    EXPECT_EQ(Unit1::rightColor, 0xFFFFFFu);

    form->Image->canvas().setPixel(300, 300, 0xFF0000);
    fillTest();
    EXPECT_EQ(pixel(300, 300), 0xFF0000u);

    form->Image->canvas().setPixel(10, 0, 0x000000);
    clean();
    EXPECT_TRUE(allPixels(wholePicture(), 0x0000FF));
}

TEST_F(ColourTest, FillsStartAtTenOnTheTopRow) {
    struct Case {
        int width;
        bool filled;
    };
    for (const Case c : {Case{10, false}, Case{11, true}}) {
        setBitmap(c.width, 20);
        fillTest();
        EXPECT_EQ(allPixels(wholePicture(), 0x0000FF), c.filled) << c.width;
        EXPECT_EQ(allPixels(wholePicture(), 0xFFFFFF), !c.filled) << c.width;
    }
}

// On an icon the canvas fails: the error is shown and nothing changes, but
// a middle-button pick, which never reads the canvas, still chooses the pen.
TEST_F(ColourTest, IconPictureRefusesFillsAndPicks) {
    form->Image->loadFromFile(HUABU_TEST_DATA "/pictures/ico/icotool_24bpp_32x32.ico");
    ASSERT_EQ(form->Image->picture().kind(), Kind::Icon);
    const QImage before = form->Image->grab().toImage();

    expectErrorBox();
    fillTest();
    EXPECT_EQ(errorText, "Can only modify an image if it contains a bitmap");
    expectErrorBox();
    clean();
    EXPECT_EQ(errorText, "Can only modify an image if it contains a bitmap");
    EXPECT_EQ(form->Image->grab().toImage(), before);

    form->chcolor->click();
    for (auto b : {Qt::LeftButton, Qt::RightButton}) {
        expectErrorBox();
        press(b, {5, 5});
        release(b, {5, 5});
        EXPECT_EQ(errorText, "Can only modify an image if it contains a bitmap") << b;
        EXPECT_EQ(Unit1::currentTool, tkColorPicker) << b;
    }
    EXPECT_EQ(Unit1::leftColor, 0x000000u);
    EXPECT_EQ(Unit1::rightColor, 0xFFFFFFu);

    errorText.clear();
    press(Qt::MiddleButton, {5, 5});
    release(Qt::MiddleButton, {5, 5});
    EXPECT_EQ(Unit1::currentTool, tkPen);
    EXPECT_TRUE(errorText.isEmpty());
    EXPECT_EQ(form->Image->picture().kind(), Kind::Icon);
}

}  // namespace
