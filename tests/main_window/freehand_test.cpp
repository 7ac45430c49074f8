// SPDX-License-Identifier: GPL-3.0-or-later
#include "main_window_fixture.h"

namespace {

using forms::PenMode;

// Sends real mouse input to the main window and reads the outcome back from picture pixels, the
// canvas pen, the status bar and the Unit1 flags. A test chooses a tool or sets Unit1 colours
// where it needs them, then presses, moves and releases in canvas coordinates, which the fixture
// maps to the window. The form and the Unit1 state are fresh for each test, but within one test
// the flags and the pen mode carry over between steps.
TEST_F(MainWindowTest, EveryPressRunsTheCommonFrame) {
    struct Case {
        std::vector<Qt::MouseButton> held;  // pressed in this order; the last one is the press
        raster::Colour penColour;
    };
    const Case cases[] = {
        {{Qt::LeftButton}, 0x112233},
        {{Qt::RightButton}, 0x445566},
        {{Qt::MiddleButton}, 0x777777},
        {{Qt::LeftButton, Qt::RightButton}, 0x112233},
    };
    Unit1::leftColor = 0x112233;
    Unit1::rightColor = 0x445566;
    for (const auto& c : cases) {
        // Both flags start true, so finding them false shows that this press cleared them. The pen
        // colour is primed too: a middle press sets none and must leave 0x777777.
        Unit1::saved = Unit1::askFileName = true;
        form->Image->canvas().setPenColour(0x777777);
        for (auto b : c.held)
            press(b, {300, 300});
        EXPECT_EQ(form->Image->canvas().penColour(), c.penColour);
        EXPECT_FALSE(Unit1::saved || Unit1::askFileName);
        EXPECT_TRUE(form->mEcopyto->enabled());
        EXPECT_TRUE(form->VImage->isVisible());
        for (auto b : c.held)
            QTest::mouseRelease(window(), b, {}, at({300, 300}), 1000);
    }
}

TEST_F(MainWindowTest, PenDrawsALeftDragOnlyAndTheClickMarksTheDocument) {
    press(Qt::LeftButton, {100, 100});
    release(Qt::LeftButton, {100, 100});
    EXPECT_FALSE(Unit1::saved);
    EXPECT_EQ(pixel(100, 100), 0xFFFFFFu);

    drag(Qt::LeftButton, {{100, 300}, {130, 300}, {160, 300}});
    for (int x = 100; x < 160; x += 10)
        EXPECT_EQ(pixel(x, 300), 0x000000u) << x;
    EXPECT_EQ(pixel(130, 302), 0xFFFFFFu);
    EXPECT_FALSE(Unit1::penDown);
    EXPECT_EQ(Unit1::lastPoint, (raster::Point{160, 300}));

    drag(Qt::RightButton, {{100, 350}, {160, 350}});
    EXPECT_EQ(pixel(130, 350), 0xFFFFFFu);
}

TEST_F(MainWindowTest, CapturedDragOutsideShowsNegativePositionsAndDrawsTheInsidePart) {
    press(Qt::LeftButton, {20, 400});
    move({-30, 400});
    EXPECT_EQ(form->SBar->panelText(1), "-30,400");
    release(Qt::LeftButton, {-30, 400});
    // The segment from x = 20 to x = -30 is cut at the picture's edge, so column 0 is still
    // painted.
    EXPECT_EQ(pixel(0, 400), 0x000000u);
    move({120, 45});
    EXPECT_EQ(form->SBar->panelText(1), "120,45");
}

TEST_F(MainWindowTest, EraserPaintsTheRightColourAtTheTrackBarWidth) {
    Unit1::rightColor = 0x0000FF;
    form->eraserBut->click();
    form->PenWidth->setPosition(4);
    drag(Qt::LeftButton, {{100, 200}, {200, 200}});
    EXPECT_EQ(pixel(150, 200), 0x0000FFu);
    EXPECT_EQ(pixel(150, 201), 0x0000FFu);
    EXPECT_EQ(pixel(150, 206), 0xFFFFFFu);
}

TEST_F(MainWindowTest, RightEraserPressInvertsAllLaterDrawing) {
    Unit1::leftColor = 0x0000FF;
    form->eraserBut->click();
    press(Qt::RightButton, {300, 150});
    EXPECT_EQ(form->Image->canvas().penMode(), PenMode::NotCopy);
    EXPECT_EQ(form->Image->canvas().penColour(), 0x0000FFu);
    EXPECT_TRUE(Unit1::penDown);
    release(Qt::RightButton, {300, 150});

    form->penBut->click();
    drag(Qt::LeftButton, {{100, 250}, {150, 250}});
    // NotCopy paints the complement of the pen colour, so 0x0000FF comes out as 0xFFFF00. The mode
    // outlives the change from eraser to pen.
    EXPECT_EQ(pixel(120, 250), 0xFFFF00u);
}

TEST_F(MainWindowTest, Button2AndTheShownOverlayTakeTheirPresses) {
    const QPoint onButton2 = form->Button2->geometry().center() - form->Image->pos();
    press(Qt::LeftButton, onButton2);
    release(Qt::LeftButton, onButton2);
    EXPECT_TRUE(Unit1::saved);
    EXPECT_FALSE(form->mEcopyto->enabled());

    press(Qt::RightButton, {400, 400});
    release(Qt::RightButton, {400, 400});
    // The right press cleared the flag while placing the overlay. Set again, it stays true only if
    // the next press misses the canvas.
    Unit1::saved = true;
    const QPoint onOverlay = form->VImage->geometry().center() - form->Image->pos();
    move({400, 401});
    QTest::mousePress(window(), Qt::LeftButton, {}, at(onOverlay), 1000);
    move(onOverlay + QPoint(5, 5));
    release(Qt::LeftButton, onOverlay + QPoint(5, 5));
    EXPECT_TRUE(Unit1::saved);
    EXPECT_EQ(form->SBar->panelText(1), "400,401");
}

}  // namespace
