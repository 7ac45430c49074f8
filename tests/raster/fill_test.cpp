// SPDX-License-Identifier: GPL-3.0-or-later
// Border fill against a plain breadth-first fill on pictures where the
// brush cannot tell filled pixels from unfilled ones.
#include <gtest/gtest.h>

#include <cstdint>
#include <deque>
#include <iterator>
#include <random>
#include <vector>

#include "raster/surface.h"

namespace {

using raster::Colour;
using raster::Point;
using raster::Surface;

// The pixels 4-connected to `start` through pixels that are not `border`.
std::vector<bool> regionOf(const Surface& s, Point start, Colour border) {
    std::vector<bool> in(static_cast<std::size_t>(s.width()) * s.height(), false);
    if (s.pixel(start) == border || s.pixel(start) == raster::kInvalidColour) return in;
    std::deque<Point> todo{start};
    in[start.y * s.width() + start.x] = true;
    while (!todo.empty()) {
        const Point p = todo.front();
        todo.pop_front();
        for (Point n : {Point{p.x - 1, p.y}, Point{p.x + 1, p.y}, Point{p.x, p.y - 1}, Point{p.x, p.y + 1}}) {
            const Colour c = s.pixel(n);
            if (c == raster::kInvalidColour || c == border || in[n.y * s.width() + n.x]) continue;
            in[n.y * s.width() + n.x] = true;
            todo.push_back(n);
        }
    }
    return in;
}

// A maze-like picture of three colours, so regions have holes, dead ends
// and runs that reach left and right of the run they were found from.
Surface noisyPicture(unsigned seed) {
    const Colour colours[] = {0x000000, 0xFFFFFF, 0x00FF00};
    Surface s(97, 61);
    std::mt19937 random(seed);
    for (int y = 0; y < s.height(); ++y)
        for (int x = 0; x < s.width(); ++x) s.setPixel({x, y}, colours[random() % 5 < 2 ? 0 : 1 + random() % 2]);
    return s;
}

// A mostly open picture: whole rows without a border pixel, so that one pass
// runs on through the rows below and stops at a lone border pixel mid-row
// or at a row's first pixel, and a closed box whose inside the fill from
// outside must not reach.
Surface openPicture(unsigned seed) {
    Surface s(97, 61);
    std::mt19937 random(seed);
    for (int y = 0; y < s.height(); ++y)
        for (int x = 0; x < s.width(); ++x)
            s.setPixel({x, y}, random() % 400 == 0 ? 0x000000 : random() % 2 ? 0xFFFFFF : 0x00FF00);
    for (int x = 30; x <= 60; ++x) {
        s.setPixel({x, 10}, 0x000000);
        s.setPixel({x, 20}, 0x000000);
    }
    for (int y = 10; y <= 20; ++y) {
        s.setPixel({30, y}, 0x000000);
        s.setPixel({60, y}, 0x000000);
    }
    s.setPixel({0, 40}, 0x000000);
    s.setPixel({48, 30}, 0xFFFFFF);
    return s;
}

struct Picture {
    const char* name;
    Surface (*make)(unsigned seed);
};
const Picture kPictures[] = {{"noisy", noisyPicture}, {"open", openPicture}};

struct Case {
    const char* name;
    raster::PenMode mode;
    Colour brush;
};

TEST(BorderFill, PaintsExactlyTheRegionWhateverTheBrush) {
    const Case cases[] = {
        {"distinct brush", raster::PenMode::Copy, 0x0000FF},
        {"brush of region pixels", raster::PenMode::Copy, 0xFFFFFF},
        {"brush of the border colour", raster::PenMode::Copy, 0x000000},
        {"not-copy turns white into the border colour", raster::PenMode::NotCopy, 0xFFFFFF},
        {"not-copy keeps green", raster::PenMode::NotCopy, 0xFF00FF},
    };
    for (const Case& c : cases) {
        for (unsigned i = 0; i < 2 * 20; ++i) {
            const Picture& picture = kPictures[i / 20];
            const unsigned seed = 1 + i % 20;
            Surface s = picture.make(seed);
            s.setBrushColour(c.brush);
            s.setPenMode(c.mode);
            const Point start{48, 30};
            const std::vector<bool> region = regionOf(s, start, 0x000000);
            const std::vector<std::uint32_t> before(s.bits(), s.bits() + s.width() * s.height());
            s.floodFillBorder(start, 0x000000);
            int wrong = 0;
            for (std::size_t i = 0; i < region.size(); ++i)
                wrong += s.bits()[i] != (region[i] ? s.brushPixel() : before[i]);
            EXPECT_EQ(wrong, 0) << c.name << ", " << picture.name << " picture, seed " << seed;
        }
    }
}

// The record of filled pixels outlives each fill: every fill on the same
// picture must start as if it were the first, whatever the earlier ones
// marked, however far they reached.
TEST(BorderFill, LaterFillsOnOnePictureSeeNothingOfEarlierOnes) {
    struct Step {
        Point start;
        Colour border;
        raster::PenMode mode;
        Colour brush;
    };
    const Step steps[] = {
        {{48, 30}, 0x000000, raster::PenMode::Copy, 0xFFFFFF},    // changes little
        {{48, 30}, 0x000000, raster::PenMode::Copy, 0x00FF00},    // the same region again
        {{2, 1}, 0x00FF00, raster::PenMode::NotCopy, 0xFFFFFF},   // green is the border now
        {{96, 60}, 0x000000, raster::PenMode::Copy, 0x0000FF},
        {{48, 30}, 0x0000FF, raster::PenMode::Copy, 0x000000},
        {{0, 0}, 0x123456, raster::PenMode::Copy, 0xFF0000},      // the whole picture
        {{50, 30}, 0x000000, raster::PenMode::Copy, 0x00FF00},
    };
    for (unsigned n = 0; n < 2 * 10; ++n) {
        const Picture& picture = kPictures[n / 10];
        const unsigned seed = 1 + n % 10;
        Surface s = picture.make(seed);
        for (std::size_t i = 0; i < std::size(steps); ++i) {
            const Step& step = steps[i];
            s.setPenMode(step.mode);
            s.setBrushColour(step.brush);
            const std::vector<bool> region = regionOf(s, step.start, step.border);
            const std::vector<std::uint32_t> before(s.bits(), s.bits() + s.width() * s.height());
            s.floodFillBorder(step.start, step.border);
            int wrong = 0;
            for (std::size_t j = 0; j < region.size(); ++j)
                wrong += s.bits()[j] != (region[j] ? s.brushPixel() : before[j]);
            EXPECT_EQ(wrong, 0) << picture.name << " picture, seed " << seed << ", step " << i;
        }
    }
}

TEST(BorderFill, WholePictureAndBorderCompareOnlyColourBits) {
    Surface s(33, 17);
    s.setBrushColour(0xFFFFFF);
    // The stored alpha byte must not make the white border differ.
    s.row(5)[0] &= 0x00FFFFFFu;
    EXPECT_TRUE(s.floodFillBorder({3, 3}, 0xFFFFFF).isEmpty());
    s.setBrushColour(0x123456);
    const raster::Rect all = s.floodFillBorder({3, 3}, 0x000001);
    EXPECT_EQ(all, s.bounds());
    EXPECT_EQ(s.pixel({32, 16}), 0x123456u);
}

// Only runs whose pixels took a new value are reported for repainting: a
// red part left of a black wall turns white, the white part right of it
// (reached under the wall) stays as it was, and a second fill changes nothing.
TEST(BorderFill, ReportsOnlyTheRunsItChanged) {
    Surface s(200, 20);
    for (int y = 0; y < 19; ++y) {
        for (int x = 0; x < 100; ++x) s.setPixel({x, y}, 0x0000FF);
        s.setPixel({100, y}, 0x000000);
    }
    s.setBrushColour(0xFFFFFF);
    EXPECT_EQ(s.floodFillBorder({10, 0}, 0x000000), (raster::Rect{0, 0, 100, 19}));
    EXPECT_EQ(s.pixel({99, 18}), 0xFFFFFFu);
    EXPECT_EQ(s.pixel({100, 18}), 0x000000u);
    EXPECT_TRUE(s.floodFillBorder({10, 0}, 0x000000).isEmpty());
}

// On an open picture one pass paints many rows, a block of pixels at a time,
// and a block may reach over a row's end: what it reports is the rows it
// changed, give or take the row a block reaches into, and within one row no
// more than that row.
TEST(BorderFill, ReportsTheRowsOfAnOpenPictureItChanged) {
    Surface s(200, 20);
    s.setBrushColour(0xFFFFFF);
    for (int y = 5; y < 10; ++y)
        for (int x = 0; x < 200; ++x) s.setPixel({x, y}, 0x0000FF);
    const raster::Rect band = s.floodFillBorder({10, 0}, 0x000000);
    EXPECT_EQ(band.left, 0);
    EXPECT_EQ(band.right, 200);
    EXPECT_TRUE(band.top == 4 || band.top == 5) << band.top;
    EXPECT_TRUE(band.bottom == 10 || band.bottom == 11) << band.bottom;

    for (int x = 40; x <= 50; ++x) s.setPixel({x, 7}, 0x0000FF);
    const raster::Rect one = s.floodFillBorder({10, 0}, 0x000000);
    EXPECT_EQ(one.top, 7);
    EXPECT_EQ(one.bottom, 8);
    EXPECT_LE(one.left, 40);
    EXPECT_GE(one.right, 51);
    EXPECT_EQ(s.pixel({45, 7}), 0xFFFFFFu);
}

}  // namespace
