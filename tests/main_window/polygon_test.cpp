// SPDX-License-Identifier: GPL-3.0-or-later
#include <optional>

#include "tools_fixture.h"

namespace {

using raster::Point;
using raster::Surface;

Point pt(QPoint p) { return {p.x(), p.y()}; }

// The one list of points since start-up: every press of the polygon tool
// adds one and draws the open polyline through all of them, a left double
// click fills the polygon through all of them whatever the tool, and nothing
// empties the list.
TEST_F(ToolsTest, PolygonListGrowsAcrossDoubleClicksAndToolChanges) {
    Unit1::leftColor = 0x0000C0;
    Unit1::rightColor = 0x00C000;
    form->Image->canvas().setPenColour(0x777777);
    Surface want = blank();
    want.setPenColour(0x777777);
    std::vector<Point> points;
    auto added = [&](QPoint p, std::optional<raster::Colour> colour) {
        if (colour) want.setPenColour(*colour);
        points.push_back(pt(p));
        want.polyline(points.data(), points.size());
    };

    click(form->polygonBut);
    press(Qt::LeftButton, {340, 40});
    release(Qt::LeftButton, {340, 40});
    added({340, 40}, 0x0000C0);
    EXPECT_TRUE(pictureIs(blank())) << "one point draws nothing";

    const struct {
        Qt::MouseButton button;
        QPoint at;
        std::optional<raster::Colour> colour;
    } clicks[] = {
        {Qt::LeftButton, {600, 60}, 0x0000C0},
        {Qt::RightButton, {640, 300}, 0x00C000},
        {Qt::MiddleButton, {420, 400}, std::nullopt},
    };
    for (const auto& c : clicks) {
        press(c.button, c.at);
        release(c.button, c.at);
        added(c.at, c.colour);
        EXPECT_TRUE(pictureIs(want));
    }

    // A drag adds its press point only.
    press(Qt::LeftButton, {360, 420});
    move({380, 430});
    move({400, 440});
    release(Qt::LeftButton, {400, 440});
    added({360, 420}, 0x0000C0);
    EXPECT_TRUE(pictureIs(want));

    // A left double click: the first press adds its point, the double click
    // fills, the second press adds the point again and draws over the fill.
    doubleClick(Qt::LeftButton, {330, 200});
    added({330, 200}, 0x0000C0);
    want.polygon(points.data(), points.size());
    added({330, 200}, 0x0000C0);
    EXPECT_TRUE(pictureIs(want));
    EXPECT_EQ(Unit1::polyPoints, points);

    // A right double click is two clicks; it fills nothing.
    doubleClick(Qt::RightButton, {650, 200});
    added({650, 200}, 0x00C000);
    added({650, 200}, 0x00C000);
    EXPECT_TRUE(pictureIs(want));

    // Choosing the tool again keeps the list; a double click with the pen
    // fills through it with the pen and brush in force, adding nothing.
    click(form->polygonBut);
    EXPECT_EQ(Unit1::polyPoints, points);
    click(form->penBut);
    Unit1::leftColor = 0xC00000;
    form->Image->canvas().setBrushColour(0x00FFFF);
    want.setBrushColour(0x00FFFF);
    doubleClick(Qt::LeftButton, {500, 250});
    want.setPenColour(0xC00000);
    want.polygon(points.data(), points.size());
    EXPECT_TRUE(pictureIs(want));
    EXPECT_EQ(Unit1::polyPoints, points);

    // The next click joins the old last point and repaints the whole
    // polyline in the new colour.
    click(form->polygonBut);
    press(Qt::LeftButton, {620, 420});
    release(Qt::LeftButton, {620, 420});
    added({620, 420}, 0xC00000);
    EXPECT_TRUE(pictureIs(want));
    EXPECT_EQ(Unit1::polyPoints, points);
}

// Right after start-up the list is empty, and a polygon needs two points:
// double clicks with the pen before and after one polygon click fill nothing.
TEST_F(ToolsTest, DoubleClickWithFewerThanTwoPointsDrawsNothing) {
    doubleClick(Qt::LeftButton, {400, 300});
    click(form->polygonBut);
    press(Qt::LeftButton, {600, 300});
    release(Qt::LeftButton, {600, 300});
    click(form->penBut);
    doubleClick(Qt::LeftButton, {620, 320});
    EXPECT_EQ(Unit1::polyPoints, (std::vector<Point>{{600, 300}}));
    EXPECT_TRUE(pictureIs(blank()));
}

// After a right press with the eraser the canvas draws inverted colours:
// the outline comes out in the inverse of the pen colour, a white brush
// fills black.
TEST_F(ToolsTest, PolygonInTheInvertedPenMode) {
    Unit1::leftColor = 0x0000FF;
    click(form->eraserBut);
    press(Qt::RightButton, {600, 420});
    release(Qt::RightButton, {600, 420});
    click(form->polygonBut);
    const Point corners[] = {{340, 30}, {640, 60}, {500, 300}};
    for (Point p : corners) {
        press(Qt::LeftButton, {p.x, p.y});
        release(Qt::LeftButton, {p.x, p.y});
    }
    doubleClick(Qt::LeftButton, {500, 300});

    Surface want = blank();
    want.setPenWidth(form->PenWidth->position());
    want.setPenMode(raster::PenMode::NotCopy);
    want.setPenColour(0x0000FF);
    std::vector<Point> points;
    for (Point p : corners) {
        points.push_back(p);
        want.polyline(points.data(), points.size());
    }
    points.push_back({500, 300});
    want.polyline(points.data(), points.size());
    want.polygon(points.data(), points.size());
    points.push_back({500, 300});
    want.polyline(points.data(), points.size());
    EXPECT_TRUE(pictureIs(want));
    EXPECT_EQ(picture().pixel({500, 100}), 0x000000u) << "the white brush fills black";
    EXPECT_EQ(picture().pixel({340, 30}), 0xFFFF00u) << "a red pen draws cyan";
}

// On an icon: a left or right press ends in the frame and adds nothing; a
// middle press adds its point and ends at the drawing; a double click draws
// nothing and shows the error.
TEST_F(ToolsTest, PolygonOnAnIconKeepsOnlyTheMiddlePressPoints) {
    showIcon();
    click(form->polygonBut);
    EXPECT_EQ(errorsDuring([&] {
                  press(Qt::LeftButton, {400, 300});
                  release(Qt::LeftButton, {400, 300});
                  press(Qt::RightButton, {420, 300});
                  release(Qt::RightButton, {420, 300});
              }),
              (QStringList{kNotABitmap, kNotABitmap}));
    EXPECT_TRUE(Unit1::polyPoints.empty());
    EXPECT_EQ(errorsDuring([&] {
                  press(Qt::MiddleButton, {440, 300});
                  release(Qt::MiddleButton, {440, 300});
              }),
              QStringList{kNotABitmap});
    EXPECT_EQ(Unit1::polyPoints, (std::vector<Point>{{440, 300}}));

    // The double click's presses end in the frame; the double click itself
    // shows the error too.
    const QStringList errors = errorsDuring([&] { doubleClick(Qt::LeftButton, {460, 300}); });
    EXPECT_EQ(errors, (QStringList{kNotABitmap, kNotABitmap, kNotABitmap}));
    EXPECT_EQ(Unit1::polyPoints, (std::vector<Point>{{440, 300}}));
    EXPECT_EQ(form->Image->picture().kind(), pictures::Picture::Kind::Icon);
}

}  // namespace
