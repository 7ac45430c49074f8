// SPDX-License-Identifier: GPL-3.0-or-later
// The geometry of styled pens: where dashes fall along a line, and the area
// an end cap and a join add.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "raster/stroke_geometry.h"
#include "raster/surface.h"

namespace {

using raster::DashMeasure;
using raster::LineCap;
using raster::LineJoin;
using raster::PointD;
using raster::Polyline;
using raster::StrokeShape;

double length(const Polyline& p) {
    double l = 0;
    for (std::size_t i = 0; i + 1 < p.points.size(); ++i)
        l += std::hypot(p.points[i + 1].x - p.points[i].x, p.points[i + 1].y - p.points[i].y);
    return l;
}

// Inside the union of the contours: inside any one of them.
bool covered(const std::vector<std::vector<PointD>>& contours, PointD q) {
    for (const auto& c : contours) {
        bool in = false;
        for (std::size_t i = 0, j = c.size() - 1; i < c.size(); j = i++)
            if ((c[i].y > q.y) != (c[j].y > q.y) &&
                q.x < (c[j].x - c[i].x) * (q.y - c[i].y) / (c[j].y - c[i].y) + c[i].x)
                in = !in;
        if (in) return true;
    }
    return false;
}

TEST(StrokeGeometry, DashesFallWhereThePatternSays) {
    const struct {
        std::string name;
        Polyline line;
        std::vector<double> pattern;
        DashMeasure measure;
        std::vector<double> starts, lengths;  // of each dash, along the line
    } cases[] = {
        {"dash and gap", {{{0, 0}, {40, 0}}, false}, {10, 5}, DashMeasure::Length, {0, 15, 30}, {10, 10, 10}},
        {"last dash cut at the end", {{{0, 0}, {22, 0}}, false}, {10, 5}, DashMeasure::Length, {0, 15}, {10, 7}},
        // Odd: on 4 off 2 on 1, then off 4 on 2 off 1.
        {"odd pattern swaps on and off", {{{0, 0}, {21, 0}}, false}, {4, 2, 1}, DashMeasure::Length,
         {0, 6, 11, 14, 20}, {4, 1, 2, 4, 1}},
        {"pattern runs on round a corner", {{{0, 0}, {6, 0}, {6, 10}}, false}, {8, 2}, DashMeasure::Length,
         {0, 10}, {8, 6}},
        {"closed line comes back to its start", {{{0, 0}, {10, 0}, {10, 10}, {0, 10}}, true}, {15, 10},
         DashMeasure::Length, {0, 25}, {15, 15}},
        {"empty pattern is solid", {{{0, 0}, {30, 0}}, false}, {}, DashMeasure::Length, {0}, {30}},
    };
    for (const auto& c : cases) {
        const std::vector<Polyline> dashes = raster::dashLine(c.line, c.pattern, c.measure);
        ASSERT_EQ(dashes.size(), c.lengths.size()) << c.name;
        for (std::size_t i = 0; i < dashes.size(); ++i) {
            EXPECT_NEAR(length(dashes[i]), c.lengths[i], 1e-9) << c.name << ", dash " << i;
            // Where it starts: its distance along the line from the start.
            Polyline to{{}, false};
            double along = 0, best = 1e300;
            std::vector<PointD> pts = c.line.points;
            if (c.line.closed) pts.push_back(pts.front());
            for (std::size_t k = 0; k + 1 < pts.size(); ++k) {
                const PointD a = pts[k], b = pts[k + 1], q = dashes[i].points.front();
                const double seg = std::hypot(b.x - a.x, b.y - a.y);
                const double t = ((q.x - a.x) * (b.x - a.x) + (q.y - a.y) * (b.y - a.y)) / (seg * seg);
                const double off = std::hypot(a.x + (b.x - a.x) * t - q.x, a.y + (b.y - a.y) * t - q.y);
                if (t >= 0 && t <= 1 && off < 1e-9) best = std::min(best, along + t * seg);
                along += seg;
            }
            EXPECT_NEAR(best, c.starts[i], 1e-9) << c.name << ", dash " << i;
        }
    }
}

// Measured in a thin line's pixel steps, one on and one off sets every other
// pixel whatever the slope.
TEST(StrokeGeometry, PixelStepDashesAlternatePixelsOnADiagonal) {
    const std::vector<Polyline> dashes =
        raster::dashLine({{{0, 0}, {10, 5}}, false}, {1, 1}, DashMeasure::PixelSteps);
    ASSERT_EQ(dashes.size(), 5u);
    for (std::size_t i = 0; i < dashes.size(); ++i) {
        EXPECT_NEAR(dashes[i].points.front().x, 2.0 * i, 1e-9);
        EXPECT_NEAR(dashes[i].points.back().x - dashes[i].points.front().x, 1, 1e-9);
    }
}

// Dashes made only inside a window are those of the whole line there: the
// pattern keeps its place along what is left out, also past whole cycles
// and with an odd pattern.
TEST(StrokeGeometry, DashesInAWindowKeepThePatternsPlace) {
    const raster::DashWindow window{-10, -5, 10, 5};
    const auto on = [](const std::vector<Polyline>& dashes, double x) {
        for (const Polyline& d : dashes)
            if (std::min(d.points.front().x, d.points.back().x) <= x && x <= std::max(d.points.front().x, d.points.back().x))
                return true;
        return false;
    };
    for (const std::vector<double>& pattern : {std::vector<double>{7, 3}, std::vector<double>{5, 2, 1}}) {
        // Two segments, the first far out and crossing the window.
        const Polyline line{{{-100000.5, 0}, {30, 0}, {30, 40}}, false};
        const auto whole = raster::dashLine(line, pattern, DashMeasure::Length);
        const auto windowed = raster::dashLine(line, pattern, DashMeasure::Length, 1000, &window);
        EXPECT_LT(windowed.size(), 10u);
        for (double x = -9.75; x < 10; x += 0.5)
            EXPECT_EQ(on(windowed, x), on(whole, x)) << pattern.size() << " at " << x;
    }
}

TEST(StrokeGeometry, EndCapsReachAsFarAsTheyShould) {
    // A segment of width 4 from (0, 0) to (10, 0).
    const Polyline line{{{0, 0}, {10, 0}}, false};
    const struct {
        LineCap cap;
        bool pastEnd, corner;  // (11.5, 0) beyond the end; (11.8, 1.8) the square's corner
    } cases[] = {{LineCap::Flat, false, false}, {LineCap::Square, true, true}, {LineCap::Round, true, false}};
    for (const auto& c : cases) {
        const auto contours = raster::strokeContours(line, StrokeShape{4, c.cap, LineJoin::Round, 10});
        EXPECT_TRUE(covered(contours, {9.9, 1.9})) << int(c.cap);
        EXPECT_FALSE(covered(contours, {5, 2.1})) << int(c.cap) << ": wider than the pen";
        EXPECT_EQ(covered(contours, {11.5, 0}), c.pastEnd) << int(c.cap);
        EXPECT_EQ(covered(contours, {-1.5, 0}), c.pastEnd) << int(c.cap) << ": start";
        EXPECT_EQ(covered(contours, {11.8, 1.8}), c.corner) << int(c.cap);
        EXPECT_FALSE(covered(contours, {12.1, 0})) << int(c.cap) << ": longer than half the pen";
    }
    // A dash of no length is a dot for round and square ends, nothing for flat ones.
    const Polyline dot{{{5, 5}, {5, 5}}, false};
    const auto roundDot = raster::strokeContours(dot, {4, LineCap::Round, LineJoin::Round, 10});
    EXPECT_TRUE(covered(roundDot, {6.2, 5}));
    EXPECT_FALSE(covered(roundDot, {6.8, 6.8}));
    EXPECT_TRUE(covered(raster::strokeContours(dot, {4, LineCap::Square, LineJoin::Round, 10}), {6.8, 6.8}));
    EXPECT_TRUE(raster::strokeContours(dot, {4, LineCap::Flat, LineJoin::Round, 10}).empty());
}

TEST(StrokeGeometry, JoinsFillTheOuterCornerAsTheirKindSays) {
    // A right angle of width 4 at (10, 0): the outer corner's square reaches
    // (12, -2); a bevel cuts it along x - y = 12; a round join keeps to the
    // circle of radius 2.
    const Polyline open{{{0, 0}, {10, 0}, {10, 10}}, false};
    const struct {
        LineJoin join;
        bool miterTip, roundEdge;  // (11.9, -1.9) near the miter's tip; (11.3, -1.3) inside the circle
    } cases[] = {{LineJoin::Miter, true, true}, {LineJoin::Bevel, false, false}, {LineJoin::Round, false, true}};
    for (const auto& c : cases) {
        const auto contours = raster::strokeContours(open, StrokeShape{4, LineCap::Flat, c.join, 10});
        EXPECT_EQ(covered(contours, {11.9, -1.9}), c.miterTip) << int(c.join);
        EXPECT_EQ(covered(contours, {11.3, -1.3}), c.roundEdge) << int(c.join);
        EXPECT_TRUE(covered(contours, {11.4, -0.5})) << int(c.join) << ": the bevel's triangle";
        EXPECT_FALSE(covered(contours, {7.5, 2.5})) << int(c.join) << ": inside the corner";
    }
    // A sharp turn's miter is longer than the limit allows and is bevelled
    // instead: at 20 degrees it is 1 / sin(10°), about 5.76 widths.
    const double a = 20 * M_PI / 180;
    const Polyline sharp{{{0, 0}, {20, 0}, {20 - 20 * std::cos(a), 20 * std::sin(a)}}, false};
    // Nine tenths of the way to the miter's tip, along the outer bisector.
    const double toTip = 0.9 * 2 / std::sin(a / 2), bx = 1 + std::cos(a), by = -std::sin(a);
    const PointD tip{20 + toTip * bx / std::hypot(bx, by), toTip * by / std::hypot(bx, by)};
    EXPECT_TRUE(covered(raster::strokeContours(sharp, {4, LineCap::Flat, LineJoin::Miter, 6}), tip));
    EXPECT_FALSE(covered(raster::strokeContours(sharp, {4, LineCap::Flat, LineJoin::Miter, 5}), tip));
}

}  // namespace
