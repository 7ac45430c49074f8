// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools_fixture.h"

namespace {

using raster::Surface;

enum class Shape { Rectangle, RoundRect, Ellipse };

void drawShape(Surface& s, Shape shape, QPoint a, QPoint b) {
    switch (shape) {
    case Shape::Rectangle: s.rectangle(a.x(), a.y(), b.x(), b.y()); break;
    case Shape::RoundRect: s.roundRect(a.x(), a.y(), b.x(), b.y(), 30, 30); break;
    case Shape::Ellipse: s.ellipse(a.x(), a.y(), b.x(), b.y()); break;
    }
}

// Each box tool, each drag direction, each button: the figure appears at the
// release, from the press point to the release point as given, outlined in
// the colour of the button pressed (the middle button keeps the pen colour
// of the press before) with the width and brush in force.
TEST_F(ToolsTest, BoxShapesDrawAtTheReleaseInEveryDirection) {
    struct Case {
        Shape shape;
        Qt::MouseButton button;
        QPoint from, to;
    };
    // Cells of 80 x 70 to the right of the overlay's first place; a drag runs
    // across its cell in one of four directions.
    const QPoint downRight(60, 50), downLeft(-60, 50), upRight(60, -50), upLeft(-60, -50);
    auto cell = [](int column, int row, QPoint direction) {
        const QPoint centre(360 + 80 * column, 45 + 80 * row);
        return std::pair<QPoint, QPoint>(centre - direction / 2, centre + direction / 2);
    };
    std::vector<Case> cases;
    const Shape shapes[] = {Shape::Rectangle, Shape::RoundRect, Shape::Ellipse};
    const Qt::MouseButton buttons[] = {Qt::LeftButton, Qt::RightButton, Qt::MiddleButton};
    const QPoint directions[] = {downRight, downLeft, upRight, upLeft};
    for (int row = 0; row < 3; ++row)
        for (int column = 0; column < 4; ++column) {
            const auto [from, to] = cell(column, row, directions[column]);
            cases.push_back({shapes[row], buttons[(row + column) % 3], from, to});
        }
    // Small figures, a click and a corner larger than the figure.
    cases.push_back({Shape::RoundRect, Qt::LeftButton, {360, 300}, {380, 320}});
    cases.push_back({Shape::RoundRect, Qt::RightButton, {420, 340}, {410, 300}});
    cases.push_back({Shape::Rectangle, Qt::LeftButton, {500, 300}, {500, 300}});
    cases.push_back({Shape::Ellipse, Qt::LeftButton, {540, 300}, {540, 300}});
    cases.push_back({Shape::RoundRect, Qt::LeftButton, {580, 300}, {580, 300}});

    Unit1::leftColor = 0x00AA00;
    Unit1::rightColor = 0x0000CC;
    form->Image->canvas().setBrushColour(0x00FFFF);
    click(form->lineBut);
    form->PenWidth->setPosition(3);
    Surface want = blank();
    want.setBrushColour(0x00FFFF);
    want.setPenWidth(3);
    want.setPenColour(0x123456);
    form->Image->canvas().setPenColour(0x123456);

    forms::SpeedButton* toolButton[] = {form->rectangleBut, form->roundrectBut, form->ellispeBut};
    for (const Case& c : cases) {
        click(toolButton[static_cast<int>(c.shape)]);
        press(c.button, c.from);
        move(c.from + (c.to - c.from) / 2);
        move(c.to);
        EXPECT_TRUE(pictureIs(want)) << "drawn before the release";
        release(c.button, c.to);
        if (c.button == Qt::LeftButton) want.setPenColour(Unit1::leftColor);
        if (c.button == Qt::RightButton) want.setPenColour(Unit1::rightColor);
        drawShape(want, c.shape, c.from, c.to);
        EXPECT_TRUE(pictureIs(want)) << static_cast<int>(c.shape) << " from " << c.from.x() << "," << c.from.y()
                                     << " to " << c.to.x() << "," << c.to.y();
        EXPECT_EQ(Unit1::lastPoint, (raster::Point{c.from.x(), c.from.y()}));
        EXPECT_FALSE(Unit1::penDown);
    }
}

// A right press whose release went outside the window leaves penDown set;
// the next release that reaches the canvas draws from the stored press point,
// though its own press was on the tool box.
TEST_F(ToolsTest, BoxShapeReleaseDrawsFromTheLastPressThatReachedTheCanvas) {
    Unit1::rightColor = 0x0000CC;
    click(form->rectangleBut);
    press(Qt::RightButton, {400, 60});
    QTest::mouseRelease(window(), Qt::RightButton, {}, QPoint(form->width() + 40, 60));
    EXPECT_TRUE(Unit1::penDown);
    EXPECT_TRUE(pictureIs(blank()));

    const QPoint onToolBox = form->ToolBox->mapTo(form.get(), QPoint(40, 420));
    QTest::mousePress(window(), Qt::RightButton, {}, onToolBox);
    move({520, 200});
    release(Qt::RightButton, {520, 200});
    Surface want = blank();
    want.setPenColour(0x0000CC);
    want.rectangle(400, 60, 520, 200);
    EXPECT_TRUE(pictureIs(want));
    EXPECT_FALSE(Unit1::penDown);
}

// On an icon the release ends at its drawing, with penDown already cleared.
TEST_F(ToolsTest, BoxShapeOnAnIconShowsTheErrorAtTheRelease) {
    showIcon();
    for (forms::SpeedButton* button : {form->rectangleBut, form->roundrectBut, form->ellispeBut}) {
        EXPECT_TRUE(errorsDuring([&] { click(button); }).isEmpty());
        // A middle press gets past the frame, which sets no colour for it.
        press(Qt::MiddleButton, {400, 300});
        EXPECT_TRUE(Unit1::penDown);
        EXPECT_EQ(Unit1::lastPoint, (raster::Point{400, 300}));
        EXPECT_EQ(errorsDuring([&] { release(Qt::MiddleButton, {450, 350}); }), QStringList{kNotABitmap});
        EXPECT_FALSE(Unit1::penDown);
    }
    EXPECT_EQ(form->Image->picture().kind(), pictures::Picture::Kind::Icon);
}

}  // namespace
