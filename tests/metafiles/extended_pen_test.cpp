// SPDX-License-Identifier: GPL-3.0-or-later
// Extended pens as playback draws them: the dashes of each style along a
// line, and the ends and joins of wide geometric pens.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "metafile_bytes.h"
#include "pictures/metafile/metafile.h"

namespace {

using namespace metafiletest;

constexpr int kWidth = 120, kHeight = 60;
constexpr std::int32_t kGeometric = 0x10000, kFlat = 0x200, kSquare = 0x100, kRound = 0;
constexpr std::int32_t kBevel = 0x1000, kMiter = 0x2000;
constexpr std::int32_t kDash = 1, kDot = 2, kUserStyle = 7, kAlternate = 8;

// Selects an extended pen of `style` and `width` in black.
void extPen(Bytes& b, std::int32_t style, std::int32_t width, const std::vector<std::int32_t>& user = {}) {
    std::vector<std::int32_t> params = {1, 0, 0, 0, 0, style, width, 0, 0, 0, std::int32_t(user.size())};
    params.insert(params.end(), user.begin(), user.end());
    record(b, 95, params);
    record(b, 37, {1});
}

void line(Bytes& b, int x0, int y0, int x1, int y1) {
    record(b, 27, {x0, y0});
    record(b, 54, {x1, y1});
}

// Whether each pixel was drawn, row by row.
std::vector<bool> play(const Bytes& body) {
    const Bytes bytes = emfShowing(body, kWidth, kHeight);
    auto m = pictures::readMetafile(bytes.data(), bytes.size());
    if (!m.ok()) ADD_FAILURE() << m.error();
    if (!m.ok()) return {};
    const pictures::ArgbImage img = pictures::playMetafile(m.value());
    std::vector<bool> drawn;
    for (std::uint32_t p : img.pixels) drawn.push_back((p >> 24) != 0);
    return drawn;
}

// The lengths of the drawn and undrawn runs of row y from x0 to x1, drawn
// first.
std::vector<int> runs(const std::vector<bool>& drawn, int y, int x0, int x1) {
    std::vector<int> out;
    bool on = true;
    int run = 0;
    for (int x = x0; x < x1; ++x) {
        if (drawn[std::size_t(y) * kWidth + x] != on) {
            out.push_back(run);
            on = !on;
            run = 0;
        }
        ++run;
    }
    out.push_back(run);
    return out;
}

TEST(ExtendedPen, DashesRepeatWithTheLengthsOfTheirStyle) {
    const struct {
        std::string name;
        std::int32_t style, width;
        std::vector<std::int32_t> user;
        bool doubled;    // drawn under a mapping of two pixels a unit
        int on, off;     // pixels
        int slack;       // how far a wide dash's rounded ends may move it
    } cases[] = {
        {"geometric dash, three widths on and one off", kGeometric | kFlat | kDash, 4, {}, false, 12, 4, 1},
        {"geometric dot, one width each", kGeometric | kFlat | kDot, 4, {}, false, 4, 4, 1},
        {"cosmetic dot, three pixels each", kDot, 1, {}, false, 3, 3, 0},
        {"cosmetic alternate, every other pixel", kAlternate, 1, {}, false, 1, 1, 0},
        {"cosmetic user style, in pixels", kUserStyle, 1, {5, 2}, false, 5, 2, 0},
        {"geometric user style, in logical units", kGeometric | kFlat | kUserStyle, 2, {4, 2}, true, 8, 4, 1},
    };
    for (const auto& c : cases) {
        Bytes body;
        if (c.doubled) {
            record(body, 17, {8});  // anisotropic
            record(body, 9, {50, 50});
            record(body, 11, {100, 100});
        }
        extPen(body, c.style, c.width, c.user);
        const int scale = c.doubled ? 2 : 1;
        line(body, 4 / scale, 20 / scale, 110 / scale, 20 / scale);
        const std::vector<bool> drawn = play(body);
        ASSERT_EQ(drawn.size(), std::size_t(kWidth * kHeight)) << c.name;
        const std::vector<int> r = runs(drawn, 20, 4, 100);
        ASSERT_GE(r.size(), 6u) << c.name;
        // The runs between the first and the last, which the line's ends may cut.
        for (std::size_t i = 1; i + 1 < r.size(); ++i)
            EXPECT_NEAR(r[i], i % 2 ? c.off : c.on, c.slack) << c.name << ", run " << i;
        EXPECT_NEAR(r[0], c.on, c.slack) << c.name << ": the line starts with a dash";
    }
    // A thin alternating line sets every other pixel on a slope too.
    Bytes body;
    extPen(body, kAlternate, 1);
    line(body, 10, 10, 40, 25);
    const std::vector<bool> drawn = play(body);
    int set = 0;
    for (bool d : drawn) set += d;
    EXPECT_EQ(set, 15);
}

// A line reaching far past the picture with dashes of a unit each: only
// those over the picture are made, in their places, so it finishes and
// shows where it crosses.
TEST(ExtendedPen, TinyDashesAlongAFarReachingLineShowWhereItCrosses) {
    Bytes body;
    extPen(body, kGeometric | kFlat | kUserStyle, 6, {2, 2});
    line(body, -2000000, 30, 2000000, 30);
    const std::vector<bool> drawn = play(body);
    ASSERT_EQ(drawn.size(), std::size_t(kWidth * kHeight));
    const std::vector<int> r = runs(drawn, 30, 0, kWidth);
    ASSERT_GE(r.size(), 20u);
    for (std::size_t i = 1; i + 1 < r.size(); ++i) EXPECT_NEAR(r[i], 2, 1) << "run " << i;
}

// The pixels left of a line's start that its end covers, on its centre row
// and five pixels off it: a pen 12 wide from x = 20.
TEST(ExtendedPen, EndsReachPastTheLineAsTheirKindSays) {
    const struct {
        std::int32_t cap;
        int leftOnCentre, leftOffCentre;  // the leftmost pixel drawn; a round end's rows draw in
    } cases[] = {{kFlat, 20, 20}, {kSquare, 14, 14}, {kRound, 14, 17}};
    for (const auto& c : cases) {
        Bytes body;
        extPen(body, kGeometric | c.cap | kMiter, 12);
        line(body, 20, 30, 60, 30);
        const std::vector<bool> drawn = play(body);
        ASSERT_EQ(drawn.size(), std::size_t(kWidth * kHeight));
        const auto leftmost = [&](int y) {
            for (int x = 0; x < kWidth; ++x)
                if (drawn[std::size_t(y) * kWidth + x]) return x;
            return -1;
        };
        EXPECT_NEAR(leftmost(30), c.leftOnCentre, 1) << "cap " << c.cap;
        EXPECT_NEAR(leftmost(35), c.leftOffCentre, 1) << "cap " << c.cap;
    }
}

// A right angle of a pen 12 wide at (60, 40): the outer corner's square
// reaches (66, 46); a bevel cuts it along x + y = 106; a round join keeps
// within 6 of the corner.
TEST(ExtendedPen, JoinsFillTheOuterCornerAsTheirKindSays) {
    const struct {
        std::int32_t join;
        bool tip, nearCorner, bevelSide;  // pixels (65, 45), (64, 43), (62, 41)
    } cases[] = {{kMiter, true, true, true}, {kBevel, false, false, true}, {kRound, false, true, true}};
    for (const auto& c : cases) {
        Bytes body;
        extPen(body, kGeometric | kFlat | c.join, 12);
        record(body, 87, {0, 0, kWidth, kHeight, 3, 20 | 40 << 16, 60 | 40 << 16, 60 | 5 << 16});
        const std::vector<bool> drawn = play(body);
        ASSERT_EQ(drawn.size(), std::size_t(kWidth * kHeight));
        const auto at = [&](int x, int y) { return bool(drawn[std::size_t(y) * kWidth + x]); };
        EXPECT_EQ(at(65, 45), c.tip) << "join " << c.join;
        EXPECT_EQ(at(64, 43), c.nearCorner) << "join " << c.join;
        EXPECT_EQ(at(62, 41), c.bevelSide) << "join " << c.join;
        EXPECT_FALSE(at(53, 33)) << "join " << c.join << ": inside the corner";
    }
}

}  // namespace
