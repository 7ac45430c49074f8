// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools_fixture.h"

namespace {

using raster::Surface;

void expectLineDrag(Surface& s, std::initializer_list<QPoint> moves) {
    for (QPoint p : moves)
        s.lineTo({p.x(), p.y()});
}

TEST_F(ToolsTest, LineChainsItsSegmentsFromWhereverTheCanvasPenStands) {
    Unit1::leftColor = 0x0000C0;
    Unit1::rightColor = 0x00C000;
    Surface want = blank();

    // The first line drag on a picture starts at its top-left corner.
    click(form->lineBut);
    want.setPenWidth(0);
    want.setPenColour(0x0000C0);
    leftDrag({330, 300}, {{360, 320}, {420, 330}});
    expectLineDrag(want, {{360, 320}, {420, 330}});
    EXPECT_TRUE(pictureIs(want));

    // A pen stroke starts at its own press point; the next line drag goes on
    // from where the stroke ended, not from its own press point.
    click(form->penBut);
    drag(Qt::LeftButton, {{20, 420}, {60, 440}});
    want.setPenWidth(1);
    want.moveTo({20, 420});
    want.lineTo({20, 420});
    want.moveTo({20, 420});
    want.lineTo({60, 440});
    click(form->lineBut);
    leftDrag({600, 40}, {{620, 60}, {650, 90}});
    want.setPenWidth(0);
    expectLineDrag(want, {{620, 60}, {650, 90}});
    EXPECT_TRUE(pictureIs(want));

    // A right press draws nothing and leaves the chain where it was; it moves
    // the overlay under the pointer, which takes that press's release.
    press(Qt::RightButton, {500, 380});
    release(Qt::RightButton, {500, 380});
    EXPECT_TRUE(Unit1::penDown);
    EXPECT_EQ(form->VImage->geometry(), QRect(form->Image->pos() + QPoint(500, 380), QSize(50, 50)));
    EXPECT_TRUE(pictureIs(want));
    leftDrag({620, 200}, {{640, 240}});
    expectLineDrag(want, {{640, 240}});
    EXPECT_TRUE(pictureIs(want));
    EXPECT_FALSE(Unit1::penDown);
    EXPECT_EQ(Unit1::lastPoint, (raster::Point{60, 440})) << "the line tool keeps lastPoint";
}

// The overlay: placed at the press point, spanning to the pointer, its
// picture made white at 201 x 185 with every move's diagonal drawn in black.
TEST_F(ToolsTest, OverlaySpansFromThePressToThePointer) {
    struct Case {
        const char* name;
        QPoint pressAt;
        std::vector<QPoint> moves;
        bool showsBox;  // whether it then takes a press inside its span
    };
    const Case cases[] = {
        {"down and right", {330, 250}, {{350, 270}, {410, 300}}, true},
        {"beyond its picture", {330, 200}, {{650, 440}}, true},
        {"up and left", {500, 300}, {{520, 310}, {450, 260}}, false},
        {"up and right", {500, 300}, {{560, 280}}, false},
        {"straight down", {500, 300}, {{500, 380}}, false},
    };
    click(form->lineBut);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        form->VImage->setPicture({});
        form->VImage->setGeometry(184, 104, 201, 185);

        press(Qt::LeftButton, c.pressAt);
        const QPoint corner = form->Image->pos() + c.pressAt;
        EXPECT_EQ(form->VImage->geometry(), QRect(corner, QSize(201, 185)));
        Surface box(201, 185);
        for (QPoint p : c.moves) {
            move(p);
            box.moveTo({0, 0});
            box.lineTo({p.x() - c.pressAt.x(), p.y() - c.pressAt.y()});
        }
        const QPoint last = c.moves.back();
        release(Qt::LeftButton, last);

        const QPoint span = last - c.pressAt;
        EXPECT_EQ(form->VImage->pos(), corner);
        EXPECT_EQ(form->VImage->size(), QSize(std::max(span.x(), 0), std::max(span.y(), 0)));
        EXPECT_TRUE(form->VImage->isVisible());
        EXPECT_TRUE(same(*form->VImage->picture().bitmap(), box));

        // A press one pixel inside the span from the press point.
        Unit1::saved = true;
        const QPoint inside = c.pressAt + QPoint(span.x() > 0 ? 1 : 0, span.y() > 0 ? 1 : 0);
        press(Qt::MiddleButton, inside);
        release(Qt::MiddleButton, inside);
        EXPECT_EQ(Unit1::saved, c.showsBox) << "the press reached the canvas: " << !Unit1::saved;
    }
}

// The overlay shows its picture cut to its size, and the canvas beyond it.
TEST_F(ToolsTest, OverlayShowsItsPictureOverTheCanvas) {
    form->Image->canvas().setBrushColour(0x00FF00);
    form->Image->canvas().rectangle(300, 150, 683, 456);
    click(form->lineBut);
    leftDrag({340, 200}, {{640, 260}});
    const QImage shown = form->grab().toImage();
    const QPoint corner = form->VImage->mapTo(form.get(), QPoint(0, 0));
    const raster::Surface& box = *form->VImage->picture().bitmap();
    for (QPoint p : {QPoint(0, 0), QPoint(150, 30), QPoint(200, 59), QPoint(200, 30), QPoint(120, 20)})
        EXPECT_EQ(raster::fromPixel(shown.pixel(corner + p)), box.pixel({p.x(), p.y()})) << p.x() << "," << p.y();
    // Wider than its picture: the canvas shows through beyond 201 pixels.
    EXPECT_EQ(raster::fromPixel(shown.pixel(corner + QPoint(250, 30))), picture().pixel({340 + 250, 200 + 30}));
    EXPECT_EQ(picture().pixel({340 + 250, 200 + 30}), 0x00FF00u);
}

// On an icon the move ends at its canvas line, so the overlay keeps its
// size; the line button ends at the pen width, after choosing the tool.
TEST_F(ToolsTest, LineOnAnIconShowsTheErrorAndLeavesTheOverlay) {
    click(form->lineBut);
    press(Qt::LeftButton, {350, 250});
    showIcon();
    EXPECT_EQ(errorsDuring([&] { move({400, 300}); }), QStringList{kNotABitmap});
    EXPECT_EQ(form->VImage->geometry(), QRect(form->Image->pos() + QPoint(350, 250), QSize(201, 185)));
    EXPECT_EQ(form->SBar->panelText(1), "400,300");
    // The error box took the release; the next move without a button ends
    // the canvas's capture.
    release(Qt::LeftButton, {400, 300});
    move({410, 310});

    click(form->rectangleBut);
    EXPECT_EQ(errorsDuring([&] { click(form->lineBut); }), QStringList{kNotABitmap});
    EXPECT_EQ(Unit1::currentTool, tkLine);
    EXPECT_FALSE(form->PenWidthBox->isVisible()) << "the panel is shown after the width, which failed";

    // A middle press gets past the frame and places the overlay.
    press(Qt::MiddleButton, {500, 60});
    EXPECT_TRUE(Unit1::penDown);
    EXPECT_EQ(form->VImage->geometry(), QRect(form->Image->pos() + QPoint(500, 60), QSize(201, 185)));
    release(Qt::MiddleButton, {500, 60});
    EXPECT_EQ(form->Image->picture().kind(), pictures::Picture::Kind::Icon);
}

}  // namespace
