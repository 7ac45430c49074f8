// SPDX-License-Identifier: GPL-3.0-or-later
// Wide pens on boxes about as narrow as the pen: the outline keeps the pen's
// width up to its ends instead of tapering to a point.
#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "raster/surface.h"

namespace {

using raster::Surface;

constexpr raster::Colour kPen = 0x000000;
constexpr raster::Colour kBrush = 0x808080;

struct Box {
    int left, top, right, bottom;
};

using Draw = std::function<void(Surface&, const Box&)>;

struct Shape {
    std::string name;
    Draw draw;
};

std::vector<Shape> shapes() {
    return {
        {"ellipse", [](Surface& s, const Box& b) { s.ellipse(b.left, b.top, b.right, b.bottom); }},
        // The tools' own corners.
        {"roundrect 30 x 30", [](Surface& s, const Box& b) { s.roundRect(b.left, b.top, b.right, b.bottom, 30, 30); }},
    };
}

Surface drawn(const Shape& shape, const Box& box, int pen, int width, int height) {
    Surface s(width, height);
    s.setPenColour(kPen);
    s.setBrushColour(kBrush);
    s.setPenWidth(pen);
    shape.draw(s, box);
    return s;
}

bool inked(const Surface& s, int x, int y) { return s.pixel({x, y}) != 0xFFFFFF; }

// The pixels a row (or, transposed, a column) of the figure covers.
int rowWidth(const Surface& s, int y) {
    int n = 0;
    for (int x = 0; x < s.width(); ++x) n += inked(s, x, y);
    return n;
}
int columnHeight(const Surface& s, int x) {
    int n = 0;
    for (int y = 0; y < s.height(); ++y) n += inked(s, x, y);
    return n;
}

int firstInkedRow(const Surface& s) {
    for (int y = 0; y < s.height(); ++y)
        if (rowWidth(s, y) > 0) return y;
    return -1;
}

// Three rows below the tip the round end is as wide as the pen, and one
// wider for the box's second column; across a flat box likewise.
TEST(WideOutline, NarrowBoxesEndInThePensFullWidth) {
    const struct {
        int pen, width;
    } cases[] = {{3, 4}, {5, 6}, {7, 8}, {9, 10}};
    for (const Shape& shape : shapes()) {
        for (const auto& c : cases) {
            SCOPED_TRACE(testing::Message() << shape.name << ", pen " << c.pen);
            const Surface tall = drawn(shape, {15, 10, 17, 80}, c.pen, 40, 100);
            const int tip = firstInkedRow(tall);
            EXPECT_EQ(tip, 10 - c.pen / 2);
            EXPECT_EQ(rowWidth(tall, tip + 3), c.width);

            const Surface flat = drawn(shape, {10, 15, 80, 17}, c.pen, 100, 40);
            int left = 0;
            while (left < flat.width() && columnHeight(flat, left) == 0) ++left;
            EXPECT_EQ(left, 10 - c.pen / 2);
            EXPECT_EQ(columnHeight(flat, left + 3), c.width);
        }
    }
}

// Below its round end and above the other, every row's runs of pen are at
// least as wide as the pen, on every box up to twice the pen across, tall or
// flat (then its columns).
TEST(WideOutline, PenRunsAreNeverNarrowerThanThePen) {
    for (const Shape& shape : shapes()) {
        for (int pen : {2, 3, 4, 7, 8}) {
            for (int narrow = 1; narrow <= 2 * pen; ++narrow) {
                for (bool tall : {true, false}) {
                    SCOPED_TRACE(testing::Message() << shape.name << (tall ? ", tall, " : ", flat, ") << narrow
                                                    << " wide, pen " << pen);
                    const int length = 70, side = 60 + narrow;
                    const Box box = tall ? Box{20, 20, 20 + narrow, 20 + length} : Box{20, 20, 20 + length, 20 + narrow};
                    const Surface s = drawn(shape, box, pen, tall ? side : 110, tall ? 110 : side);
                    // Along the box's length: rows of a tall one, columns of a flat one.
                    const auto at = [&](int along, int across) {
                        return tall ? s.pixel({across, along}) : s.pixel({along, across});
                    };
                    int first = -1, last = -1;
                    for (int along = 0; along < 110; ++along)
                        for (int across = 0; across < side; ++across)
                            if (at(along, across) != 0xFFFFFF) {
                                if (first < 0) first = along;
                                last = along;
                            }
                    ASSERT_GE(first, 0);
                    for (int along = first + pen / 2; along <= last - (pen - 1 - pen / 2); ++along) {
                        int run = 0;
                        for (int across = 0; across <= side; ++across) {
                            if (across < side && at(along, across) == kPen) {
                                ++run;
                                continue;
                            }
                            if (run > 0) {
                                ASSERT_GE(run, pen) << "at " << along << ", a run ending at " << across - 1;
                            }
                            run = 0;
                        }
                    }
                }
            }
        }
    }
}

// Pens up to far wider than the picture on a box two pixels wide and far
// taller than the picture: the pen covers every pixel, promptly.
TEST(WideOutline, HugePensCoverThePicture) {
    for (const Shape& shape : shapes()) {
        for (int pen : {3000, 1 << 20, 1 << 30}) {
            const Surface s = drawn(shape, {10, INT_MIN, 12, INT_MAX}, pen, 40, 30);
            int pens = 0;
            for (int y = 0; y < 30; ++y)
                for (int x = 0; x < 40; ++x) pens += s.pixel({x, y}) == kPen;
            EXPECT_EQ(pens, 40 * 30) << shape.name << ", pen " << pen;
        }
    }
}

}  // namespace
