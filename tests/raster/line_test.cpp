// SPDX-License-Identifier: GPL-3.0-or-later
// Properties of lines, pen strokes and curves that the reference pictures
// cannot show: clipping keeps exactly the pixels of the whole line, extreme
// coordinates and widths cost only the picture, the reported rectangle covers
// every change, and the not-copy pen mode paints the same pixels every time.
#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "raster/bezier_flattening.h"
#include "raster/surface.h"

namespace {

using raster::Point;
using raster::Rect;
using raster::Surface;

using Pixels = std::vector<std::uint32_t>;

Pixels pixelsOf(const Surface& s) { return Pixels(s.bits(), s.bits() + std::size_t(s.width()) * s.height()); }

Pixels crop(const Surface& s, int left, int top, int w, int h) {
    Pixels out;
    for (int y = top; y < top + h; ++y) out.insert(out.end(), s.row(y) + left, s.row(y) + left + w);
    return out;
}

struct Stroke {
    std::string name;
    Point a, b;
};

// Lines that enter, leave or pass the 64 x 48 picture, some with end points
// near the limits of 32 bits. Shifting them by the margin stays in range.
std::vector<Stroke> strokesCrossingEdges() {
    return {
        {"shallow through", {-30, 10}, {90, 31}},
        {"steep through", {20, -40}, {33, 70}},
        {"leaves right", {40, 20}, {75, 33}},
        {"enters from top", {50, -9}, {10, 30}},
        {"diagonal corner", {-5, -5}, {70, 70}},
        {"outside left", {-20, -5}, {-3, 60}},
        {"huge shallow", {INT_MIN + 200, 3}, {INT_MAX - 200, 40}},
        {"huge steep", {7, INT_MAX - 200}, {60, INT_MIN + 200}},
        {"huge diagonal", {INT_MIN + 200, INT_MIN + 200}, {INT_MAX - 200, INT_MAX - 200}},
        {"huge reversed", {INT_MAX - 200, 45}, {INT_MIN + 200, 2}},
    };
}

// A line drawn on a larger picture and cut out must equal the same line drawn
// on the small picture, where it is clipped at every edge.
TEST(Lines, ClippingKeepsThePixelsOfTheWholeLine) {
    constexpr int kW = 64, kH = 48, kMargin = 100;
    for (int width : {0, 1, 2, 3, 5, 8}) {
        for (const Stroke& st : strokesCrossingEdges()) {
            Surface small(kW, kH), big(kW + 2 * kMargin, kH + 2 * kMargin);
            for (Surface* s : {&small, &big}) {
                s->setPenWidth(width);
                s->setPenColour(0x0000C0);
            }
            small.moveTo(st.a);
            small.lineTo(st.b);
            big.moveTo({st.a.x + kMargin, st.a.y + kMargin});
            big.lineTo({st.b.x + kMargin, st.b.y + kMargin});
            EXPECT_EQ(pixelsOf(small), crop(big, kMargin, kMargin, kW, kH)) << st.name << ", width " << width;
        }
    }
}

int countPixels(const Surface& s, std::uint32_t value) {
    int n = 0;
    for (int y = 0; y < s.height(); ++y)
        for (int x = 0; x < s.width(); ++x) n += s.row(y)[x] == value;
    return n;
}

// A line across the whole 32-bit range is a shallow line with one pixel in
// every column of the picture; it must not walk the four billion steps.
TEST(Lines, ExtremeCoordinatesDrawOnePixelPerColumn) {
    Surface s(100, 10);
    s.moveTo({INT_MIN, 0});
    s.lineTo({INT_MAX, 3});
    for (int x = 0; x < 100; ++x) {
        int inColumn = 0;
        for (int y = 0; y < 10; ++y) inColumn += s.row(y)[x] == s.penPixel();
        EXPECT_EQ(inColumn, 1) << "column " << x;
    }
    // The exact row: the line rises 3 over 2^32 - 1 columns, so near x = 0 it
    // is a hair above 1.5 and rounds to row 2.
    EXPECT_EQ(s.row(2)[0], s.penPixel());
}

// Pens far wider than the picture cover all of it; a wide line far outside
// covers nothing. Both finish at once whatever the width.
TEST(Lines, HugeWidthsCoverThePictureOrNothing) {
    for (int width : {1 << 20, INT_MAX}) {
        Surface s(40, 30);
        s.setPenWidth(width);
        s.moveTo({20, 15});
        s.lineTo({INT_MAX, INT_MIN});
        EXPECT_EQ(countPixels(s, s.penPixel()), 40 * 30) << width;
    }
    Surface far(40, 30);
    far.setPenWidth(1000);
    far.moveTo({INT_MIN, INT_MIN});
    const Rect r = far.lineTo({-2000, INT_MAX});
    EXPECT_TRUE(r.isEmpty());
    EXPECT_EQ(countPixels(far, far.penPixel()), 0);
}

// A million-point polyline going back and forth paints what its two distinct
// segments paint.
TEST(Lines, MillionPointPolylineEqualsItsDistinctSegments) {
    const Point a{-500000, 7}, b{900000, 40};
    std::vector<Point> many;
    for (int i = 0; i < 1000000; ++i) many.push_back(i % 2 == 0 ? a : b);
    many.push_back(a);
    const Point three[] = {a, b, a};
    for (int width : {1, 6}) {
        Surface s1(64, 48), s2(64, 48);
        s1.setPenWidth(width);
        s2.setPenWidth(width);
        s1.polyline(many.data(), many.size());
        s2.polyline(three, 3);
        EXPECT_EQ(pixelsOf(s1), pixelsOf(s2)) << width;
        EXPECT_GT(countPixels(s1, s1.penPixel()), 0);
    }
}

// A curve with control points at the limits still ends at once and paints
// something where it crosses the picture.
TEST(Lines, BezierWithExtremeControlPointsCrossesThePicture) {
    Surface s(64, 48);
    const Point p[] = {{-1000, 24}, {INT_MAX, INT_MIN}, {INT_MIN, INT_MAX}, {1000, 24}};
    s.polyBezier(p, 4);
    EXPECT_GT(countPixels(s, s.penPixel()), 0);
}

// The points a curve flattens to, drawn as a polyline, are the curve the pen
// draws, so that a filled curved outline meets its stroke; runs that are not
// whole segments flatten to nothing.
TEST(Lines, FlattenedBezierIsThePolylineThePenDraws) {
    const std::vector<std::vector<Point>> curves = {
        {{4, 40}, {20, -20}, {50, 90}, {60, 6}},
        {{30, 2}, {31, 2}, {33, 3}, {34, 3}},
        {{2, 2}, {62, 2}, {2, 46}, {62, 46}, {40, 20}, {-30, 60}, {10, 10}},
        {{10, 10}, {10, 10}, {10, 10}, {10, 10}},
    };
    for (int width : {1, 3}) {
        for (const auto& c : curves) {
            Surface curve(64, 48), line(64, 48);
            curve.setPenWidth(width);
            line.setPenWidth(width);
            curve.polyBezier(c.data(), c.size());
            const std::vector<Point> flat = raster::flattenBezier(c.data(), c.size());
            ASSERT_GE(flat.size(), 2u);
            EXPECT_EQ(flat.front(), c.front());
            EXPECT_EQ(flat.back(), c.back());
            line.polyline(flat.data(), flat.size());
            EXPECT_EQ(pixelsOf(curve), pixelsOf(line)) << "width " << width << ", from " << c[0].x << "," << c[0].y;
        }
    }
    const Point p[] = {{1, 1}, {40, 30}, {50, 2}, {60, 40}, {10, 10}};
    for (std::size_t n : {0u, 3u, 5u}) EXPECT_TRUE(raster::flattenBezier(p, n).empty()) << n;
    EXPECT_TRUE(raster::flattenBezier(nullptr, 4).empty());
}

std::vector<std::pair<std::string, std::function<Rect(Surface&)>>> strokeOperations() {
    return {
        {"line", [](Surface& s) {
             s.moveTo({-10, 5});
             return s.lineTo({70, 44});
         }},
        {"wide line", [](Surface& s) {
             s.setPenWidth(7);
             s.moveTo({60, 2});
             return s.lineTo({3, 50});
         }},
        {"wide dot", [](Surface& s) {
             s.setPenWidth(10);
             s.moveTo({0, 47});
             return s.lineTo({0, 47});
         }},
        {"polyline", [](Surface& s) {
             const Point p[] = {{5, 5}, {60, 10}, {30, 40}, {30, 40}, {2, 44}};
             return s.polyline(p, 5);
         }},
        {"wide polyline", [](Surface& s) {
             s.setPenWidth(4);
             const Point p[] = {{50, -3}, {10, 20}, {62, 30}};
             return s.polyline(p, 3);
         }},
        {"bezier", [](Surface& s) {
             const Point p[] = {{4, 40}, {20, -20}, {50, 90}, {60, 6}};
             return s.polyBezier(p, 4);
         }},
        {"wide bezier", [](Surface& s) {
             s.setPenWidth(3);
             const Point p[] = {{4, 4}, {80, 10}, {-20, 30}, {60, 44}};
             return s.polyBezier(p, 4);
         }},
    };
}

// Every pixel an operation changes lies in the rectangle it returns.
TEST(Lines, ChangedRectangleCoversEveryChangedPixel) {
    for (const auto& [name, op] : strokeOperations()) {
        Surface s(64, 48);
        s.setPenColour(0x0000C0);
        const Pixels before = pixelsOf(s);
        const Rect r = op(s);
        int outside = 0, changed = 0;
        for (int y = 0; y < 48; ++y) {
            for (int x = 0; x < 64; ++x) {
                if (s.row(y)[x] == before[std::size_t(y) * 64 + x]) continue;
                ++changed;
                outside += x < r.left || x >= r.right || y < r.top || y >= r.bottom;
            }
        }
        EXPECT_GT(changed, 0) << name;
        EXPECT_EQ(outside, 0) << name;
    }
}

// In not-copy mode a stroke paints the inverse of the pen colour, the same
// pixels every time it is repeated, as a copy-mode stroke of that inverse would.
TEST(Lines, NotCopyPaintsTheInverseAndIsIdempotent) {
    for (const auto& [name, op] : strokeOperations()) {
        Surface once(64, 48), twice(64, 48), inverse(64, 48);
        for (Surface* s : {&once, &twice}) {
            s->setPenColour(0x3060C0);
            s->setPenMode(raster::PenMode::NotCopy);
        }
        inverse.setPenColour(~0x3060C0u & 0xFFFFFFu);
        op(once);
        op(twice);
        twice.setPenWidth(1);
        op(twice);
        op(inverse);
        EXPECT_EQ(pixelsOf(once), pixelsOf(inverse)) << name;
        EXPECT_EQ(pixelsOf(once), pixelsOf(twice)) << name;
    }
}

// Widths 0 and below draw as the one-pixel pen; lists too short draw nothing.
TEST(Lines, ThinPensAndShortListsAreHandled) {
    Surface one(64, 48);
    one.moveTo({3, 4});
    one.lineTo({60, 41});
    for (int width : {0, -1, INT_MIN}) {
        Surface s(64, 48);
        s.setPenWidth(width);
        s.moveTo({3, 4});
        s.lineTo({60, 41});
        EXPECT_EQ(pixelsOf(s), pixelsOf(one)) << width;
    }
    Surface s(64, 48);
    const Point p[] = {{1, 1}, {40, 30}, {50, 2}, {60, 40}, {10, 10}};
    EXPECT_TRUE(s.polyline(p, 1).isEmpty());
    EXPECT_TRUE(s.polyline(nullptr, 0).isEmpty());
    for (std::size_t n : {0u, 1u, 2u, 3u, 5u}) EXPECT_TRUE(s.polyBezier(p, n).isEmpty()) << n;
    EXPECT_EQ(countPixels(s, s.penPixel()), 0);
}

}  // namespace
