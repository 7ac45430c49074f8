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
        for (unsigned seed = 1; seed <= 20; ++seed) {
            Surface s = noisyPicture(seed);
            s.setBrushColour(c.brush);
            s.setPenMode(c.mode);
            const Point start{48, 30};
            const std::vector<bool> region = regionOf(s, start, 0x000000);
            const std::vector<std::uint32_t> before(s.bits(), s.bits() + s.width() * s.height());
            s.floodFillBorder(start, 0x000000);
            int wrong = 0;
            for (std::size_t i = 0; i < region.size(); ++i)
                wrong += s.bits()[i] != (region[i] ? s.brushPixel() : before[i]);
            EXPECT_EQ(wrong, 0) << c.name << ", seed " << seed;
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
    for (unsigned seed = 1; seed <= 10; ++seed) {
        Surface s = noisyPicture(seed);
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
            EXPECT_EQ(wrong, 0) << "seed " << seed << ", step " << i;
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

}  // namespace
