// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QMessageBox>
#include <QStringList>
#include <algorithm>
#include <functional>
#include <string>

#include "main_window_fixture.h"
#include "modal.h"
#include "pictures/picture.h"

// The main window with what the drawing tools' tests compare: the picture
// against the drawing surface given the same calls, and the error boxes an
// action shows.
class ToolsTest : public MainWindowTest {
protected:
    ToolsTest() {
        // The first canvas access makes the picture at the canvas's size.
        form->Image->canvas().penColour();
    }

    const raster::Surface& picture() const { return *form->Image->picture().bitmap(); }

    // A surface as a new picture starts: the picture's size, white, black pen
    // of width 1, white brush, copy mode, pen at (0, 0).
    raster::Surface blank() const { return raster::Surface(picture().width(), picture().height()); }

    // A copy of the picture's pixels as they are now.
    raster::Surface snapshot() const {
        raster::Surface copy = blank();
        std::copy(picture().bits(), picture().bits() + std::size_t(picture().width()) * picture().height(),
                  copy.bits());
        return copy;
    }

    static testing::AssertionResult same(const raster::Surface& got, const raster::Surface& want) {
        if (got.width() != want.width() || got.height() != want.height())
            return testing::AssertionFailure() << "sizes differ";
        int differing = 0;
        std::string first;
        for (int y = 0; y < got.height(); ++y)
            for (int x = 0; x < got.width(); ++x)
                if (got.pixel({x, y}) != want.pixel({x, y}) && differing++ == 0)
                    first = std::to_string(x) + "," + std::to_string(y) + " is " +
                            std::to_string(got.pixel({x, y})) + ", not " + std::to_string(want.pixel({x, y}));
        if (differing == 0)
            return testing::AssertionSuccess();
        return testing::AssertionFailure() << differing << " pixels differ, first " << first;
    }
    testing::AssertionResult pictureIs(const raster::Surface& want) const { return same(picture(), want); }

    // A left press, moves, and the release where the last move ended.
    void leftDrag(QPoint at, std::initializer_list<QPoint> moves) {
        press(Qt::LeftButton, at);
        for (QPoint p : moves)
            move(p);
        release(Qt::LeftButton, *(moves.end() - 1));
    }
    void doubleClick(Qt::MouseButton b, QPoint p) { QTest::mouseDClick(window(), b, {}, at(p)); }

    // A picture that cannot be drawn on.
    void showIcon() {
        form->Image->loadFromFile(HUABU_TEST_DATA "/pictures/ico/icotool_24bpp_32x32.ico");
        ASSERT_EQ(form->Image->picture().kind(), pictures::Picture::Kind::Icon);
    }

    // Runs `action` and answers every error box it shows; their messages.
    static QStringList errorsDuring(const std::function<void()>& action) {
        QStringList shown;
        const modal::Answerer answerer([&shown](QWidget* window) {
            auto* box = qobject_cast<QMessageBox*>(window);
            if (!box)
                return false;
            shown << box->text();
            box->accept();
            return true;
        });
        action();
        return shown;
    }

    static inline const QString kNotABitmap = QStringLiteral("Can only modify an image if it contains a bitmap");
};
