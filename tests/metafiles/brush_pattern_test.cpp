// SPDX-License-Identifier: GPL-3.0-or-later
// Hatched and pattern brushes: their cells repeat from the picture's origin
// whatever the figure, a hatch's gaps follow the background mode, and a
// one-bit pattern takes the text and background colours of the moment it
// draws.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "metafile_bytes.h"
#include "pictures/metafile/metafile.h"
#include "played_on_white.h"

namespace {

using namespace metafiletest;

constexpr int kSide = 48;
constexpr std::int32_t kNullPen = std::int32_t(0x80000008u);
constexpr std::uint32_t kGrey = 0x808080, kRed = 0x0000FF, kBlue = 0xFF0000, kGreen = 0x00FF00;
constexpr int kSetBkMode = 18, kSetTextColor = 24, kSetBkColor = 25, kSelectObject = 37;
constexpr int kCreateBrush = 39, kRectangle = 43, kCreateMonoBrush = 93;
constexpr int kTransparent = 1, kOpaque = 2;

// The picture as shown, 0x00BBGGRR a pixel.
std::vector<std::uint32_t> play(const Bytes& body) {
    std::vector<std::uint32_t> out = playedOnWhite(emfShowing(body, kSide, kSide));
    for (std::uint32_t& p : out) p = ((p >> 16) & 0xFF) | (p & 0xFF00) | ((p & 0xFF) << 16);
    return out;
}

// A grey picture without a pen, the brush in slot 2 made by `brush`.
Bytes greyThen(const Bytes& brush) {
    Bytes b;
    record(b, kCreateBrush, {1, 0, std::int32_t(kGrey), 0});
    record(b, kSelectObject, {1});
    record(b, kSelectObject, {kNullPen});
    record(b, kRectangle, {0, 0, kSide + 1, kSide + 1});
    b.insert(b.end(), brush.begin(), brush.end());
    record(b, kSelectObject, {2});
    return b;
}

TEST(BrushPattern, HatchRepeatsFromThePicturesOriginAndItsGapsFollowTheBackgroundMode) {
    for (int mode : {kTransparent, kOpaque}) {
        for (int style = 0; style <= 5; ++style) {
            const std::string name = "style " + std::to_string(style) + (mode == kOpaque ? ", opaque" : ", transparent");
            Bytes hatch;
            record(hatch, kCreateBrush, {2, 2, std::int32_t(kRed), style});
            Bytes b = greyThen(hatch);
            record(b, kSetBkMode, {mode});
            record(b, kSetBkColor, {std::int32_t(kBlue)});
            // Two boxes whose corners are not on the cells' grid.
            record(b, kRectangle, {3, 5, 20, 22});
            record(b, kRectangle, {26, 27, 45, 46});
            const std::vector<std::uint32_t> shown = play(b);
            ASSERT_EQ(shown.size(), std::size_t(kSide * kSide)) << name;
            int lines = 0, gaps = 0, unlike = 0;
            for (int y = 6; y < 19; ++y) {
                for (int x = 4; x < 19; ++x) {
                    const std::uint32_t p = shown[std::size_t(y * kSide + x)];
                    lines += p == kRed;
                    gaps += p == (mode == kOpaque ? kBlue : kGrey);
                    // The same cell in the other box, eight times three pixels on.
                    unlike += p != shown[std::size_t((y + 24) * kSide + x + 24)];
                }
            }
            EXPECT_GT(lines, 0) << name << ": no hatch lines";
            EXPECT_GT(gaps, 0) << name << ": no gaps";
            EXPECT_EQ(lines + gaps, 13 * 15) << name << ": pixels that are neither line nor gap";
            EXPECT_EQ(unlike, 0) << name << ": the boxes' patterns are not aligned to the picture";
        }
    }
}

TEST(BrushPattern, OneBitPatternDrawsZerosInTheTextColourAndOnesInTheBackgroundColour) {
    // A checkerboard of 8 x 8, bottom row first: ones where x + y is odd.
    Bytes mono;
    std::vector<std::int32_t> params = {2, 0, 32, 48, 80, 32, 40, 8, 8, 1 | 1 << 16, 0, 32, 0, 0, 0, 0, 0, 0xFFFFFF};
    for (int row = 0; row < 8; ++row) params.push_back(row % 2 == 0 ? 0xAA : 0x55);
    record(mono, kCreateMonoBrush, params);
    Bytes b = greyThen(mono);
    // The colours of the moment it draws, not of when it was made; the
    // background mode does not apply.
    record(b, kSetBkMode, {kTransparent});
    record(b, kSetTextColor, {std::int32_t(kGreen)});
    record(b, kSetBkColor, {std::int32_t(kBlue)});
    record(b, kRectangle, {5, 5, 40, 40});
    const std::vector<std::uint32_t> shown = play(b);
    ASSERT_EQ(shown.size(), std::size_t(kSide * kSide));
    int wrong = 0;
    for (int y = 6; y < 38; ++y)
        for (int x = 6; x < 38; ++x) wrong += shown[std::size_t(y * kSide + x)] != ((x + y) % 2 == 0 ? kGreen : kBlue);
    EXPECT_EQ(wrong, 0);
    EXPECT_EQ(shown[2 * kSide + 2], kGrey) << "outside the box";
}

}  // namespace
