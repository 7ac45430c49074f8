// SPDX-License-Identifier: GPL-3.0-or-later
// Gradient records: a box shades across or down from one corner's colour
// towards the other's, stopping one column (or row) short of it; a
// triangle shades between its corners over the pixels a filled triangle
// covers.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "metafile_bytes.h"
#include "pictures/metafile/metafile.h"
#include "played_on_white.h"

namespace {

using namespace metafiletest;

constexpr int kSide = 64, kGradientFill = 118;

// A vertex: x, y, then red, green, blue and alpha of 16 bits, two a word.
void vertex(std::vector<std::int32_t>& p, int x, int y, std::uint16_t red, std::uint16_t green, std::uint16_t blue) {
    p.push_back(x), p.push_back(y);
    p.push_back(std::int32_t(red | std::uint32_t(green) << 16));
    p.push_back(blue);
}

// The picture as shown, 0xRRGGBB a pixel.
std::vector<std::uint32_t> play(const Bytes& body) {
    return playedOnWhite(emfShowing(body, kSide, kSide));
}

TEST(Gradient, BoxShadesFromOneCornerTowardsTheOther) {
    for (int mode : {0, 1}) {
        std::vector<std::int32_t> p = {0, 0, kSide, kSide, 2, 1, mode};
        vertex(p, 0, 0, 0, 0, 0);
        vertex(p, kSide, kSide, 0xFF00, 0, 0xFF00);
        p.push_back(0), p.push_back(1);
        Bytes b;
        record(b, kGradientFill, p);
        const std::vector<std::uint32_t> shown = play(b);
        ASSERT_EQ(shown.size(), std::size_t(kSide * kSide));
        // Step i of 64 is 0xFF00 * i / 64 in 16 bits, its top byte shown.
        for (int i : {0, 1, 32, 63}) {
            const std::uint32_t level = (0xFF00u * unsigned(i) / 64) >> 8;
            const std::uint32_t want = level << 16 | level;
            const int x = mode == 0 ? i : 20, y = mode == 0 ? 20 : i;
            EXPECT_EQ(shown[std::size_t(y * kSide + x)], want) << (mode == 0 ? "across" : "down") << ", step " << i;
        }
    }
}

TEST(Gradient, TriangleShadesBetweenItsCornersInsideItsOutline) {
    std::vector<std::int32_t> p = {0, 0, kSide, kSide, 3, 1, 2};
    vertex(p, 0, 0, 0xFF00, 0, 0);
    vertex(p, 60, 0, 0, 0xFF00, 0);
    vertex(p, 0, 60, 0, 0, 0xFF00);
    p.push_back(0), p.push_back(1), p.push_back(2);
    Bytes b;
    record(b, kGradientFill, p);
    const std::vector<std::uint32_t> shown = play(b);
    ASSERT_EQ(shown.size(), std::size_t(kSide * kSide));
    EXPECT_EQ(shown[0], 0xFF0000u) << "the first corner";
    EXPECT_EQ(shown[30 * kSide + 0], 0x7F007Fu) << "half way down the left side";
    EXPECT_EQ(shown[50 * kSide + 50], 0xFFFFFFu) << "past the far side";
}

}  // namespace
