// SPDX-License-Identifier: GPL-3.0-or-later
// Rounded rectangles of every proportion of corner to figure, with a thin
// pen, against the rule the figure is built from: the four quarters of the
// corner ellipse (drawn alone as an ellipse) at the four corners, joined by
// straight edges from the ends of their outlines, and one interior of brush.
// A corner ellipse far narrower than tall ends its outline below its box, so
// the top and bottom edges lie inside the figure's box, with brush beyond.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <sstream>
#include <string>

#include "raster/surface.h"

namespace {

using raster::Colour;
using raster::Surface;

constexpr Colour kPen = 0x000000;
constexpr Colour kBrush = 0x808080;
constexpr Colour kBackground = 0xFFFFFF;

struct Case {
    int left, top, right, bottom;
    int cornerWidth, cornerHeight;
};

std::string describe(const Case& c) {
    std::ostringstream s;
    s << "roundrect " << c.left << ' ' << c.top << ' ' << c.right << ' ' << c.bottom << ' ' << c.cornerWidth << ' '
      << c.cornerHeight;
    return s.str();
}

// Picture pixel of the figure at (x, y), from the corner ellipse's quarters.
// `corner` is that ellipse drawn on its own, at the origin.
Colour expectedPixel(const Surface& corner, int left, int top, int right, int bottom, int x, int y) {
    const int cw = corner.width(), ch = corner.height();
    // The column of the corner ellipse a figure column takes, or -1 between
    // the corners; rows alike. An odd-sized ellipse's middle line belongs to
    // both of its halves.
    auto mapped = [](int v, int low, int high, int size) {
        if (v - low <= (size - 1) / 2) return v - low;
        if (high - 1 - v <= (size - 1) / 2) return size - 1 - (high - 1 - v);
        return -1;
    };
    const int ex = mapped(x, left, right, cw);
    const int ey = mapped(y, top, bottom, ch);
    if (ex >= 0 && ey >= 0) return corner.pixel({ex, ey});
    if (ex >= 0)  // the straight sides
        return x == left || x == right - 1 ? kPen : kBrush;
    if (ey >= 0) {  // the straight top and bottom, between the corners
        int firstOutline = ch, lastOutline = -1;
        for (int row = 0; row < ch; ++row)
            for (int column = 0; column < cw; ++column)
                if (corner.pixel({column, row}) == kPen) {
                    firstOutline = std::min(firstOutline, row);
                    lastOutline = std::max(lastOutline, row);
                }
        return y == top + firstOutline || y == bottom - ch + lastOutline ? kPen : kBrush;
    }
    return kBrush;
}

TEST(RoundedCorners, EveryProportionFollowsTheCornerEllipse) {
    const Case cases[] = {
        {10, 10, 70, 60, 30, 30},   // the tools' corner on a large figure
        {10, 10, 40, 52, 2, 25},    // a corner far narrower than tall
        {10, 10, 41, 53, 3, 25},
        {10, 10, 40, 70, 4, 40},
        {10, 10, 50, 90, 5, 60},
        {10, 10, 50, 90, 7, 75},
        {10, 10, 60, 40, 25, 2},    // far wider than tall
        {10, 10, 70, 41, 40, 3},
        {10, 10, 40, 30, 80, 80},   // larger than the figure both ways
        {10, 10, 40, 80, 10, 100},  // taller than the figure
        {10, 10, 90, 30, 30, 30},   // as tall as the figure
        {12, 9, 40, 37, 28, 28},    // as large as the figure: an ellipse
        {70, 60, 10, 10, 2, 25},    // corners given the other way round
        {10, 10, 13, 60, 2, 30},    // three pixels wide
    };
    for (const Case& c : cases) {
        Surface figure(100, 100);
        figure.setBrushColour(kBrush);
        figure.roundRect(c.left, c.top, c.right, c.bottom, c.cornerWidth, c.cornerHeight);

        const int left = std::min(c.left, c.right), right = std::max(c.left, c.right);
        const int top = std::min(c.top, c.bottom), bottom = std::max(c.top, c.bottom);
        Surface corner(std::min(std::abs(c.cornerWidth), right - left),
                       std::min(std::abs(c.cornerHeight), bottom - top));
        corner.setBrushColour(kBrush);
        corner.ellipse(0, 0, corner.width(), corner.height());

        int differing = 0;
        std::string first;
        for (int y = 0; y < 100; ++y)
            for (int x = 0; x < 100; ++x) {
                const bool inside = x >= left && x < right && y >= top && y < bottom;
                const Colour want =
                    inside ? expectedPixel(corner, left, top, right, bottom, x, y) : kBackground;
                if (figure.pixel({x, y}) != want && differing++ == 0)
                    first = std::to_string(x) + "," + std::to_string(y);
            }
        EXPECT_EQ(differing, 0) << describe(c) << ": first at " << first;
    }
}

// Corners under two pixels either way are square: the figure is a rectangle.
TEST(RoundedCorners, CornersUnderTwoPixelsAreSquare) {
    const Case cases[] = {{10, 10, 40, 50, 0, 0}, {10, 10, 40, 50, 1, 30}, {10, 10, 40, 50, 30, 1},
                          {40, 50, 10, 10, -1, 0}};
    for (const Case& c : cases) {
        Surface figure(60, 60), box(60, 60);
        figure.setBrushColour(kBrush);
        box.setBrushColour(kBrush);
        figure.roundRect(c.left, c.top, c.right, c.bottom, c.cornerWidth, c.cornerHeight);
        box.rectangle(c.left, c.top, c.right, c.bottom);
        EXPECT_TRUE(std::equal(figure.bits(), figure.bits() + 60 * 60, box.bits())) << describe(c);
    }
}

}  // namespace
