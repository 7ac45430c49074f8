// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <QTest>
#include <QWindow>
#include <ostream>

#include "forms/form.h"
#include "forms/panel.h"
#include "forms/picture_control.h"

// Readable failure messages.
QT_BEGIN_NAMESPACE
inline void PrintTo(const QString& s, std::ostream* out) { *out << '"' << s.toStdString() << '"'; }
// GoogleTest finds PrintTo by argument-dependent lookup, so it has to be in QString's own
// namespace, which the Qt macros open even when Qt is built inside one.
QT_END_NAMESPACE

namespace {

using forms::MouseButton;
using forms::ShiftFlag;
using forms::ShiftState;

// The letters come in a fixed order, whatever order the buttons were pressed in. With no flag set
// the result is empty, which is why expected lines such as "up L  500,-5" have two spaces.
QString describe(ShiftState shift) {
    QString s;
    if (shift & ShiftFlag::Left) s += 'L';
    if (shift & ShiftFlag::Right) s += 'R';
    if (shift & ShiftFlag::Middle) s += 'M';
    if (shift & ShiftFlag::Double) s += 'D';
    return s;
}

QString describe(MouseButton b) {
    return b == MouseButton::Left ? "L" : b == MouseButton::Right ? "R" : "M";
}

// A canvas filling the form beside a left panel, with a control above the
// canvas; every event that reaches the canvas or the cover is logged.
class PointerRoutingTest : public testing::Test {
protected:
    PointerRoutingTest() {
        auto* area = form.clientArea();
        canvas = new forms::PictureControl(area);
        area->setAlign(canvas, forms::Align::Client);
        cover = new forms::PictureControl(area);
        // The docked panel puts the canvas at x 81, so the cover starts at (69, 50) in canvas
        // coordinates. The canvas point (75, 60) used below is therefore (6, 10) on the cover.
        cover->setGeometry(150, 50, 40, 40);
        panel = new forms::Panel(area);
        panel->setGeometry(0, 0, 81, 200);
        area->setAlign(panel, forms::Align::Left);
        form.setClientSize(400, 200);
        log(canvas, "");
        log(cover, "cover ");
        form.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&form));
    }

    void log(forms::PictureControl* c, QString who) {
        // The handlers capture by value because `who` and `c` end with this call, while the
        // handlers run later; `events` is reached through the fixture.
        c->OnMouseDown.bind([=](forms::Sender, MouseButton b, ShiftState s, int x, int y) {
            events << QString("%1down %2 %3 %4,%5").arg(who, describe(b), describe(s)).arg(x).arg(y);
        });
        // Moves without a button are left out: the test helpers move the
        // pointer to each press point first.
        c->OnMouseMove.bind([=](forms::Sender, ShiftState s, int x, int y) {
            if (!(s & (ShiftFlag::Left | ShiftFlag::Right | ShiftFlag::Middle)))
                return;
            events << QString("%1move %2 %3,%4").arg(who, describe(s)).arg(x).arg(y);
        });
        c->OnMouseUp.bind([=](forms::Sender, MouseButton b, ShiftState s, int x, int y) {
            events << QString("%1up %2 %3 %4,%5").arg(who, describe(b), describe(s)).arg(x).arg(y);
        });
        c->OnDblClick.bind([=](forms::Sender) { events << who + "dblclick"; });
    }

    // Points in canvas coordinates, sent to the window as real input.
    QPoint at(QPoint p) const { return canvas->mapTo(&form, p); }
    QWindow* window() { return form.windowHandle(); }
    // Input goes to the window, not to a widget: naming the widget would already decide who
    // receives the event, which is what these tests check.
    void press(Qt::MouseButton b, QPoint p) { QTest::mousePress(window(), b, {}, at(p)); }
    void release(Qt::MouseButton b, QPoint p) { QTest::mouseRelease(window(), b, {}, at(p)); }
    void move(QPoint p) { QTest::mouseMove(window(), at(p)); }

    forms::Form form;
    forms::PictureControl *canvas, *cover;
    forms::Panel* panel;
    QStringList events;
};

TEST_F(PointerRoutingTest, LeftPressCapturesUntilItsRelease) {
    press(Qt::LeftButton, {10, 10});
    move({-40, 30});  // over the panel
    move({500, -5});  // outside the window
    release(Qt::LeftButton, {500, -5});
    // Both moves and the release arrive although they lie outside the canvas, with coordinates
    // that may be negative or beyond its size. The button just released is no longer in the shift
    // state.
    EXPECT_EQ(events, QStringList({"down L L 10,10", "move L -40,30", "move L 500,-5", "up L  500,-5"}));
}

TEST_F(PointerRoutingTest, RightDragReportsOnlyOverUncoveredCanvas) {
    press(Qt::RightButton, {10, 10});
    move({-40, 30});                // panel
    move({75, 60});                 // the cover
    move({20, 20});                 // canvas again
    release(Qt::RightButton, {-40, 30});  // released over the panel: lost
    // A right press doesn't capture. Each move goes to the control under the pointer, so the cover
    // logs one in its own coordinates and the points over the panel leave no entry.
    EXPECT_EQ(events, QStringList({"down R R 10,10", "cover move R 6,10", "move R 20,20"}));
}

TEST_F(PointerRoutingTest, ReleaseOverTheCanvasReachesItWhereverThePressWas) {
    press(Qt::RightButton, {-40, 30});
    move({30, 30});
    release(Qt::RightButton, {30, 30});
    // The press at x -40 lands on the panel and isn't logged, but the canvas still gets the later
    // move and the release.
    EXPECT_EQ(events, QStringList({"move R 30,30", "up R  30,30"}));
}

TEST_F(PointerRoutingTest, ControlAboveTheCanvasTakesItsEventsUnlessADragIsCaptured) {
    press(Qt::LeftButton, {75, 60});
    release(Qt::LeftButton, {75, 60});
    EXPECT_EQ(events, QStringList({"cover down L L 6,10", "cover up L  6,10"}));
    events.clear();
    // The 1000 ms delay is longer than Qt's default double-click interval, so this press starts a
    // sequence of its own. It lands on bare canvas and captures, so the cover gets nothing when
    // the pointer passes over it.
    QTest::mousePress(window(), Qt::LeftButton, {}, at({10, 60}), 1000);
    move({75, 60});
    release(Qt::LeftButton, {75, 60});
    EXPECT_EQ(events, QStringList({"down L L 10,60", "move L 75,60", "up L  75,60"}));
}

TEST_F(PointerRoutingTest, DoubleClickSequences) {
    QTest::mouseDClick(window(), Qt::LeftButton, {}, at({5, 5}));
    // The double click is reported before the second press, and that press carries the D flag.
    EXPECT_EQ(events, QStringList({"down L L 5,5", "up L  5,5", "dblclick", "down L LD 5,5", "up L  5,5"}));
    events.clear();
    QTest::mouseDClick(window(), Qt::RightButton, {}, at({5, 5}), 1000);
    // The right button gets the D flag on its second press too, but no OnDblClick.
    EXPECT_EQ(events, QStringList({"down R R 5,5", "up R  5,5", "down R RD 5,5", "up R  5,5"}));
}

TEST_F(PointerRoutingTest, ShiftCarriesEveryButtonHeld) {
    press(Qt::LeftButton, {10, 10});
    press(Qt::RightButton, {12, 10});
    move({14, 10});
    release(Qt::RightButton, {14, 10});
    release(Qt::LeftButton, {14, 10});
    // The "move L 12,10" comes from the second press, as the pointer is first moved to its point.
    // A press includes its own button in the state (LR); a release leaves it out, so "up R" shows
    // only L.
    EXPECT_EQ(events, QStringList({"down L L 10,10", "move L 12,10", "down R LR 12,10", "move LR 14,10", "up R L 14,10",
                                   "up L  14,10"}));
}

}  // namespace
