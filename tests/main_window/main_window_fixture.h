// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <gtest/gtest.h>

#include <QTest>
#include <QWindow>
#include <memory>
#include <ostream>

#include "app/tool_kind.h"
#include "app/unit1.h"
#include "forms/canvas.h"
#include "ui/tform1.h"

QT_BEGIN_NAMESPACE
inline void PrintTo(const QString& s, std::ostream* out) { *out << '"' << s.toStdString() << '"'; }
QT_END_NAMESPACE

// A fresh main window with the editor state at its initial values, shown on
// the offscreen screen and driven with real window input.
class MainWindowTest : public testing::Test {
protected:
    MainWindowTest() {
        Unit1::initialization();
        form = std::make_unique<TForm1>();
        form->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(form.get()));
    }

    QWindow* window() { return form->windowHandle(); }
    // Canvas coordinates to window coordinates.
    QPoint at(QPoint p) const { return form->Image->mapTo(form.get(), p); }
    void press(Qt::MouseButton b, QPoint p) { QTest::mousePress(window(), b, {}, at(p)); }
    void move(QPoint p) { QTest::mouseMove(window(), at(p)); }
    void release(Qt::MouseButton b, QPoint p) { QTest::mouseRelease(window(), b, {}, at(p)); }
    void drag(Qt::MouseButton b, std::initializer_list<QPoint> points) {
        press(b, *points.begin());
        for (QPoint p : points)
            move(p);
        release(b, *(points.end() - 1));
    }
    void click(forms::SpeedButton* button) { QTest::mouseClick(button, Qt::LeftButton); }

    raster::Colour pixel(int x, int y) const { return form->Image->picture().bitmap()->pixel({x, y}); }

    std::unique_ptr<TForm1> form;
};
