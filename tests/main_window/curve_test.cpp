// SPDX-License-Identifier: GPL-3.0-or-later
#include <array>

#include "tools_fixture.h"

namespace {

using raster::Colour;
using raster::Point;
using raster::Surface;

constexpr Colour kWhite = 0xFFFFFF;
constexpr Colour kBlue = 0xFF0000;
constexpr Colour kRed = 0x0000FF;

// The curve through four points in a colour, as the tool draws it.
void curve(Surface& s, Colour colour, Point p0, Point p1, Point p2, Point p3) {
    s.setPenColour(colour);
    const Point p[4] = {p0, p1, p2, p3};
    s.polyBezier(p, 4);
}

std::array<Point, 4> bezier(Point p0, Point p1, Point p2, Point p3) { return {p0, p1, p2, p3}; }

struct Counters {
    int presses, releases, moved;
    friend bool operator==(const Counters& a, const Counters& b) {
        return a.presses == b.presses && a.releases == b.releases && a.moved == b.moved;
    }
};

Counters counters() { return {Unit1::pressCount, Unit1::releaseCount, Unit1::dragMoved}; }

// Three ordinary drags, in the normal pen mode and after a right press with
// the eraser has made the canvas draw inverted colours: every erase and
// preview overdraws the last, the previews stay in the picture, the marks
// are red whatever the mode, and after the third release nothing draws.
TEST_F(ToolsTest, ThreeDragsLeaveTheLastPreviewAndTwoRedMarks) {
    struct Case {
        const char* name;
        bool inverted;
        Colour startPixel;  // the finished curve's colour on the screen
    };
    const Case cases[] = {{"copy", false, kBlue}, {"not copy", true, 0x00FFFF}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        form->Image->setPicture({});
        form->Image->canvas().penColour();
        form->VImage->setVisible(false);
        Unit1::initialization();
        Unit1::leftColor = 0x00AA00;
        Surface want = blank();
        if (c.inverted) {
            click(form->eraserBut);
            press(Qt::RightButton, {640, 440});
            release(Qt::RightButton, {640, 440});
            want.setPenMode(raster::PenMode::NotCopy);
        }
        click(form->curveBut);
        want.setPenWidth(0);
        const Point start{350, 300};

        // First drag: the end point follows the pointer; the first drawing
        // keeps the press's colour, the rest are white and blue.
        press(Qt::LeftButton, {350, 300});
        EXPECT_EQ(counters(), (Counters{1, 0, 0}));
        move({400, 320});
        curve(want, 0x00AA00, start, start, {400, 320}, {400, 320});
        EXPECT_TRUE(pictureIs(want));
        EXPECT_EQ(counters(), (Counters{1, 0, 1}));
        move({450, 330});
        curve(want, kWhite, start, start, {400, 320}, {400, 320});
        curve(want, kBlue, start, start, {450, 330}, {450, 330});
        release(Qt::LeftButton, {450, 330});
        EXPECT_TRUE(pictureIs(want));
        EXPECT_EQ(counters(), (Counters{1, 1, 0}));

        // Second drag: its press point plays no part; the control point at
        // the end follows the pointer.
        press(Qt::LeftButton, {600, 100});
        move({500, 200});
        curve(want, kWhite, start, start, {450, 330}, {450, 330});
        curve(want, kBlue, start, start, {500, 200}, {450, 330});
        move({520, 180});
        curve(want, kWhite, start, start, {500, 200}, {450, 330});
        curve(want, kBlue, start, start, {520, 180}, {450, 330});
        release(Qt::LeftButton, {520, 180});
        want.setPixel({520, 180}, kRed);
        EXPECT_TRUE(pictureIs(want));
        EXPECT_EQ(counters(), (Counters{2, 2, 0}));

        // Third drag: the control point at the start follows the pointer.
        press(Qt::LeftButton, {600, 400});
        move({380, 200});
        curve(want, kWhite, start, start, {520, 180}, {450, 330});
        curve(want, kBlue, start, {380, 200}, {520, 180}, {450, 330});
        move({360, 220});
        curve(want, kWhite, start, {380, 200}, {520, 180}, {450, 330});
        curve(want, kBlue, start, {360, 220}, {520, 180}, {450, 330});
        release(Qt::LeftButton, {360, 220});
        want.setPixel({360, 220}, kRed);
        EXPECT_TRUE(pictureIs(want));
        EXPECT_EQ(counters(), (Counters{3, 3, 0}));
        EXPECT_EQ(Unit1::bezierPoints, bezier(start, {360, 220}, {520, 180}, {450, 330}));
        EXPECT_EQ(picture().pixel(start), c.startPixel);
        EXPECT_EQ(picture().pixel({360, 220}), kRed);

        // Finished: only the counters move.
        leftDrag({400, 400}, {{420, 410}, {440, 420}});
        EXPECT_TRUE(pictureIs(want));
        EXPECT_EQ(counters(), (Counters{4, 4, 0}));
    }
}

// Choosing the tool again abandons the curve, whose last preview stays,
// and starts a new one from its first press; the points are not cleared,
// only overwritten.
TEST_F(ToolsTest, ChoosingTheCurveAgainStartsANewCurve) {
    click(form->curveBut);
    leftDrag({350, 300}, {{400, 320}});
    leftDrag({600, 100}, {{500, 200}});
    EXPECT_EQ(counters(), (Counters{2, 2, 0}));
    const Surface before = snapshot();

    click(form->curveBut);
    EXPECT_EQ(counters(), (Counters{0, 0, 0}));
    EXPECT_EQ(Unit1::bezierPoints, bezier({350, 300}, {350, 300}, {500, 200}, {400, 320}));
    press(Qt::LeftButton, {620, 60});
    EXPECT_EQ(Unit1::bezierPoints, bezier({620, 60}, {620, 60}, {500, 200}, {400, 320}));
    release(Qt::LeftButton, {620, 60});
    EXPECT_EQ(counters(), (Counters{1, 1, 0}));
    EXPECT_TRUE(pictureIs(before));
}

// Right and middle buttons advance the phases like the left one, but their
// moves draw nothing; a click as the first drag places the end.
TEST_F(ToolsTest, RightAndMiddleClicksAdvanceTheCurveWithoutPreviews) {
    Unit1::rightColor = 0x00C000;
    click(form->curveBut);
    press(Qt::RightButton, {350, 300});
    release(Qt::RightButton, {350, 300});
    EXPECT_EQ(form->Image->canvas().penColour(), 0x00C000u);
    press(Qt::RightButton, {500, 100});
    move({510, 110});
    release(Qt::RightButton, {520, 120});
    press(Qt::MiddleButton, {600, 400});
    move({590, 390});
    release(Qt::MiddleButton, {580, 380});

    Surface want = blank();
    want.setPixel({520, 120}, kRed);
    want.setPixel({580, 380}, kRed);
    EXPECT_TRUE(pictureIs(want));
    EXPECT_EQ(counters(), (Counters{3, 3, 0}));
    EXPECT_EQ(Unit1::bezierPoints, bezier({350, 300}, {580, 380}, {520, 120}, {350, 300}));
}

// A first drag with the middle button previews nothing but places the end
// at its release. The next drag's first erase then draws the straight curve
// to that end, never previewed, in white over whatever lies on its path.
TEST_F(ToolsTest, EraseOverdrawsWhateverLiesOnItsPathInWhite) {
    leftDrag({400, 250}, {{400, 350}});
    click(form->curveBut);
    const Point start{350, 300};
    press(Qt::MiddleButton, {350, 300});
    move({420, 280});
    release(Qt::MiddleButton, {470, 300});
    EXPECT_EQ(Unit1::lastPoint, (Point{470, 300}));
    leftDrag({600, 100}, {{500, 200}});

    Surface want = blank();
    want.moveTo({400, 250});
    want.lineTo({400, 350});
    want.setPenWidth(0);
    curve(want, kWhite, start, start, {470, 300}, {470, 300});
    curve(want, kBlue, start, start, {500, 200}, {470, 300});
    want.setPixel({500, 200}, kRed);
    EXPECT_TRUE(pictureIs(want));
    EXPECT_EQ(picture().pixel({400, 300}), kWhite) << "the pen stroke is cut where the erase crossed it";
}

// A double click is two presses and two releases; a left one also fills the
// polygon, which does not look at the tool.
TEST_F(ToolsTest, DoubleClickDuringACurveCountsTwiceAndFillsThePolygon) {
    click(form->polygonBut);
    const Point corners[] = {{340, 30}, {640, 60}, {500, 250}};
    for (Point p : corners) {
        press(Qt::LeftButton, {p.x, p.y});
        release(Qt::LeftButton, {p.x, p.y});
    }
    click(form->curveBut);
    doubleClick(Qt::LeftButton, {420, 400});

    Surface want = blank();
    for (std::size_t n = 1; n <= 3; ++n)
        want.polyline(corners, n);
    want.setPenWidth(0);
    want.polygon(corners, 3);
    want.setPixel({420, 400}, kRed);
    EXPECT_TRUE(pictureIs(want));
    EXPECT_EQ(counters(), (Counters{2, 2, 0}));
    EXPECT_EQ(Unit1::bezierPoints, bezier({420, 400}, {420, 400}, {420, 400}, {420, 400}));
}

// On an icon each step up to the failing canvas access stays done. The
// picture turns into an icon in the middle of the first drag, as a left
// press on an icon ends in the frame without counting.
TEST_F(ToolsTest, CurveOnAnIconKeepsTheStepsBeforeTheError) {
    click(form->curveBut);
    press(Qt::LeftButton, {360, 310});
    showIcon();

    // The first move sets both end points, then fails at its drawing.
    EXPECT_EQ(errorsDuring([&] { move({400, 320}); }), QStringList{kNotABitmap});
    EXPECT_EQ(Unit1::bezierPoints, bezier({360, 310}, {360, 310}, {400, 320}, {400, 320}));
    EXPECT_EQ(Unit1::lastPoint, (Point{0, 0}));
    EXPECT_EQ(counters(), (Counters{1, 0, 0}));
    // The error box takes the left release: penDown stays set, and the next
    // release that reaches the canvas counts as the first.
    release(Qt::LeftButton, {400, 320});
    move({405, 325});
    EXPECT_EQ(counters(), (Counters{1, 0, 0}));
    EXPECT_TRUE(Unit1::penDown);

    // A left press ends in the frame and does not count; middle clicks do.
    EXPECT_EQ(errorsDuring([&] { press(Qt::LeftButton, {450, 100}); }), QStringList{kNotABitmap});
    release(Qt::LeftButton, {450, 100});
    move({455, 105});
    EXPECT_EQ(counters(), (Counters{1, 0, 0}));
    EXPECT_TRUE(errorsDuring([&] {
                    press(Qt::MiddleButton, {500, 100});
                    release(Qt::MiddleButton, {500, 100});
                }).isEmpty());
    EXPECT_EQ(counters(), (Counters{2, 1, 0}));
    EXPECT_EQ(Unit1::lastPoint, (Point{500, 100}));
    // The second release sets its point, then ends at the red mark.
    press(Qt::MiddleButton, {520, 120});
    EXPECT_EQ(errorsDuring([&] { release(Qt::MiddleButton, {520, 120}); }), QStringList{kNotABitmap});
    EXPECT_EQ(counters(), (Counters{3, 2, 0}));
    EXPECT_EQ(Unit1::bezierPoints, bezier({360, 310}, {360, 310}, {520, 120}, {500, 100}));
    EXPECT_EQ(Unit1::lastPoint, (Point{500, 100}));

    // Choosing the tool again resets the counters before its width fails.
    EXPECT_EQ(errorsDuring([&] { click(form->curveBut); }), QStringList{kNotABitmap});
    EXPECT_EQ(counters(), (Counters{0, 0, 0}));
    EXPECT_EQ(form->Image->picture().kind(), pictures::Picture::Kind::Icon);
}

}  // namespace
