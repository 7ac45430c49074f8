// SPDX-License-Identifier: GPL-3.0-or-later
// The program on its own X server, driven by real pointer and key input.
#include <gtest/gtest.h>

#include <QCoreApplication>

#include "x_session.h"

namespace {

using e2e::Drag;
using e2e::XSession;

constexpr QRgb kBlack = 0x000000;
constexpr QRgb kWhite = 0xFFFFFF;

QString artefact(const char* name) {
    return QStringLiteral(E2E_ARTEFACT_DIR "/%1.png").arg(QLatin1String(name));
}

class ProgramOnX : public testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(session.start(QStringLiteral(HUABU_PROGRAM))) << session.error().toStdString(); }

    // True when the drag left a black line in `shot`, on the screen.
    bool drawn(const QImage& shot, const Drag& drag) const {
        for (const QPoint& p : e2e::pixelsAlong(session.onScreen(drag.from), session.onScreen(drag.to)))
            if (!e2e::colourNear(shot, p, kBlack))
                return false;
        return true;
    }

    XSession session;
};

// The stroke follows the pointer as a one-pixel line on the white picture.
// The drags keep clear of the overlay control that the first press shows,
// which would take the next presses over it.
TEST_F(ProgramOnX, PenDragDrawsABlackLineAlongThePath) {
    const Drag across{{30, 40}, {330, 40}};
    const Drag slanted{{360, 60}, {560, 260}};
    ASSERT_TRUE(session.drag(1, across)) << session.error().toStdString();
    ASSERT_TRUE(session.drag(1, slanted)) << session.error().toStdString();
    ASSERT_TRUE(session.movePointerAway()) << session.error().toStdString();

    QImage shot;
    ASSERT_TRUE(session.waitForScreen([&](const QImage& s) { return drawn(s, across) && drawn(s, slanted); },
                                      artefact("e2e_pen_drag"), shot))
        << session.error().toStdString();
    for (const Drag& drag : {across, slanted})
        for (const QPoint& p : e2e::pixelsAlong(session.onScreen(drag.from), session.onScreen(drag.to))) {
            ASSERT_EQ(shot.pixel(p + QPoint(0, 4)) & 0xFFFFFFu, kWhite) << "below " << p.x() << "," << p.y();
            ASSERT_EQ(shot.pixel(p - QPoint(0, 4)) & 0xFFFFFFu, kWhite) << "above " << p.x() << "," << p.y();
        }
}

// A right drag makes the picture (white) but draws nothing. A left stroke
// after it shows when the program has handled the right drag.
TEST_F(ProgramOnX, RightDragWithThePenDrawsNothing) {
    const Drag right{{30, 330}, {330, 330}};
    const Drag marker{{400, 330}, {600, 330}};
    ASSERT_TRUE(session.drag(3, right)) << session.error().toStdString();
    ASSERT_TRUE(session.drag(1, marker)) << session.error().toStdString();
    ASSERT_TRUE(session.movePointerAway()) << session.error().toStdString();

    QImage shot;
    ASSERT_TRUE(session.waitForScreen([&](const QImage& s) { return drawn(s, marker); },
                                      artefact("e2e_right_drag"), shot))
        << session.error().toStdString();
    const QRect around = QRect(session.onScreen(right.from), session.onScreen(right.to)).adjusted(-6, -6, 6, 6);
    EXPECT_TRUE(e2e::allPixels(shot, around, kWhite));
}

// 檔案 > 結束, the last item of the first menu: opened with a click on its
// title, chosen with the keyboard (Up from no item takes the last one).
TEST_F(ProgramOnX, FileExitEndsTheProgramWithCodeZero) {
    const int menuBarHeight = session.canvas().top() - session.window().top();
    ASSERT_GT(menuBarHeight, 4);
    ASSERT_TRUE(session.click(session.window().topLeft() + QPoint(14, menuBarHeight / 2)))
        << session.error().toStdString();
    ASSERT_TRUE(session.waitForSecondWindow()) << session.error().toStdString();
    ASSERT_TRUE(session.keys({QStringLiteral("Up"), QStringLiteral("Return")})) << session.error().toStdString();
    int exitCode = -1;
    ASSERT_TRUE(session.waitForExit(exitCode)) << session.error().toStdString();
    EXPECT_EQ(exitCode, 0);
}

}  // namespace

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    // QProcess wants an application object for its notifiers.
    QCoreApplication application(argc, argv);
    return RUN_ALL_TESTS();
}
