// SPDX-License-Identifier: GPL-3.0-or-later
// The drawing tools in the real program on its own X server: a rectangle, a
// line, a polygon and a curve drawn with real pointer input, and the canvas
// on the screen compared pixel for pixel with what the drawing surface draws
// for the same calls.
#include <gtest/gtest.h>

#include <QImage>
#include <vector>

#include "raster/surface.h"
#include "x_session.h"

namespace {

using e2e::XSession;
using raster::Point;
using raster::Surface;

constexpr raster::Colour kWhite = 0xFFFFFF;
constexpr raster::Colour kBlue = 0xFF0000;
constexpr raster::Colour kRed = 0x0000FF;

QString artefact(const char* name) {
    return QStringLiteral(E2E_ARTEFACT_DIR "/%1.png").arg(QLatin1String(name));
}

Point pt(QPoint p) { return {p.x(), p.y()}; }

// The tool buttons stand in two columns of 32-pixel cells from (8, 8) of the
// tool box, in the order pen, line, rectangle, rounded rectangle, ellipse,
// polygon, colour picker, curve, eraser.
enum ToolButton { kPen, kLine, kRectangle, kRoundRect, kEllipse, kPolygon, kPicker, kCurve, kEraser };

class ToolsOnX : public testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(session.start(QStringLiteral(HUABU_PROGRAM))) << session.error().toStdString(); }

    bool choose(ToolButton button) {
        const int i = static_cast<int>(button);
        const QPoint toolBox = session.canvas().topLeft() - QPoint(81, 0);
        return session.click(toolBox + QPoint(8 + 32 * (i % 2) + 16, 8 + 32 * (i / 2) + 16));
    }

    // The canvas on the screen against `want`, with the overlay's picture
    // `box` shown at `boxAt`, cut to `boxSize`; the push button lying over
    // the canvas is left out.
    bool matches(const QImage& shot, const Surface& want, const Surface& box, QPoint boxAt, QSize boxSize,
                 QString* first) const {
        const QRect button(7, 48, 75, 25);
        const QRect shownBox(boxAt, boxSize);
        for (int y = 0; y < want.height(); ++y)
            for (int x = 0; x < want.width(); ++x) {
                if (button.contains(x, y))
                    continue;
                raster::Colour expected = want.pixel({x, y});
                if (shownBox.contains(x, y) && x - boxAt.x() < box.width() && y - boxAt.y() < box.height())
                    expected = box.pixel({x - boxAt.x(), y - boxAt.y()});
                const QPoint on = session.onScreen({x, y});
                if (!shot.valid(on) || raster::fromPixel(shot.pixel(on)) != expected) {
                    *first = QStringLiteral("%1,%2").arg(x).arg(y);
                    return false;
                }
            }
        return true;
    }

    XSession session;
};

TEST_F(ToolsOnX, RectangleLinePolygonAndCurveMatchTheDrawingSurface) {
    const QSize canvasSize = session.canvas().size();
    Surface want(canvasSize.width(), canvasSize.height());

    // Rectangle: drawn once at the release, black on the white brush.
    ASSERT_TRUE(choose(kRectangle)) << session.error().toStdString();
    ASSERT_TRUE(session.drag(1, {{330, 20}, {420, 90}})) << session.error().toStdString();
    want.rectangle(330, 20, 420, 90);

    // Line: the chain starts at the picture's corner; every move lies on the
    // ray from it, so the chain covers the pixels of one line whichever
    // moves the server merges. The overlay shows its white box from the
    // press point with the diagonals.
    ASSERT_TRUE(choose(kLine)) << session.error().toStdString();
    const QPoint linePress(400, 200);
    std::vector<QPoint> linePath{linePress};
    for (int i = 1; i <= 4; ++i)
        linePath.push_back(linePress + QPoint(20 * i, 10 * i));
    ASSERT_TRUE(session.stroke(1, linePath)) << session.error().toStdString();
    want.setPenWidth(0);
    want.lineTo(pt(linePath.back()));
    Surface box(201, 185);
    box.lineTo(pt(linePath.back() - linePress));
    const QSize boxSize(80, 40);

    // Polygon: three clicks, then a double click, which fills through the
    // points so far and adds its point twice.
    ASSERT_TRUE(choose(kPolygon)) << session.error().toStdString();
    std::vector<Point> points;
    for (QPoint p : {QPoint(40, 320), QPoint(200, 420), QPoint(90, 440)}) {
        ASSERT_TRUE(session.click(session.onScreen(p))) << session.error().toStdString();
        points.push_back(pt(p));
        want.polyline(points.data(), points.size());
    }
    const QPoint closing(30, 400);
    ASSERT_TRUE(session.doubleClick(session.onScreen(closing))) << session.error().toStdString();
    points.push_back(pt(closing));
    want.polyline(points.data(), points.size());
    want.polygon(points.data(), points.size());
    points.push_back(pt(closing));
    want.polyline(points.data(), points.size());

    // Curve: three drags. The picture keeps the last preview in blue and two
    // red marks; the erases in white take every earlier preview off.
    ASSERT_TRUE(choose(kCurve)) << session.error().toStdString();
    const QPoint start(560, 300), end(660, 300), arriving(640, 250), leaving(580, 420);
    ASSERT_TRUE(session.drag(1, {start, end, 5})) << session.error().toStdString();
    ASSERT_TRUE(session.stroke(1, {{600, 200}, {620, 240}, arriving})) << session.error().toStdString();
    ASSERT_TRUE(session.stroke(1, {{600, 440}, {590, 410}, leaving})) << session.error().toStdString();
    ASSERT_TRUE(session.movePointerAway()) << session.error().toStdString();
    const Point curve[4] = {pt(start), pt(leaving), pt(arriving), pt(end)};
    want.setPenColour(kBlue);
    want.polyBezier(curve, 4);
    want.setPixel(pt(arriving), kRed);
    want.setPixel(pt(leaving), kRed);

    QImage shot;
    QString first;
    const bool same = session.waitForScreen(
        [&](const QImage& s) { return matches(s, want, box, linePress, boxSize, &first); },
        artefact("e2e_tools"), shot);
    EXPECT_TRUE(same) << session.error().toStdString() << "; first differing canvas pixel " << first.toStdString();
    // The finished curve is blue whatever the colours chosen.
    EXPECT_EQ(raster::fromPixel(shot.pixel(session.onScreen(start))), kBlue);
    (void)kWhite;
}

}  // namespace
