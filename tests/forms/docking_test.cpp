// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <QTest>

#include "forms/form.h"

namespace {

// The main window's arrangement in small: a status bar and a colour box at
// the bottom, a tool box on the left, a canvas filling the rest and a free
// button above it.
class DockingTest : public testing::Test {
protected:
    DockingTest() {
        // The sizes add up to the client area: 81 + 683 = 764 across and 456 + 56 + 26 = 538 down.
        // The canvas is aligned first, yet it must get only what the other docked children leave.
        auto* area = form.clientArea();
        canvas = child(81, 0, 683, 456);
        area->setAlign(canvas, forms::Align::Client);
        status = child(0, 512, 764, 26);
        area->setAlign(status, forms::Align::Bottom);
        button = child(88, 48, 75, 25);
        colours = child(0, 456, 764, 56);
        area->setAlign(colours, forms::Align::Bottom);
        tools = child(0, 0, 81, 456);
        area->setAlign(tools, forms::Align::Left);
        form.setClientSize(764, 538);
        form.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&form));
    }
    QWidget* child(int x, int y, int w, int h) {
        // The client area owns the widget, so the fixture deletes nothing. For docked children the
        // rectangle is just a start; the button has no alignment and keeps its own.
        auto* widget = new QWidget(form.clientArea());
        widget->setGeometry(x, y, w, h);
        return widget;
    }

    forms::Form form;
    QWidget *canvas, *status, *button, *colours, *tools;
};

TEST_F(DockingTest, StartUpLayout) {
    EXPECT_EQ(form.clientArea()->size(), QSize(764, 538));
    EXPECT_EQ(status->geometry(), QRect(0, 512, 764, 26));
    EXPECT_EQ(colours->geometry(), QRect(0, 456, 764, 56));
    EXPECT_EQ(tools->geometry(), QRect(0, 0, 81, 456));
    EXPECT_EQ(canvas->geometry(), QRect(81, 0, 683, 456));
}

TEST_F(DockingTest, HiddenChildrenTakeNoRoomAndFreeChildrenStay) {
    // The geometry is read straight after each hide() or show() with no events processed between,
    // so the children must be arranged again within the call.
    tools->hide();
    EXPECT_EQ(canvas->geometry(), QRect(0, 0, 764, 456));
    status->hide();
    // Without the status bar the colour box drops by its 26 pixels, from 456 to 482, and the
    // canvas grows to the same height.
    EXPECT_EQ(colours->geometry(), QRect(0, 482, 764, 56));
    EXPECT_EQ(canvas->geometry(), QRect(0, 0, 764, 482));
    colours->hide();
    EXPECT_EQ(canvas->geometry(), QRect(0, 0, 764, 538));
    tools->show();
    status->show();
    colours->show();
    EXPECT_EQ(canvas->geometry(), QRect(81, 0, 683, 456));
    EXPECT_EQ(button->geometry(), QRect(88, 48, 75, 25));
}

TEST_F(DockingTest, ResizingTheWindowGivesTheChangeToTheClientChild) {
    form.setClientSize(900, 600);
    // The canvas gets 900 - 81 = 819 across and 600 - 26 - 56 = 518 down.
    EXPECT_EQ(canvas->geometry(), QRect(81, 0, 819, 518));
    EXPECT_EQ(status->geometry(), QRect(0, 574, 900, 26));
    EXPECT_EQ(tools->geometry(), QRect(0, 0, 81, 518));
    EXPECT_EQ(button->geometry(), QRect(88, 48, 75, 25));
}

TEST_F(DockingTest, UndockedChildKeepsItsRectangle) {
    form.clientArea()->setAlign(colours, forms::Align::None);
    status->hide();
    // Still docked, the colour box would have moved down to 482. Undocked, it stays at 456 and
    // takes no room, so the canvas runs the full 538 behind or over it.
    EXPECT_EQ(colours->geometry(), QRect(0, 456, 764, 56));
    EXPECT_EQ(canvas->geometry(), QRect(81, 0, 683, 538));
}

}  // namespace
