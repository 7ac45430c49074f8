// SPDX-License-Identifier: GPL-3.0-or-later
// The drawing state pictures played from records use: the clip, the
// sixteen raster operations, a hollow brush, both fill rules and surface
// fill. Each figure must honour it through whichever path writes its pixels.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "raster/clip.h"
#include "raster/surface.h"

namespace {

using raster::Colour;
using raster::Point;
using raster::RasterOp;
using raster::Surface;

// Every pixel of `s` as colours, row after row.
std::vector<Colour> colours(const Surface& s) {
    std::vector<Colour> out;
    for (int y = 0; y < s.height(); ++y)
        for (int x = 0; x < s.width(); ++x) out.push_back(s.pixel({x, y}));
    return out;
}

// A clip that lets only the left half of a w x h picture be drawn.
raster::ClipMask leftHalf(int w, int h) {
    auto area = std::make_shared<raster::ClipArea>(w, h);
    for (int y = 0; y < h; ++y) area->add(y, 0, w / 2);
    return area;
}

struct Figure {
    std::string name;
    std::function<void(Surface&)> draw;
};

const Point kStar[] = {{20, 2}, {30, 36}, {2, 14}, {38, 14}, {10, 36}};
const Point kCurve[] = {{2, 30}, {10, -10}, {30, 60}, {38, 4}};

std::vector<Figure> figures() {
    return {
        {"thin line", [](Surface& s) { s.moveTo({1, 1}), s.lineTo({38, 37}); }},
        {"wide polyline", [](Surface& s) { s.setPenWidth(7), s.polyline(kStar, 5); }},
        {"rectangle", [](Surface& s) { s.rectangle(3, 3, 36, 30); }},
        {"wide ellipse", [](Surface& s) { s.setPenWidth(4), s.ellipse(3, 3, 36, 34); }},
        {"round rect", [](Surface& s) { s.roundRect(3, 3, 36, 34, 12, 10); }},
        {"polygon", [](Surface& s) { s.polygon(kStar, 5); }},
        {"bezier", [](Surface& s) { s.setPenWidth(3), s.polyBezier(kCurve, 4); }},
        {"border fill", [](Surface& s) { s.floodFillBorder({5, 5}, 0x000000); }},
    };
}

Surface freshSurface() {
    Surface s(40, 38);
    s.setPenColour(0x0000FF);
    s.setBrushColour(0x00FF00);
    return s;
}

TEST(PlaybackState, ClipKeepsEveryFigureOutOfTheClippedPixels) {
    for (const Figure& f : figures()) {
        Surface plain = freshSurface(), clipped = freshSurface();
        f.draw(plain);
        clipped.setClip(leftHalf(40, 38));
        f.draw(clipped);
        int drawnInside = 0;
        for (int y = 0; y < 38; ++y)
            for (int x = 0; x < 40; ++x) {
                const Colour c = clipped.pixel({x, y});
                if (x >= 20) {
                    ASSERT_EQ(c, 0xFFFFFFu) << f.name << " at " << x << "," << y;
                } else {
                    ASSERT_EQ(c, plain.pixel({x, y})) << f.name << " at " << x << "," << y;
                    drawnInside += c != 0xFFFFFFu;
                }
            }
        EXPECT_GT(drawnInside, 0) << f.name;
    }
}

TEST(PlaybackState, SixteenRasterOperationsCombinePenAndDestination) {
    // Pen 0x0F0F33 over destination 0x3355F0, as bitwise functions on the
    // colour bits; the operations are numbered from 1 in enum order.
    const std::uint32_t p = 0x0F0F33, d = 0x3355F0, m = 0xFFFFFF;
    const std::uint32_t expected[16] = {0,         ~(d | p) & m, d & ~p & m, ~p & m,    p & ~d & m, ~d & m,
                                        d ^ p,     ~(d & p) & m, d & p,      ~(d ^ p) & m, d,      (d | ~p) & m,
                                        p,         (p | ~d) & m, d | p,      m};
    for (int op = 1; op <= 16; ++op) {
        Surface s(3, 3);
        s.setBrushColour(d);
        s.setPenColour(d);
        s.rectangle(0, 0, 3, 3);
        s.setRasterOp(RasterOp(op));
        s.setPenColour(p);
        s.moveTo({0, 1});
        s.lineTo({3, 1});
        EXPECT_EQ(s.pixel({1, 1}), expected[op - 1]) << "operation " << op;
        EXPECT_EQ(s.pixel({1, 0}), d) << "operation " << op;
    }
}

TEST(PlaybackState, OverlappingPiecesOfOneFigureCombineOnce) {
    // A wide polyline's round joins overlap its bodies; with an operation
    // that reads the destination each ink must still change a pixel once.
    // The outline may go over the fill, as the two are drawn one after the
    // other.
    for (const Figure& f : figures()) {
        Surface s = freshSurface();
        const std::vector<Colour> before = colours(s);
        s.setRasterOp(RasterOp::XorPen);
        f.draw(s);
        EXPECT_NE(colours(s), before) << f.name;
        Surface once = freshSurface();
        once.setRasterOp(RasterOp::XorPen);
        f.draw(once);
        for (int y = 0; y < 38; ++y)
            for (int x = 0; x < 40; ++x) {
                const Colour c = once.pixel({x, y});
                ASSERT_TRUE(c == 0xFFFFFFu || c == (0xFFFFFFu ^ 0x0000FFu) || c == (0xFFFFFFu ^ 0x00FF00u) ||
                            c == (0xFFFFFFu ^ 0x00FF00u ^ 0x0000FFu))
                    << f.name << " combined a pixel twice at " << x << "," << y;
            }
    }
}

TEST(PlaybackState, XorOfOneFigureOnAWidePictureTouchesEachPixelOnce) {
    // Rows of several words of marks, the last one part-used: a wide
    // zigzag drawn with XOR covers the same pixels as drawn in the colour
    // XOR gives, and a second ink over it gives the white back.
    const Point zigzag[] = {{3, 5}, {190, 60}, {20, 64}, {197, 10}, {100, 68}};
    const auto draw = [&](Surface& s, RasterOp op, Colour colour) {
        s.setRasterOp(op);
        s.setPenColour(colour);
        s.setPenWidth(11);
        s.polyline(zigzag, std::size(zigzag));
    };
    for (const bool clipped : {false, true}) {
        Surface copied(201, 70), xored(201, 70);
        if (clipped) copied.setClip(leftHalf(201, 70)), xored.setClip(leftHalf(201, 70));
        draw(copied, RasterOp::CopyPen, 0xFFFFFFu ^ 0x00C0FFu);
        draw(xored, RasterOp::XorPen, 0x00C0FFu);
        EXPECT_EQ(colours(xored), colours(copied)) << (clipped ? "clipped" : "whole");
        draw(xored, RasterOp::XorPen, 0x00C0FFu);
        EXPECT_EQ(colours(xored), colours(Surface(201, 70))) << (clipped ? "clipped" : "whole");
    }
}

TEST(PlaybackState, HollowBrushLeavesTheInside) {
    Surface s(20, 20);
    s.setBrushColour(0x00FF00);
    s.setBrushHollow(true);
    s.ellipse(2, 2, 18, 18);
    s.rectangle(4, 4, 16, 16);
    EXPECT_EQ(s.pixel({10, 10}), 0xFFFFFFu);
    EXPECT_EQ(s.pixel({4, 10}), 0x000000u);
    s.floodFillBorder({10, 10}, 0x000000);
    EXPECT_EQ(s.pixel({10, 10}), 0xFFFFFFu);
}

TEST(PlaybackState, FillRulesDifferInTheStarsMiddle) {
    const std::size_t count = 5;
    Surface alternate(40, 38), winding(40, 38);
    for (Surface* s : {&alternate, &winding}) s->setBrushColour(0x00FF00);
    alternate.fillArea(kStar, &count, 1, raster::FillRule::Alternate);
    winding.fillArea(kStar, &count, 1, raster::FillRule::Winding);
    EXPECT_EQ(alternate.pixel({20, 20}), 0xFFFFFFu);
    EXPECT_EQ(winding.pixel({20, 20}), 0x00FF00u);
    EXPECT_EQ(alternate.pixel({20, 6}), 0x00FF00u);
    EXPECT_EQ(winding.pixel({20, 6}), 0x00FF00u);
    // Two contours: the inner square is a hole by the alternate rule, and by
    // the winding rule when it runs the other way round.
    const Point rings[] = {{0, 0}, {20, 0}, {20, 20}, {0, 20}, {5, 5}, {5, 15}, {15, 15}, {15, 5}};
    const std::size_t counts[] = {4, 4};
    for (auto rule : {raster::FillRule::Alternate, raster::FillRule::Winding}) {
        Surface s(22, 22);
        s.setBrushColour(0x00FF00);
        s.fillArea(rings, counts, 2, rule);
        EXPECT_EQ(s.pixel({10, 10}), 0xFFFFFFu);
        EXPECT_EQ(s.pixel({2, 10}), 0x00FF00u);
        EXPECT_EQ(s.pixel({19, 19}), 0x00FF00u);
        EXPECT_EQ(s.pixel({20, 19}), 0xFFFFFFu);
    }
}

TEST(PlaybackState, SurfaceFillSpreadsOverOneColourOnly) {
    Surface s(20, 10);
    s.setBrushColour(0x0000FF);
    s.rectangle(5, 0, 10, 10);  // a black frame, red inside
    s.setBrushColour(0x00FF00);
    EXPECT_TRUE(s.floodFillSurface({7, 5}, 0x000000).isEmpty());
    s.floodFillSurface({1, 1}, 0xFFFFFF);
    EXPECT_EQ(s.pixel({0, 9}), 0x00FF00u);
    EXPECT_EQ(s.pixel({7, 5}), 0x0000FFu);
    EXPECT_EQ(s.pixel({5, 5}), 0x000000u);
    EXPECT_EQ(s.pixel({15, 5}), 0xFFFFFFu);
}

TEST(PlaybackState, ClipsCombineAsRegions) {
    const Point box[] = {{0, 0}, {4, 0}, {4, 4}, {0, 4}};
    const std::size_t count = 4;
    auto area = [&] { return raster::coverageArea(8, 4, box, &count, 1, raster::FillRule::Winding); };
    const raster::ClipMask left = raster::combineClip(nullptr, area(), raster::ClipCombine::Copy);
    EXPECT_TRUE(left->contains(3, 0));
    EXPECT_FALSE(left->contains(4, 0));
    const struct {
        raster::ClipCombine how;
        raster::ClipMask current;
        bool atLeft, atRight;
    } cases[] = {
        {raster::ClipCombine::And, nullptr, 1, 0},  {raster::ClipCombine::Diff, nullptr, 0, 1},
        {raster::ClipCombine::Xor, left, 0, 0},     {raster::ClipCombine::Or, left, 1, 0},
        {raster::ClipCombine::Diff, left, 0, 0},    {raster::ClipCombine::Xor, nullptr, 0, 1},
    };
    for (const auto& c : cases) {
        const raster::ClipMask r = raster::combineClip(c.current, area(), c.how);
        EXPECT_EQ(r->contains(1, 0), c.atLeft) << int(c.how);
        EXPECT_EQ(r->contains(6, 0), c.atRight) << int(c.how);
    }
}

// Areas of several runs a row, overlapping each other in every way, combine
// pixel by pixel as their operation says.
TEST(PlaybackState, ClipsOfManyRunsCombinePixelByPixel) {
    constexpr int w = 40, h = 38;
    const std::size_t starCount = std::size(kStar);
    const Point comb[] = {{0, 4}, {36, 4}, {36, 30}, {30, 30}, {30, 10}, {24, 10}, {24, 30},
                          {18, 30}, {18, 10}, {12, 10}, {12, 30}, {0, 30}};
    const std::size_t combCount = std::size(comb);
    const raster::ClipMask star = raster::combineClip(
        nullptr, raster::coverageArea(w, h, kStar, &starCount, 1, raster::FillRule::Alternate), raster::ClipCombine::Copy);
    const raster::ClipArea combArea = raster::coverageArea(w, h, comb, &combCount, 1, raster::FillRule::Winding);
    const struct {
        raster::ClipCombine how;
        bool (*inside)(bool, bool);
    } cases[] = {
        {raster::ClipCombine::And, [](bool a, bool b) { return a && b; }},
        {raster::ClipCombine::Or, [](bool a, bool b) { return a || b; }},
        {raster::ClipCombine::Xor, [](bool a, bool b) { return a != b; }},
        {raster::ClipCombine::Diff, [](bool a, bool b) { return a && !b; }},
        {raster::ClipCombine::Copy, [](bool, bool b) { return b; }},
    };
    for (const auto& c : cases) {
        const raster::ClipMask r = raster::combineClip(star, combArea, c.how);
        int wrong = 0;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                wrong += r->contains(x, y) != c.inside(star->contains(x, y), combArea.contains(x, y));
        EXPECT_EQ(wrong, 0) << int(c.how);
        // Runs stay sorted and apart, so that writes through them meet each pixel once.
        for (int y = 0; y < h; ++y)
            for (const raster::ClipArea::Run* run = r->begin(y); run != r->end(y); ++run) {
                EXPECT_LT(run->left, run->right) << int(c.how) << " row " << y;
                if (run + 1 != r->end(y)) {
                    EXPECT_LT(run->right, (run + 1)->left) << int(c.how) << " row " << y;
                }
            }
    }
    // The comb's teeth are runs of their own on one row.
    EXPECT_EQ(combArea.end(20) - combArea.begin(20), 3);
}

}  // namespace
