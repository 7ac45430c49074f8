// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QScreen>
#include <QTest>

#include "forms/form.h"
#include "forms/screen_placement.h"

namespace {

// Checks forms::placeWithin on bare rectangles first, then a real Form against the primary
// screen's available area. The second test goes through show, hide and show again, because the
// correction is expected on the first show only. It reads the primary screen, so a QGuiApplication
// must already exist when it runs.
TEST(ScreenPlacementTest, KeepsMovesJustEnoughOrStartsAtTheEdge) {
    struct Case {
        const char* what;
        QRect window, area;
        QPoint placed;
    };
    const QRect screen(0, 0, 1024, 768);
    // A window that fits moves only by its overhang: 772 x 584 on 1024 x 768 ends at 1024 - 772 =
    // 252 and 768 - 584 = 184. An axis longer than the area starts at the area's edge instead.
    const Case cases[] = {
        {"fits: stays", {281, 286, 772, 584}, {0, 0, 1366, 900}, {281, 286}},
        {"fits exactly at the corner", {252, 184, 772, 584}, screen, {252, 184}},
        {"off the right and bottom", {281, 286, 772, 584}, screen, {252, 184}},
        {"off the left and top", {-40, -10, 300, 200}, screen, {0, 0}},
        {"taller than the area only", {281, 286, 772, 900}, screen, {252, 0}},
        {"larger both ways", {281, 286, 1200, 900}, screen, {0, 0}},
        {"exactly the area's size", {5, 5, 1024, 768}, screen, {0, 0}},
        {"area beside a panel", {281, 286, 772, 584}, {0, 32, 1366, 736}, {281, 184}},
        {"second screen to the right", {1300, 100, 772, 584}, {1366, 0, 1920, 1080}, {1366, 100}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(forms::placeWithin(c.window, c.area), c.placed) << c.what;
}

// A form whose layout puts it partly off the screen comes on it when first
// shown, and the user may move it off again afterwards.
TEST(ScreenPlacementTest, FormComesOnTheScreenWhenFirstShown) {
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    forms::Form form;
    form.resize(area.width() / 2, area.height() / 2);
    form.move(area.right() - 10, area.bottom() - 10);
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    // The frame is compared, so window decorations must be on the screen too.
    EXPECT_EQ(form.frameGeometry().bottomRight(), area.bottomRight());

    form.hide();
    form.move(area.right() - 10, area.top());
    form.show();
    EXPECT_EQ(form.pos().x(), area.right() - 10);
}

}  // namespace
