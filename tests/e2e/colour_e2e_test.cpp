// SPDX-License-Identifier: GPL-3.0-or-later
// The palette and the fill test on the real program, driven by real X input.
#include <gtest/gtest.h>

#include <QCoreApplication>

#include "x_session.h"

namespace {

using e2e::XSession;

constexpr QRgb kRed = 0xFF0000;

// Places in canvas coordinates: the canvas starts right of the 81-pixel
// tool box, so controls of the window's left part lie at negative x.
constexpr QPoint kRedSwatch{88 + 8 - 81, 456 + 24 + 8};  // Shape17, second palette row
constexpr QPoint kButton2{88 + 37 - 81, 48 + 12};
constexpr QRect kPicture{0, 0, 683, 456};
constexpr QRect kButton2Area{88 - 81, 48, 75, 25};

QString artefact(const char* name) {
    return QStringLiteral(E2E_ARTEFACT_DIR "/%1.png").arg(QLatin1String(name));
}

class ColoursOnX : public testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(session.start(QStringLiteral(HUABU_PROGRAM))) << session.error().toStdString(); }

    // Every pixel of the picture on the screen is red, but for what Button2 covers.
    bool pictureRed(const QImage& shot) const {
        const QRect above(kPicture.left(), kPicture.top(), kPicture.width(), kButton2Area.top());
        const QRect below(kPicture.left(), kButton2Area.bottom() + 1, kPicture.width(),
                          kPicture.bottom() - kButton2Area.bottom());
        const QRect left(kPicture.left(), kButton2Area.top(), kButton2Area.left(), kButton2Area.height());
        const QRect right(kButton2Area.right() + 1, kButton2Area.top(), kPicture.right() - kButton2Area.right(),
                          kButton2Area.height());
        for (const QRect& r : {above, below, left, right})
            if (!e2e::allPixels(shot, r.translated(session.canvas().topLeft()), kRed))
                return false;
        return true;
    }

    XSession session;
};

// The stroke after a left press on the red swatch is red on the screen;
// Button2 then turns the whole picture red.
TEST_F(ColoursOnX, SwatchColourStrokeThenFillTestPaintsThePictureRed) {
    const e2e::Drag stroke{{200, 380}, {600, 380}};
    ASSERT_TRUE(session.click(session.onScreen(kRedSwatch))) << session.error().toStdString();
    ASSERT_TRUE(session.drag(1, stroke)) << session.error().toStdString();
    ASSERT_TRUE(session.movePointerAway()) << session.error().toStdString();

    const auto strokeRed = [&](const QImage& s) {
        for (const QPoint& p : e2e::pixelsAlong(session.onScreen(stroke.from), session.onScreen(stroke.to)))
            if (!e2e::colourNear(s, p, kRed))
                return false;
        return true;
    };
    QImage shot;
    ASSERT_TRUE(session.waitForScreen(strokeRed, artefact("e2e_swatch_stroke"), shot))
        << session.error().toStdString();
    EXPECT_TRUE(e2e::allPixels(shot, QRect(session.onScreen({200, 370}), QSize(400, 5)), 0xFFFFFF));

    ASSERT_TRUE(session.click(session.onScreen(kButton2))) << session.error().toStdString();
    ASSERT_TRUE(session.movePointerAway()) << session.error().toStdString();
    ASSERT_TRUE(session.waitForScreen([&](const QImage& s) { return pictureRed(s); }, artefact("e2e_fill_test"), shot))
        << session.error().toStdString();
}

}  // namespace

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    // QProcess wants an application object for its notifiers.
    QCoreApplication application(argc, argv);
    return RUN_ALL_TESTS();
}
