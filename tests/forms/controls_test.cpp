// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <QAction>
#include <QScreen>
#include <QTest>

#include "forms/form.h"
#include "forms/menu.h"
#include "forms/speed_button.h"
#include "forms/status_bar.h"
#include "forms/track_bar.h"

namespace {

// These tests put single controls on the client area of a form that is already on the screen, work
// them with simulated mouse, keys or menu triggers, and compare their state and the handler calls.
// The fixture shows the form first and waits for it to be exposed. Child widgets made after that
// stay hidden until they are shown themselves. The controls are locals of each test, so they are
// destroyed, and leave their parent, before the fixture's form would delete its children.
class ControlsTest : public testing::Test {
protected:
    ControlsTest() {
        form.setClientSize(300, 300);
        form.show();
        // EXPECT rather than ASSERT, since a fatal assertion can't be used in a constructor.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&form));
    }
    forms::Form form;
};

TEST_F(ControlsTest, SpeedButtonRadioGroup) {
    auto* panel = form.clientArea();
    // `a` and `b` share group 1, where a clicked button stays down until the other is clicked; a
    // second click leaves it down but still calls OnClick. `loose` is in group 0: it comes up
    // again after a click and leaves the group as it was.
    forms::SpeedButton a(panel, 1), b(panel, 1), loose(panel, 0);
    a.setGeometry(0, 0, 33, 33);
    b.setGeometry(40, 0, 33, 33);
    loose.setGeometry(80, 0, 33, 33);
    for (auto* button : {&a, &b, &loose})
        button->show();
    int aClicks = 0;
    a.OnClick.bind([&](forms::Sender) { ++aClicks; });
    EXPECT_FALSE(a.down() || b.down() || loose.down());

    QTest::mouseClick(&a, Qt::LeftButton);
    QTest::mouseClick(&a, Qt::LeftButton);
    EXPECT_EQ(aClicks, 2);
    EXPECT_TRUE(a.down());
    QTest::mouseClick(&b, Qt::LeftButton);
    EXPECT_TRUE(b.down());
    EXPECT_FALSE(a.down());
    QTest::mouseClick(&a, Qt::RightButton);
    QTest::mouseClick(&a, Qt::MiddleButton);
    EXPECT_EQ(aClicks, 2);
    EXPECT_TRUE(b.down());
    QTest::mouseClick(&loose, Qt::LeftButton);
    EXPECT_FALSE(loose.down());
    EXPECT_TRUE(b.down());
    EXPECT_EQ(a.focusPolicy(), Qt::NoFocus);
}

TEST_F(ControlsTest, TrackBarRangeTicksAndKeys) {
    forms::TrackBar bar(form.clientArea());
    int changes = 0;
    bar.OnChange.bind([&](forms::Sender) { ++changes; });
    EXPECT_EQ(bar.orientation(), Qt::Vertical);
    EXPECT_EQ(bar.minimum(), 0);
    EXPECT_EQ(bar.maximum(), 10);
    EXPECT_EQ(bar.position(), 0);
    EXPECT_EQ(bar.tickPosition(), QSlider::TicksRight);
    EXPECT_EQ(bar.tickInterval(), 1);
    EXPECT_TRUE(bar.invertedAppearance());  // 0 at the top
    bar.setFocus();
    // Each key from the position the one before left; Up and Left go towards 0.
    const std::pair<Qt::Key, int> keys[] = {
        {Qt::Key_Down, 1},  {Qt::Key_PageDown, 3}, {Qt::Key_Up, 2},     {Qt::Key_Right, 3},
        {Qt::Key_Left, 2},  {Qt::Key_PageUp, 0},   {Qt::Key_End, 10},   {Qt::Key_Home, 0},
    };
    // The rows depend on their order. The page step is 2, so Down goes from 0 to 1, PageDown from
    // 1 to 3, and later PageUp from 2 to 0.
    for (const auto& [key, position] : keys) {
        QTest::keyClick(&bar, key);
        EXPECT_EQ(bar.position(), position) << QKeySequence(key).toString().toStdString();
    }
    // Every row changes the position, so eight keys give eight calls; taking the focus adds none.
    EXPECT_EQ(changes, 8);
}

TEST_F(ControlsTest, CheckItemTogglesBeforeItsHandler) {
    forms::MenuItem item(&form, "mVtool", "工具箱", forms::MenuItemKind::Check);
    item.setChecked(true);
    std::vector<bool> seen;
    // The handler reads the state while it runs. The item starts checked, so toggling first gives
    // false, then true; calling the handler first would give true, then false.
    item.OnClick.bind([&](forms::Sender) { seen.push_back(item.checked()); });
    item.action()->trigger();
    item.action()->trigger();
    EXPECT_EQ(seen, std::vector<bool>({false, true}));
}

TEST_F(ControlsTest, StatusBarPanelsAndGrip) {
    forms::StatusBar bar(form.clientArea(), {450, 120, 120});
    bar.resize(764, 26);
    EXPECT_EQ(bar.panelCount(), 3);
    EXPECT_EQ(bar.panelWidth(0), 450);
    EXPECT_EQ(bar.panelText(1), "");
    bar.setPanelText(1, "120,45");
    EXPECT_EQ(bar.panelText(1), "120,45");
    EXPECT_NE(bar.findChild<QWidget*>(), nullptr);
}

// The grip resizes the window by the pointer's travel, wherever the window
// lies (here reaching past the screen's edge).
TEST_F(ControlsTest, GripResizesTheWindowByThePointersTravel) {
    forms::StatusBar bar(form.clientArea(), {450, 120, 120});
    const QRect screen = form.screen()->geometry();
    // Only about 100 pixels of the window's top left corner stay on the screen, so a size limited
    // to the screen would show up in the last check.
    form.move(screen.right() - 100, screen.bottom() - 100);
    form.setClientSize(700, 400);
    bar.setGeometry(0, 374, 700, 26);
    bar.show();
    // The grip is found as the bar's first child widget, so another child widget in the bar could
    // be taken for it.
    auto* grip = bar.findChild<QWidget*>();
    ASSERT_NE(grip, nullptr);
    const QPoint onGrip = grip->rect().center();
    const QSize before = form.size();
    QTest::mousePress(grip, Qt::LeftButton, {}, onGrip);
    QTest::mouseMove(grip, onGrip + QPoint(20, 30));
    // The release repeats the last move's point, so it must not add the travel a second time.
    QTest::mouseRelease(grip, Qt::LeftButton, {}, onGrip + QPoint(20, 30));
    EXPECT_EQ(form.size(), before + QSize(20, 30));
}

}  // namespace
