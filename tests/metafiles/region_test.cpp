// SPDX-License-Identifier: GPL-3.0-or-later
// Region records: FillRgn paints a region's rectangles with the brush it
// names and PaintRgn with the selected one; both leave the selected brush
// as it was; FrameRgn paints the band of the width and height it names just
// inside the region's outline. The rectangles are logical and end before
// their far corner.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "metafile_bytes.h"
#include "pictures/metafile/metafile.h"
#include "played_on_white.h"

namespace {

using namespace metafiletest;

constexpr int kSide = 32;
constexpr int kRectangle = 43, kSelectObject = 37, kCreateBrush = 39, kFillRgn = 71, kFrameRgn = 72, kPaintRgn = 74;
constexpr std::int32_t kNullPen = std::int32_t(0x80000008u), kBlackBrush = std::int32_t(0x80000004u);

std::vector<std::uint32_t> play(const Bytes& body) {
    return playedOnWhite(emfShowing(body, kSide, kSide));
}

// A region record: bounds and size, then `brush` for FillRgn, then the
// region's header and its rectangles (2..10 x 2..6 and 20..24 x 4..30).
void region(Bytes& b, int type, std::int32_t brush) {
    std::vector<std::int32_t> p = {0, 0, kSide, kSide, 32 + 2 * 16};
    if (type == kFillRgn) p.push_back(brush);
    for (std::int32_t v : {32, 1, 2, 32, 2, 2, 24, 30}) p.push_back(v);
    for (std::int32_t v : {2, 2, 10, 6, 20, 4, 24, 30}) p.push_back(v);
    record(b, type, p);
}

TEST(Region, FillAndPaintCoverTheRectanglesWithTheirBrush) {
    for (int type : {kFillRgn, kPaintRgn}) {
        Bytes b;
        record(b, kSelectObject, {kNullPen});
        record(b, kCreateBrush, {1, 0, 0x0000FF, 0});  // red
        record(b, kSelectObject, {1});
        region(b, type, kBlackBrush);
        // The brush selected before is still the one selected.
        record(b, kRectangle, {26, 26, 31, 31});
        const std::vector<std::uint32_t> shown = play(b);
        ASSERT_EQ(shown.size(), std::size_t(kSide * kSide));
        const std::uint32_t ink = type == kFillRgn ? 0x000000u : 0xFF0000u;
        const char* name = type == kFillRgn ? "FillRgn" : "PaintRgn";
        EXPECT_EQ(shown[2 * kSide + 2], ink) << name << ": first corner";
        EXPECT_EQ(shown[5 * kSide + 9], ink) << name << ": last pixel of the first rectangle";
        EXPECT_EQ(shown[6 * kSide + 9], 0xFFFFFFu) << name << ": below it";
        EXPECT_EQ(shown[29 * kSide + 23], ink) << name << ": last pixel of the second";
        EXPECT_EQ(shown[10 * kSide + 15], 0xFFFFFFu) << name << ": between them";
        EXPECT_EQ(shown[28 * kSide + 28], 0xFF0000u) << name << ": the box after it";
    }
}


TEST(Region, FrameFollowsTheOutlineNotTheRectangles) {
    // An L of two rectangles sharing an edge at y = 10: 4..20 x 4..10 and
    // 4..10 x 10..28, framed 2 wide and 3 high in black.
    Bytes b;
    record(b, kFrameRgn, {0, 0, kSide, kSide, 32 + 2 * 16, kBlackBrush, 2, 3, 32, 1, 2, 32, 4, 4, 20, 28,
                          4, 4, 20, 10, 4, 10, 10, 28});
    const std::vector<std::uint32_t> shown = play(b);
    ASSERT_EQ(shown.size(), std::size_t(kSide * kSide));
    const struct {
        int x, y;
        bool framed;
        const char* where;
    } cases[] = {
        {4, 4, true, "outer corner"},
        {5, 12, true, "left band, second column"},
        {6, 12, false, "just inside the left band"},
        {7, 6, true, "top band, third row"},
        {7, 7, false, "just inside the top band"},
        // The arm is 6 high: its top band and the band above its lower
        // edge meet.
        {15, 9, true, "top arm's lower edge"},
        {15, 6, true, "top arm's middle"},
        {7, 10, false, "across the shared edge"},
        {7, 9, false, "above the shared edge"},
        {8, 20, true, "right of the lower arm"},
        {7, 20, false, "lower arm's middle"},
        {7, 27, true, "bottom band"},
        {12, 12, false, "outside the region"},
        {3, 4, false, "left of the region"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(shown[std::size_t(c.y) * kSide + c.x], c.framed ? 0x000000u : 0xFFFFFFu)
            << c.where << " (" << c.x << ", " << c.y << ")";
}

}  // namespace
