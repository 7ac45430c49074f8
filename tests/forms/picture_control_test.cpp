// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <QPaintEvent>
#include <QTest>

#include "forms/canvas.h"
#include "forms/component_error.h"
#include "forms/form.h"
#include "forms/picture_control.h"

namespace {

// Records the rectangles a widget is asked to paint.
class PaintLog : public QObject {
public:
    // The union of all paint events since the filter was installed, in the coordinates of the
    // watched widget.
    QRegion painted;

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint)
            painted += static_cast<QPaintEvent*>(event)->region();
        // False passes the event on, so the widget still paints itself while it is watched.
        return false;
    }
};

class PictureControlTest : public testing::Test {
protected:
    PictureControlTest() : control(new forms::PictureControl(form.clientArea())) {
        control->setGeometry(10, 10, 120, 90);
        form.setClientSize(300, 200);
        form.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&form));
    }
    // Must stay declared before `control`, whose initialiser uses the form's client area as the
    // parent that owns it.
    forms::Form form;
    forms::PictureControl* control;
};

TEST_F(PictureControlTest, FirstDrawingAccessMakesAWhiteBitmapOfTheControlsSizeThen) {
    EXPECT_TRUE(control->picture().isEmpty());
    control->resize(50, 40);
    // Asking for the canvas is what makes the bitmap, even just to read a pen colour. It takes the
    // size of that moment, 50 x 40, not the fixture's 120 x 90.
    EXPECT_EQ(control->canvas().penColour(), 0x000000u);
    ASSERT_EQ(control->picture().kind(), pictures::Picture::Kind::Bitmap);
    const raster::Surface* bitmap = control->picture().bitmap();
    EXPECT_EQ(bitmap->width(), 50);
    EXPECT_EQ(bitmap->height(), 40);
    EXPECT_EQ(bitmap->pixel({49, 39}), 0xFFFFFFu);
    // Growing the control later leaves the picture as it is.
    control->resize(80, 80);
    EXPECT_EQ(control->picture().width(), 50);
}

TEST_F(PictureControlTest, CanvasOfALoadedIconOrMetafileFails) {
    const std::string shared = HUABU_TEST_DATA;
    const std::pair<const char*, pictures::Picture::Kind> files[] = {
        {"/pictures/ico/icotool_1bpp_32x32.ico", pictures::Picture::Kind::Icon},
        {"/pictures/metafile/libreoffice_shapes.emf", pictures::Picture::Kind::Metafile},
    };
    for (const auto& [file, kind] : files) {
        control->loadFromFile(shared + file);
        EXPECT_EQ(control->picture().kind(), kind);
        // Loading such a file succeeds; the error comes only when drawing is asked for.
        try {
            control->canvas().setPenWidth(3);
            ADD_FAILURE() << "no error for " << file;
        } catch (const forms::ComponentError& e) {
            EXPECT_EQ(e.message(), "Can only modify an image if it contains a bitmap");
        }
    }
}

TEST_F(PictureControlTest, ShowsThePictureUnscaledAtTheTopLeftAndTheBackgroundBeyond) {
    control->setPicture(pictures::Picture::fromBitmap(std::make_unique<raster::Surface>(30, 20)));
    // Colours hold red in the low byte, so 0x0000FF here is qRgb(255, 0, 0) in the grabbed image.
    // (29, 19) is the last pixel of the 30 x 20 bitmap.
    control->canvas().setPixel(29, 19, 0x0000FF);
    const QImage shown = form.grab().toImage();
    // The grab is in the form's coordinates, so the control's points are shifted by its place in
    // the form. (60, 50) lies within the control but beyond the bitmap.
    const QPoint origin = control->mapTo(&form, QPoint(0, 0));
    EXPECT_EQ(shown.pixel(origin + QPoint(29, 19)), qRgb(255, 0, 0));
    EXPECT_EQ(shown.pixel(origin + QPoint(0, 0)), qRgb(255, 255, 255));
    EXPECT_EQ(shown.pixel(origin + QPoint(60, 50)), form.palette().color(QPalette::Window).rgb());
}

TEST_F(PictureControlTest, RepaintsOnlyTheRectangleAnOperationChanged) {
    // The first access makes the bitmap; processing events here gets pending repaints done before
    // the log starts, so that they aren't counted with the line.
    control->canvas().moveTo(0, 0);
    QCoreApplication::processEvents();
    PaintLog log;
    control->installEventFilter(&log);
    control->canvas().moveTo(20, 30);
    control->canvas().lineTo(40, 30);
    QCoreApplication::processEvents();
    ASSERT_FALSE(log.painted.isEmpty());
    // The rectangle spans x 20 to 41 and y 29 to 31: the line from 20 to 40 at y 30, with a pixel
    // to spare above, below and on the right.
    EXPECT_TRUE(QRect(20, 29, 22, 3).contains(log.painted.boundingRect())) << log.painted.boundingRect().x();
    EXPECT_EQ(control->picture().bitmap()->pixel({30, 30}), 0x000000u);
}

TEST_F(PictureControlTest, FailedLoadRaisesItsMessageAndKeepsThePicture) {
    control->canvas().setPixel(1, 1, 0x00FF00);
    try {
        control->loadFromFile("picture.TXT");
        ADD_FAILURE() << "no error";
    } catch (const forms::ComponentError& e) {
        // The extension is quoted in the case it was given.
        EXPECT_EQ(e.message(), "Unknown picture file extension (.TXT)");
    }
    // The pixel drawn before the failed load is still there, so the old picture was not replaced
    // or cleared.
    EXPECT_EQ(control->picture().bitmap()->pixel({1, 1}), 0x00FF00u);
}

}  // namespace
